/*
 * Checks addresses and telephones: CEP, municipality, state and area code, alone and against each
 * other, answering with a code where "0000" means accepted. A CEP is compared with the ranges or
 * the single CEP stored for its municipality, and failing that with a fixed list of exceptions by
 * state. The rules share the tables of regras::Tabelas() and their current rows, so order matters:
 * ValidaNomeMunicipio reads the row of taMunicipio that an earlier lookup left current. ValidaUf
 * changes an index on taUF and puts it back before leaving.
 */
#include "gdlumo/data/regras/RegrasCepMunicipio.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugTextos.h"


namespace gdlumo {

using regras::Aceito;

namespace {

// CEP beginnings accepted for a municipality of the state whose own ranges
// do not hold them: single five-digit values (compared as text, inicio equal
// to fim) and ranges (compared as numbers, both ends included).
struct ExcecaoCep {
  // The two-digit state code, equal to the first two digits of a municipality code, and not the
  // abbreviation.
  std::string_view uf;
  std::string_view inicio;
  std::string_view fim;

  bool aceita(std::string_view p) const {
    // A row with equal ends holds one value. The row "25" from 58124 to 58978 accepts 58500, while
    // the row "11" accepts only 78939.
    if (inicio == fim) return p == inicio;
    int n = ConverteInteiro(p);
    return n >= ConverteInteiro(inicio) && n <= ConverteInteiro(fim);
  }
};

// A state may have several rows and all are tried, so their order does not matter. The values stay
// text because of leading zeros, as in "09000".
constexpr ExcecaoCep excecoesCep[] = {
    {"11", "78939", "78939"},
    {"17", "77714", "77714"}, {"17", "77785", "77785"},
    {"21", "65368", "65368"},
    {"22", "64180", "64180"}, {"22", "64764", "64764"},
    {"23", "62230", "62230"}, {"23", "62790", "62790"}, {"23", "62980", "62980"}, {"23", "63165", "63165"},
    {"24", "59182", "59182"}, {"24", "59245", "59245"}, {"24", "59260", "59260"}, {"24", "59270", "59270"},
    {"24", "59290", "59290"}, {"24", "59440", "59440"}, {"24", "59680", "59680"}, {"24", "59950", "59950"},
    {"25", "58124", "58978"},
    {"26", "53400", "56870"},
    {"27", "57150", "57150"}, {"27", "57180", "57180"}, {"27", "57420", "57420"}, {"27", "57490", "57490"},
    {"27", "57525", "57525"}, {"27", "57630", "57630"}, {"27", "57700", "57700"},
    {"28", "49130", "49130"}, {"28", "49500", "49500"}, {"28", "49580", "49580"}, {"28", "49670", "49670"},
    {"28", "49700", "49700"}, {"28", "49945", "49945"}, {"28", "49970", "49970"},
    {"29", "44270", "48895"},
    {"31", "33000", "39848"},
    {"32", "29135", "29135"}, {"32", "29350", "29350"}, {"32", "29845", "29845"},
    {"33", "25880", "25880"}, {"33", "27600", "27600"}, {"33", "28380", "28380"}, {"33", "28500", "28500"},
    {"33", "28660", "28660"},
    {"35", "11300", "19300"}, {"35", "09000", "09000"},
    {"41", "84950", "87840"},
    {"42", "88180", "89998"},
    {"43", "94800", "99950"},
    {"50", "79000", "79980"},
    {"51", "78110", "78795"},
    {"52", "73860", "76530"},
    {"53", "70640", "73499"},
};

// Area codes of each state; a state without any accepts every area code.
struct DddUf {
  std::string_view uf;
  // Kept as a number, to match the area code ValidaDddUf converts.
  int ddd;
};

// One row for each pair, so a state repeats for each of its area codes. Adding a first row for a
// state that has none ends its exemption in ValidaDddUf.
constexpr DddUf dddsUf[] = {
    {"11", 69}, {"12", 68}, {"13", 92}, {"13", 97}, {"14", 95}, {"15", 91}, {"15", 93}, {"15", 94},
    {"16", 96}, {"17", 63}, {"21", 98}, {"21", 99}, {"22", 86}, {"22", 89}, {"23", 85}, {"23", 88},
    {"24", 84}, {"25", 83}, {"26", 81}, {"26", 87}, {"27", 82}, {"28", 79}, {"29", 71}, {"29", 73},
    {"29", 74}, {"29", 75}, {"29", 77}, {"31", 31}, {"31", 32}, {"31", 33}, {"31", 34}, {"31", 35},
    {"31", 37}, {"31", 38}, {"32", 27}, {"32", 28}, {"33", 21}, {"33", 22}, {"33", 24}, {"35", 11},
    {"35", 12}, {"35", 13}, {"35", 14}, {"35", 15}, {"35", 16}, {"35", 17}, {"35", 18}, {"35", 19},
    {"41", 41}, {"41", 42}, {"41", 43}, {"41", 44}, {"41", 45}, {"41", 46}, {"42", 47}, {"42", 48},
    {"42", 49}, {"43", 51}, {"43", 53}, {"43", 54}, {"43", 55}, {"50", 67}, {"51", 65}, {"51", 66},
    {"52", 61}, {"52", 62}, {"52", 64}, {"53", 61},
};

bool vazioOuZeros(std::string_view texto) { return texto.empty() || EhTudoZero(texto); }

// A five-digit range bound of the tables as the lowest (…000) or highest
// (…999) eight-digit CEP it covers.
long long inicioFaixa(const std::string& prefixo) { return ConverteInteiro(prefixo) * 1000LL; }
// The bound "58124" ends at 58124999, so the last prefix of a range is covered whole.
long long fimFaixa(const std::string& prefixo) { return ConverteInteiro(prefixo) * 1000LL + 999; }

} // namespace

std::string ValidaCep(std::string_view cepBruto) {
  std::string cep = Apara(cepBruto);
  if (cep.empty()) return "0081";
  std::string r = ValidaTamanhoNumerico(cep, "8");
  if (!Aceito(r)) return r;
  // Comes before the "00" test because "00000000" also starts with "00" and should be reported as
  // missing, not as invalid.
  if (EhTudoZero(cep)) return "0081";
  if (cep.substr(0, 2) == "00") return "0080";
  return "0000";
}

std::string ValidaMunicipio(std::string_view municipioBruto) {
  std::string codigo = Apara(municipioBruto);
  if (codigo.empty()) return "0092";
  std::string r = ValidaTamanhoNumerico(codigo, "7");
  if (!Aceito(r)) return r;
  if (EhTudoZero(codigo)) return "0092";
  // On success taMunicipio stays on the row found, which is where ValidaNomeMunicipio later takes
  // the name from.
  return regras::PosicionaCodigo(regras::Tabelas().taMunicipio, "CoMunicipio", codigo) ? "0000" : "0090";
}

// Unlike ValidaMunicipio, it has no separate code for a missing value: a code of zeros goes on to
// the table search.
std::string ValidaMunicipioTrabalho(std::string_view municipioBruto) {
  std::string codigo = Apara(municipioBruto);
  std::string r = ValidaTamanhoNumerico(codigo, "7");
  if (!Aceito(r)) return r;
  return regras::PosicionaCodigo(regras::Tabelas().taMunicipio, "CoMunicipio", codigo) ? "0000" : "0090";
}

std::string ValidaUf(std::string_view siglaBruta) {
  std::string sigla = Apara(siglaBruta);
  if (vazioOuZeros(sigla)) return "0101";
  auto& uf = regras::Tabelas().taUF;
  // The abbreviation index ignores case; the table stores upper case, so an
  // upper-cased key finds the row either way.
  uf.setIndexFieldNames("SgUf");
  bool achou = false;
  try {
    achou = uf.findKey({regras::Maiusculas(sigla)});
  } catch (...) {
    // The index belongs to the shared table, so it is restored on the failure path as well;
    // otherwise later searches by state code would run on the abbreviation index.
    uf.setIndexName("");
    throw;
  }
  uf.setIndexName("");
  return achou ? "0000" : "0100";
}

// Trims the caller's own string, which keeps the trimmed text afterwards. The municipality must
// have been looked up first, since the name is compared with the current row of taMunicipio.
std::string ValidaNomeMunicipio(std::string& nome) {
  nome = Apara(nome);
  if (nome.empty()) return "0093";
  std::string r = ValidaTextoLivre(nome);
  if (!Aceito(r)) return r;
  const std::string tabela = regras::Tabelas().taMunicipio.value("NoMunicipio");
  if (nome == tabela) return "0000";
  // A table name longer than the field is also accepted in its cut form. The cut may fall just
  // after a space, and nome is already trimmed, so the cut text has to be trimmed too.
  if (tabela.size() > kLarguraNomeMunicipio && nome == Apara(tabela.substr(0, kLarguraNomeMunicipio))) return "0000";
  return "3666";
}

std::string ValidaUfMunicipio(campo::Municipio municipio, campo::SiglaUf sigla) {
  std::string codigo = Apara(municipio.valor());
  if (vazioOuZeros(codigo)) return "0000";
  if (sigla.valor().empty()) return "0000";
  auto& uf = regras::Tabelas().taUF;
  // The first two digits of the municipality code select the state. A state not found passes here,
  // as only a differing abbreviation is reported.
  if (regras::BuscaCodigo(uf, codigo.substr(0, 2)) && uf.value("SgUf") != sigla.valor()) return "0091";
  return "0000";
}

std::string ValidaCepMunicipio(campo::Cep cepArg, campo::Municipio municipioArg, SemCepMunicipal semCepMunicipal) {
  std::string cep = Apara(cepArg.valor());
  std::string codigo = Apara(municipioArg.valor());
  if (vazioOuZeros(cep) || vazioOuZeros(codigo)) return "0000";
  auto& dm = regras::Tabelas();
  if (!regras::PosicionaCodigo(dm.taMunicipio, "CoMunicipio", codigo)) return "0090";
  // Read as a number below; ValidaCep reports a CEP that is not digits.
  if (!EhSoDigitos(cep)) return "0000";
  // Wrapped in a lambda so the exception list is searched only when the municipality's own CEPs do
  // not match.
  auto excecoes = [&] { return ValidaCepExcecaoUf(campo::Cep{cep}, campo::Municipio{codigo}); };

  if (dm.taMunicipio.value("InFaixa") != "0") {
    // A municipality marked as having ranges but without a row for them is refused at once,
    // without trying the exceptions.
    if (!regras::PosicionaCodigo(dm.taFaixaCEP, "CoMunicipio", codigo)) return "0082";
    long long n = ConverteInteiro(cep.substr(0, 8));
    auto& faixas = dm.taFaixaCEP;
    if (n >= inicioFaixa(faixas.value("CoCep1Inicial")) && n <= fimFaixa(faixas.value("CoCep1Final"))) return "0000";
    // Reached only when the first range does not hold the CEP; outside the second as well, the
    // exceptions of the state decide.
    if (n < inicioFaixa(faixas.value("CoCep2Inicial")) || n > fimFaixa(faixas.value("CoCep2Final"))) return excecoes();
    return "0000";
  }
  std::string cepMunicipal = dm.taMunicipio.value("CoCep");
  // Only the first five digits count for a municipality with a single CEP.
  if (cep.substr(0, 5) == cepMunicipal) return "0000";
  if (!cepMunicipal.empty()) return excecoes();
  // The municipality has no CEP in the table, and the caller chooses whether that is enough to
  // accept or the exceptions must hold it.
  return semCepMunicipal == SemCepMunicipal::Aceita ? "0000" : excecoes();
}

std::string ValidaCepExcecaoUf(campo::Cep cepArg, campo::Municipio municipioArg) {
  std::string cep = Apara(cepArg.valor());
  std::string codigo = Apara(municipioArg.valor());
  if (!EhSoDigitos(cep) || !EhSoDigitos(codigo)) return "0000";
  // Exceptions belong to the state, so a listed prefix is accepted for every municipality whose
  // code starts with those two digits.
  std::string uf = codigo.substr(0, 2);
  std::string p = cep.substr(0, 5);
  for (const auto& linha : excecoesCep)
    if (linha.uf == uf && linha.aceita(p)) return "0000";
  return "0082";
}

std::string ValidaCepUf(campo::Cep cepArg, campo::CodigoUf ufArg) {
  if (EhTudoZero(cepArg.valor())) return "0000";
  std::string cep = Apara(cepArg.valor());
  std::string uf = Apara(ufArg.valor());
  if (cep.empty() || vazioOuZeros(uf) || !EhSoDigitos(cep)) return "0000";
  int p = ConverteInteiro(cep.substr(0, 5));
  auto& consulta = regras::Tabelas().qryUfCep;
  // The shared query may still be open for another state; it is closed before the parameter
  // changes so that opening it runs it for this one.
  consulta.close();
  consulta.setParam("xCoUf", uf);
  consulta.open();
  // A state may have several ranges, both ends included, and one match is enough. Without a row
  // the loop does not run and the answer is "0083".
  for (consulta.first(); !consulta.eof(); consulta.next())
    if (p >= ConverteInteiro(consulta.value("CoCepInicial")) && p <= ConverteInteiro(consulta.value("CoCepFinal")))
      return "0000";
  return "0083";
}

std::string ValidaDdd(std::string_view dddBruto) {
  std::string ddd = Apara(dddBruto);
  return vazioOuZeros(ddd) || !EhSoDigitos(ddd) ? "3674" : "0000";
}

std::string ValidaTelefone(std::string_view telefoneBruto) {
  std::string telefone = Apara(telefoneBruto);
  if (telefone.empty()) return "3674";
  // Length is tested first, so seven zeros give "3101" and eight zeros give "3674".
  if (telefone.size() != 8) return "3101";
  return EhTudoZero(telefone) || !EhSoDigitos(telefone) ? "3674" : "0000";
}

// Area code and number count as given only when not empty and not all zeros. One without the other
// gives "3101", neither gives "3102".
std::string ValidaTelefoneCompleto(campo::Ddd ddd, campo::Telefone telefone) {
  bool temDdd = !vazioOuZeros(Apara(ddd.valor()));
  bool temTelefone = !vazioOuZeros(Apara(telefone.valor()));
  if (temDdd && temTelefone) return "0000";
  if (temDdd || temTelefone) return "3101";
  return "3102";
}

std::string ValidaDddUf(campo::Ddd dddArg, campo::CodigoUf ufArg) {
  // The leading zero keeps the text from being empty: a blank area code becomes "0" and passes as
  // not given, while "11" becomes "011" and converts to 11.
  std::string d(1, '0');
  d += Copia(Apara(dddArg.valor()), 1, 2);
  if (EhTudoZero(d) || !EhSoDigitos(d)) return "0000";
  std::string uf = Apara(ufArg.valor());
  if (vazioOuZeros(uf) || !EhSoDigitos(uf)) return "0000";
  int n = ConverteInteiro(d);
  // Tells a wrong area code from a state without rows. State "35" with 21 matches none of its rows
  // and gives "0402"; a state absent from the list leaves this false and passes.
  bool estadoListado = false;
  for (const auto& linha : dddsUf) {
    if (linha.uf != uf) continue;
    if (linha.ddd == n) return "0000";
    estadoListado = true;
  }
  return estadoListado ? "0402" : "0000";
}

} // namespace gdlumo
