/*
 * Checks the contract fields of an employment record and answers with a four-digit code as text,
 * where "0000" means accepted. Most single-field rules trim the text, give a missing value its own
 * code, pass on the verdict of ValidaTamanhoNumerico and end with a range or table test. Rules
 * that compare fields answer "0000" when an input is unusable or the rule does not apply, so one
 * bad field does not raise several codes. Dates are compared as YYYYMMDD numbers built by
 * aaaammdd. Lookups go through the shared tables of regras::Tabelas(), whose current row a search
 * can move.
 */
#include "gdlumo/data/regras/RegrasAdmissaoContrato.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugDatas.h"
#include "gdlumo/data/ugSalarioMinimo.h"
#include "gdlumo/data/ugTextos.h"

#include <algorithm>
#include <initializer_list>

namespace gdlumo {

using regras::Aceito;

namespace {

bool vazioOuZeros(std::string_view texto) { return texto.empty() || EhTudoZero(texto); }
// Empty, not all digits, or the number 0.
bool semNumero(std::string_view texto) { return !EhSoDigitos(texto) || ConverteInteiro(texto) == 0; }
// Tests the shape only, not the calendar: "99999999" passes. Callers rely on it before slicing
// day, month and year by position.
bool oitoDigitos(std::string_view texto) { return texto.size() == 8 && EhSoDigitos(texto); }

// Compares as text, so leading zeros count: "9" does not match "09".
bool pertence(std::string_view valor, std::initializer_list<std::string_view> conjunto) {
  return std::find(conjunto.begin(), conjunto.end(), valor) != conjunto.end();
}

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool bissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

// A DDMMYYYY text as the number YYYYMMDD.
int aaaammdd(std::string_view data) {
  // "15032010" gives 2010 * 10000 + 3 * 100 + 15 = 20100315, so a plain integer comparison orders
  // dates. The text must already have eight digits, because substr throws when it starts past the
  // end.
  return ConverteInteiro(data.substr(4, 4)) * 10000 + ConverteInteiro(data.substr(2, 2)) * 100 +
         ConverteInteiro(data.substr(0, 2));
}

// The date (YYYYMMDD) whole years later; 29 February becomes 28 February in
// a year without it.
int somaAnos(int data, int anos) {
  int ano = data / 10000 + anos, mes = data / 100 % 100, dia = data % 100;
  // 20040229 plus 14 years would be 20180229, a day that does not exist and that compares above
  // 20180228. Moving it to the 28th lets an admission on 28 February 2018 count as the birthday.
  if (mes == 2 && dia == 29 && !bissexto(ano)) dia = 28;
  return ano * 10000 + mes * 100 + dia;
}

// Whole years of age at the admission, counted up to 16.
int idadeNaAdmissao(int nascimento, int admissao) {
  // The result is the highest step reached, not the exact age: 15 years gives 14, 12 gives 10 and
  // 9 gives 0. The tests must run from the highest step down, since whoever reaches 16 also meets
  // the lower ones.
  if (admissao >= somaAnos(nascimento, 16)) return 16;
  if (admissao >= somaAnos(nascimento, 14)) return 14;
  if (admissao >= somaAnos(nascimento, 10)) return 10;
  return 0;
}

// PIS groups reserved to bonds 35 and 80.
bool pisReservado(std::string_view pis) {
  // Only the first three digits matter: a PIS starting with 119 is reserved, one starting with 120
  // is not.
  int grupo = ConverteInteiro(pis.substr(0, 3));
  return (grupo >= 109 && grupo <= 119) || grupo == 167 || grupo == 168 || grupo == 267 || grupo == 268;
}

bool vinculoPublico(std::string_view vinculo) { return pertence(vinculo, {"30", "31", "35", "96", "97"}); }

// The set of vinculoPublico plus "95". The lists are separate, so a new public bond without salary
// has to be added to both.
bool vinculoSemSalario(std::string_view vinculo) { return pertence(vinculo, {"30", "31", "35", "95", "96", "97"}); }

} // namespace

// The length check comes before the year is sliced out. The year 1910 itself is refused: 31121910
// gives "0390", while 01011911 passes.
std::string ValidaDataAdmissao(std::string_view admissaoBruta) {
  std::string admissao = Apara(admissaoBruta);
  if (vazioOuZeros(admissao)) return "0392";
  std::string r = ValidaTamanhoNumerico(admissao, "8");
  if (!Aceito(r)) return r;
  if (!ValidaData(admissao) || ConverteInteiro(admissao.substr(4, 4)) <= 1910) return "0390";
  return "0000";
}

// A zero type is caught first, so it is reported as missing ("0221") and not as unknown to the
// table ("0220").
std::string ValidaTipoAdmissao(std::string_view tipoBruto) {
  std::string tipo = Apara(tipoBruto);
  if (vazioOuZeros(tipo)) return "0221";
  std::string r = ValidaTamanhoNumerico(tipo, "1");
  if (!Aceito(r)) return r;
  return regras::BuscaCodigo(regras::Tabelas().taAdmissao, tipo) ? "0000" : "0220";
}

// Only the years are compared: with base year 2010, an admission on 31122010 passes and one on
// 01012011 gives "0391". An admission that is not eight characters long passes here.
std::string ValidaAdmissaoAnoBase(campo::DataAdmissao admissaoArg, campo::Ano anoArg) {
  std::string admissao = Apara(admissaoArg.valor());
  std::string ano = Apara(anoArg.valor());
  if (semNumero(admissao) || semNumero(ano)) return "0000";
  if (admissao.size() == 8 && ConverteInteiro(admissao.substr(4, 4)) > ConverteInteiro(ano)) return "0391";
  return "0000";
}

std::string ValidaAdmissaoEncerramento(campo::DataEncerramento encerramentoArg, campo::DataAdmissao admissaoArg) {
  std::string encerramento = Apara(encerramentoArg.valor());
  std::string admissao = Apara(admissaoArg.valor());
  if (encerramento.empty() || encerramento == "00000000" || !oitoDigitos(admissao)) return "0000";
  // Read as a date only when it is one (ValidaEncerramentoAtividade reports the rest).
  if (!oitoDigitos(encerramento)) return "0000";
  // Closing on the admission day is accepted, as the comparison is strict. Closing on 30062010
  // with admission on 01072010 compares 20100630 with 20100701 and gives "0394". An all-zero
  // admission becomes 0, which no closing date is below, so it passes.
  return aaaammdd(encerramento) < aaaammdd(admissao) ? "0394" : "0000";
}

std::string ValidaAdmissaoChegada(campo::AnoChegada chegadaArg, campo::DataAdmissao admissaoArg,
                                  campo::Nacionalidade nacionalidadeArg) {
  std::string chegada = Apara(chegadaArg.valor());
  std::string admissao = Apara(admissaoArg.valor());
  std::string nacionalidade = Apara(nacionalidadeArg.valor());
  if (semNumero(chegada) || semNumero(admissao) || semNumero(nacionalidade)) return "0000";
  if (admissao.size() != 8 || chegada.size() != 4) return "0000";
  // Nationality "10" is exempt whatever the arrival year. For the others only years are compared,
  // so arriving and being admitted in the same year passes.
  if (nacionalidade == "10") return "0000";
  return ConverteInteiro(admissao.substr(4, 4)) < ConverteInteiro(chegada) ? "0194" : "0000";
}

std::string ValidaIdadeAdmissao(campo::DataNascimento nascimentoArg, campo::DataAdmissao admissaoArg) {
  std::string nascimento = Apara(nascimentoArg.valor());
  std::string admissao = Apara(admissaoArg.valor());
  if (!oitoDigitos(nascimento) || !oitoDigitos(admissao) || EhTudoZero(nascimento) || EhTudoZero(admissao))
    return "0000";
  // The difference of years is the age once the birthday has passed, and one more than the age
  // before it. Only differences of 14 and 10 therefore need the month and day. Born 20081996 and
  // admitted 10032010: n is 14, 310 is below 820, so the person is still 13 and the answer is
  // "0171".
  int n = ConverteInteiro(admissao.substr(4, 4)) - ConverteInteiro(nascimento.substr(4, 4));
  int mmddNascimento = aaaammdd(nascimento) % 10000;
  int mmddAdmissao = aaaammdd(admissao) % 10000;
  bool aniversarioAFrente = mmddAdmissao < mmddNascimento;
  // From 15 up the person is at least 14 even with the birthday still ahead.
  if (n >= 15) return "0000";
  if (n == 14) return aniversarioAFrente ? "0171" : "0000";
  if (n >= 11) return "0171";
  if (n == 10) return aniversarioAFrente ? "0173" : "0171";
  // Also reached when n is negative, that is, when the admission year comes before the birth year.
  return "0173";
}

// The field is mandatory: an empty value gives "0001" like any other unexpected one.
std::string ValidaIndicadorAlvara(std::string_view alvaraBruto) {
  std::string alvara = Apara(alvaraBruto);
  return alvara == "1" || alvara == "2" ? "0000" : "0001";
}

// Weighs the court permit against two ages: the step reached on the admission day and the years
// completed during the base year. "3133" reports a permit that is lacking, "3531" one that does
// not belong. Unusable dates end the check with "0000".
std::string ValidaMenorAprendizAlvara(campo::IndicadorAlvara alvaraArg, campo::DataNascimento nascimentoArg,
                                      campo::Vinculo vinculo, campo::DataAdmissao admissaoArg) {
  std::string nascimento = Apara(nascimentoArg.valor());
  std::string admissao = Apara(admissaoArg.valor());
  if (!oitoDigitos(nascimento) || !oitoDigitos(admissao) || EhTudoZero(nascimento) || EhTudoZero(admissao))
    return "0000";
  int idade = idadeNaAdmissao(aaaammdd(nascimento), aaaammdd(admissao));
  // A difference of calendar years, so it ignores whether the birthday has passed. It is not the
  // age at admission.
  int anosNoAnoBase = AnoBaseRegras - ConverteInteiro(nascimento.substr(4, 4));
  bool alvara = Apara(alvaraArg.valor()) == "1";
  bool aprendiz = Apara(vinculo.valor()) == "55";
  // Covers admissions at 14 or 15. The permit and bond "55" exclude each other here: exactly one
  // of them must be present. Someone who completes 17 or more years in the base year is no longer
  // asked.
  if (idade == 14 && anosNoAnoBase <= 16) {
    if (!alvara) return aprendiz ? "0000" : "3133";
    return aprendiz ? "3531" : "0000";
  }
  // Covers admissions from 10 to 13. Bond "55" does not replace the permit at these ages, so its
  // absence gives "3133" for every bond.
  if (idade == 10 && anosNoAnoBase <= 14) {
    if (!alvara) return "3133";
    return aprendiz ? "3531" : "0000";
  }
  if (idade < 16) return "0000";
  // Someone admitted at 16 or more can have fewer than 16 years here only if the admission falls
  // after the base year; such a record is left alone.
  if (anosNoAnoBase < 16) return "0000";
  return alvara ? "3531" : "0000";
}

std::string ValidaIdadeAprendiz(campo::Vinculo vinculo, campo::DataNascimento nascimentoArg,
                                campo::DataAdmissao admissaoArg, campo::IndicadorDeficiencia deficiencia) {
  if (Apara(vinculo.valor()) != "55") return "0000";
  // Age limits apply only when the indicator is "2" or was not given; another value ends the
  // check.
  if (deficiencia.valor() != "2" && !deficiencia.valor().empty()) return "0000";
  std::string nascimento = Apara(nascimentoArg.valor());
  std::string admissao = Apara(admissaoArg.valor());
  if (!oitoDigitos(nascimento) || !oitoDigitos(admissao) || EhTudoZero(nascimento) || EhTudoZero(admissao))
    return "0000";
  int anosNoAnoBase = AnoBaseRegras - ConverteInteiro(nascimento.substr(4, 4));
  // A first, coarse test by calendar years that holds for every admission year. The exact dates
  // below are compared only for admissions in the base year.
  if (anosNoAnoBase > 24 || anosNoAnoBase < 14) return "3502";
  if (ConverteInteiro(admissao.substr(4, 4)) != AnoBaseRegras) return "0000";
  int nasceu = aaaammdd(nascimento), admitido = aaaammdd(admissao);
  // Both birthdays are inside the limits. Born 10051990, the last accepted day is 10052014;
  // 11052014 gives "3502".
  if (admitido < somaAnos(nasceu, 14) || admitido > somaAnos(nasceu, 24)) return "3502";
  return "0000";
}

std::string ValidaVinculo(std::string_view vinculoBruto) {
  std::string vinculo = Apara(vinculoBruto);
  if (vazioOuZeros(vinculo)) return "0273";
  std::string r = ValidaTamanhoNumerico(vinculo, "2");
  if (!Aceito(r)) return r;
  return regras::BuscaCodigo(regras::Tabelas().taTpVinc, vinculo) ? "0000" : "0270";
}

// Reserved PIS groups are refused for bonds other than "35" and "80". The reverse is not checked:
// those two bonds may carry an ordinary PIS.
std::string ValidaVinculoPis(campo::Vinculo vinculoArg, campo::Pis pisArg) {
  std::string vinculo = Apara(vinculoArg.valor());
  std::string pis = Apara(pisArg.valor());
  if (!EhSoDigitos(vinculo) || !EhSoDigitos(pis)) return "0000";
  return pisReservado(pis) && vinculo != "35" && vinculo != "80" ? "0272" : "0000";
}

std::string ValidaVinculoInscricao(campo::Vinculo vinculoArg, campo::TipoInscricao tipoArg) {
  std::string vinculo = Apara(vinculoArg.valor());
  std::string tipo = Apara(tipoArg.valor());
  if (semNumero(vinculo) || semNumero(tipo)) return "0000";
  // The type is compared as a number, so "1" and "01" are equal, while the bond is compared as
  // text. Bond "55" is the only one accepted under both types.
  int t = ConverteInteiro(tipo);
  if (t == 1)
    return pertence(vinculo, {"10", "20", "30", "31", "35", "40", "50", "55", "60", "70", "80", "90", "95", "96", "97"})
               ? "0000"
               : "0271";
  if (t == 3) return pertence(vinculo, {"15", "25", "55", "65", "75"}) ? "0000" : "0271";
  // Another type is ValidaTipoInscricaoEstabelecimento's to report.
  return "0000";
}

// An activity code shorter than two characters cannot equal "84" and passes. An empty bond is not
// in the public set, so with an "84" activity it gives "3507".
std::string ValidaVinculoCnae(campo::Vinculo vinculo, campo::Cnae cnae) {
  return Apara(cnae.valor()).substr(0, 2) == "84" && !vinculoPublico(Apara(vinculo.valor())) ? "3507" : "0000";
}

std::string ValidaVinculoNatureza(campo::Vinculo vinculo, campo::NaturezaJuridica natureza) {
  return Apara(natureza.valor()).substr(0, 1) == "1" && !vinculoPublico(Apara(vinculo.valor())) ? "3519" : "0000";
}

std::string ValidaCbo(std::string_view cboBruto) {
  std::string cbo = Apara(cboBruto);
  // The two refusal lists come before the table lookup, so these occupations are refused even if
  // taCBO holds them.
  if (pertence(cbo, {"111105", "111110", "111230", "111235", "111240", "111245", "111250", "111255"})) return "3645";
  if (pertence(cbo, {"514210", "514220", "516135", "991405", "991410", "991415", "223615", "223620", "842305"}))
    return "3747";
  if (cbo.empty()) return "0261";
  if (cbo.size() != 6) return "0030";
  std::string r = ValidaTamanhoNumerico(cbo, "6");
  if (!Aceito(r)) return r;
  if (EhTudoZero(cbo)) return "0261";
  return regras::BuscaCodigo(regras::Tabelas().taCBO, cbo) ? "0000" : "0260";
}

std::string ValidaCboInstrucao(campo::Instrucao instrucaoArg, campo::Cbo cboArg) {
  std::string instrucao = Apara(instrucaoArg.valor());
  std::string cbo = Apara(cboArg.valor());
  if (semNumero(instrucao) || semNumero(cbo)) return "0000";
  auto& tabela = regras::Tabelas().taCBO;
  // The search must come before the flags are read, because they belong to the row it finds. The
  // && keeps an unknown occupation from reading whatever row is current.
  bool achou = regras::BuscaCodigo(tabela, cbo);
  bool criticaCbo = achou && tabela.fieldByName("InCriticaCbo").asBoolean();
  bool criticaAna = achou && tabela.fieldByName("InCriticaAna").asBoolean();
  // Tested first, so an occupation with both flags and schooling "01" gives "3501", not "3635".
  if (criticaCbo && !pertence(instrucao, {"09", "10", "11"})) return "3501";
  if (criticaAna && instrucao == "01") return "3635";
  return "0000";
}

std::string ValidaHorasSemanais(std::string_view horasBrutas) {
  std::string horas = Apara(horasBrutas);
  if (horas.empty()) return "0251";
  std::string r = ValidaTamanhoNumerico(horas, "2");
  if (!Aceito(r)) return r;
  int h = ConverteInteiro(horas);
  if (h == 0) return "0251";
  // 44 hours pass and 45 give "0250".
  return h > 44 ? "0250" : "0000";
}

std::string ValidaTipoSalario(std::string_view tipoBruto) {
  std::string tipo = Apara(tipoBruto);
  if (vazioOuZeros(tipo)) return "0241";
  std::string r = ValidaTamanhoNumerico(tipo, "1");
  if (!Aceito(r)) return r;
  return regras::BuscaCodigo(regras::Tabelas().taSalario, tipo) ? "0000" : "0240";
}

// Judges the format only; a zero amount is left to ValidaSalarioContratual and
// ValidaSalarioObrigatorio.
std::string ValidaValorSalario(std::string_view salario) { return ValidaTamanhoNumerico(salario, "9"); }

std::string ValidaSalarioContratual(campo::ValorCentavos salarioArg, campo::TipoSalario tipoArg,
                                    campo::Vinculo vinculoArg) {
  std::string salario = Apara(salarioArg.valor());
  std::string tipo = Apara(tipoArg.valor());
  std::string vinculo = Apara(vinculoArg.valor());
  if (salario.empty() || tipo.empty()) return "0000";
  if (!EhSoDigitos(salario) || !EhSoDigitos(tipo) || !EhSoDigitos(vinculo)) return "0000";
  // The exemption has to come before the zero test: a zero salary passes with bond "30" but gives
  // "0232" with bond "10".
  if (ConverteInteiro(vinculo) == 0 || vinculoSemSalario(vinculo)) return "0000";
  if (EhTudoZero(salario)) return "0232";
  // A zero salary was refused above for every salary type; the wage limits are applied only to
  // type "1".
  if (tipo != "1") return "0000";
  if (AbaixoSalarioMinimo(salario, "12")) return "0230";
  if (AcimaLimiteSalario(salario, "12")) return "0231";
  return "0000";
}

std::string ValidaSalarioObrigatorio(campo::Vinculo vinculoArg, campo::ValorCentavos salarioArg,
                                     campo::InicioAfastamento inicioAfastamento, campo::FimAfastamento fimAfastamento) {
  (void)inicioAfastamento;
  (void)fimAfastamento;
  std::string vinculo = Apara(vinculoArg.valor());
  // These bonds and those of vinculoSemSalario do not overlap, and together they are the bonds
  // ValidaVinculoInscricao names. A bond that moves from one group to the other has to change in
  // both lists.
  if (!EhSoDigitos(vinculo) ||
      !pertence(vinculo, {"10", "15", "20", "25", "40", "50", "55", "60", "65", "70", "75", "80", "90"}))
    return "0000";
  std::string r = ValidaTamanhoNumerico(salarioArg.valor(), "9");
  if (!Aceito(r)) return r;
  return EhTudoZero(Apara(salarioArg.valor())) ? "0232" : "0000";
}

} // namespace gdlumo
