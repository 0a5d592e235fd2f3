/*
 * Judges the fields of an establishment record and answers with a text code: "0000" when a rule is
 * met or does not apply, another code when it refuses. Rules for one field mostly test presence
 * first, then let ValidaTamanhoNumerico check the digits and width before a value is converted or
 * looked up. Rules across fields take campo:: arguments and repeat little of that, so the
 * one-field rules belong before them. No state is kept here between calls; the code tables come
 * from regras::Tabelas().
 */
#include "gdlumo/data/regras/RegrasEstabelecimento.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugDatas.h"
#include "gdlumo/data/ugTextos.h"

namespace gdlumo {

using regras::Aceito;
using regras::Maiusculas;

namespace {

bool vazioOuZeros(std::string_view texto) { return texto.empty() || EhTudoZero(texto); }

// The trimmed name's first 10 characters, upper-cased, are "PREFEITURA",
// or the whole name is "PREF" or "PREF.".
bool nomeDePrefeitura(std::string_view razaoSocial) {
  // Copia counts from 1. Cutting before comparing lets "Prefeitura Municipal" match by its first
  // ten characters, while "PREF. DE X" matches none of the three texts.
  std::string inicio = Maiusculas(Copia(Apara(razaoSocial), 1, 10));
  return inicio == "PREFEITURA" || inicio == "PREF" || inicio == "PREF.";
}

// The code is in the table (after the tests of presence and width).
std::string codigoTabelado(std::string_view codigoBruto, const char* largura, const char* ausente,
                           const char* inexistente, platform::table::Table& tabela) {
  std::string codigo = Apara(codigoBruto);
  if (codigo.empty()) return ausente;
  // A failed width check passes its own code on. Zeros are tested after it, so a zero code of
  // accepted width gets the same answer as an empty one and is not searched for.
  std::string r = ValidaTamanhoNumerico(codigo, largura);
  if (!Aceito(r)) return r;
  if (EhTudoZero(codigo)) return ausente;
  return regras::BuscaCodigo(tabela, codigo) ? "0000" : inexistente;
}

} // namespace

std::string ValidaCnae(std::string_view cnae) {
  return codigoTabelado(cnae, "7", "0360", "0361", regras::Tabelas().taCNAE);
}

std::string ValidaNaturezaJuridica(std::string_view natureza) {
  return codigoTabelado(natureza, "4", "0370", "0371", regras::Tabelas().taNatJu);
}

std::string ValidaNaturezaPrefeitura(campo::NaturezaJuridica natureza, campo::RazaoSocial razaoSocial) {
  // Compared as text, so an empty legal nature also differs from "1031" and gives "0372".
  if (nomeDePrefeitura(razaoSocial.valor()) && Apara(natureza.valor()) != "1031") return "0372";
  return "0000";
}

std::string ValidaCnaeRazaoSocial(campo::Cnae cnaeArg, campo::RazaoSocial razaoSocial) {
  std::string cnae = Apara(cnaeArg.valor());
  std::string nome = Maiusculas(Apara(razaoSocial.valor()));
  // The lengths 10 and 8 are those of the two words: "Edificio Azul" matches, "COND. AZUL" does
  // not.
  bool condominio = Copia(nome, 1, 10) == "CONDOMINIO" || Copia(nome, 1, 8) == "EDIFICIO";
  if (condominio && cnae != "8112500") return "0362";
  // substr from position 0 does not throw on an empty activity; the result just differs from "84"
  // and gives "0363".
  if (nomeDePrefeitura(nome) && cnae.substr(0, 2) != "84") return "0363";
  return "0000";
}

std::string ValidaMesDataBase(std::string_view mesBruto) {
  std::string mes = Apara(mesBruto);
  if (mes.empty()) return "0030";
  std::string r = ValidaTamanhoNumerico(mes, "2");
  if (!Aceito(r)) return r;
  // Month "13" gives "0071". Zero passes because ValidaMesDataBaseObrigatorio decides whether a
  // month is needed.
  return ConverteInteiro(mes) > 12 ? "0071" : "0000";
}

std::string ValidaMesDataBaseObrigatorio(campo::MesDataBase mes, campo::IndicadorNegativa negativa) {
  if (negativa.valor() != "0") return "0000";
  return EhTudoZero(mes.valor()) ? "0070" : "0000";
}

std::string ValidaIndicadorNegativa(std::string_view negativaBruta) {
  std::string negativa = Apara(negativaBruta);
  if (negativa.empty()) return "0140";
  std::string r = ValidaTamanhoNumerico(negativa, "1");
  if (!Aceito(r)) return r;
  return ConverteInteiro(negativa) > 1 ? "0140" : "0000";
}

std::string ValidaNegativaInscricao(campo::IndicadorNegativa negativa, campo::TipoInscricao tipo,
                                    campo::CeiVinculado ceiVinculado) {
  if (negativa.valor() != "1") return "0000";
  // Type "3" is refused whatever the linked CEI holds; type "1" only when the linked CEI is not
  // all zeros.
  if (tipo.valor() == "3") return "0133";
  if (tipo.valor() == "1" && !EhTudoZero(ceiVinculado.valor())) return "0133";
  return "0000";
}

std::string ValidaParticipaPat(std::string_view participaBruto) {
  std::string participa = Apara(participaBruto);
  if (participa.empty()) return "3608";
  return participa == "1" || participa == "2" ? "0000" : "3602";
}

std::string ValidaQuantidadeVinculosPat(std::string_view quantidade) {
  if (Apara(quantidade).empty()) return "0000";
  return ValidaTamanhoNumerico(quantidade, "6");
}

std::string ValidaVinculosPat(campo::ParticipaPat participa, campo::VinculosPatMenor5 menor5,
                              campo::VinculosPatMaior5 maior5) {
  // A flag other than "1" or "2" is ValidaParticipaPat's to report.
  if (participa.valor() != "2") return "0000";
  // Filling with zeros lets a blank count be read as 0. Blank and "12" add up to 12, which gives
  // "3525".
  long long soma = ConverteInteiro(CompletaComZeros(Apara(menor5.valor()), 6)) +
                   ConverteInteiro(CompletaComZeros(Apara(maior5.valor()), 6));
  return soma != 0 ? "3525" : "0000";
}

std::string ValidaPercentualPat(std::string_view percentual) {
  if (Apara(percentual).empty()) return "0000";
  std::string r = ValidaTamanhoNumerico(percentual, "3");
  if (!Aceito(r)) return r;
  return ConverteInteiro(Apara(percentual)) > 100 ? "3521" : "0000";
}

std::string ValidaPercentuaisPat(campo::ParticipaPat participa, const PercentuaisPat& p) {
  // Any flag but "1" goes on to the sum, an empty one too, whereas ValidaVinculosPat goes on for
  // "2" alone.
  if (participa.valor() == "1") return "0000";
  long long soma = 0;
  for (std::string_view percentual : {p.servicoProprio, p.admCozinha, p.refeicaoConvenio, p.refeicaoTransportadora,
                                      p.cestaAlimento, p.alimentacaoConvenio})
    soma += ConverteInteiro(CompletaComZeros(Apara(percentual), 3));
  return soma != 0 ? "3526" : "0000";
}

std::string ValidaPorte(std::string_view porte) {
  return porte == "1" || porte == "2" || porte == "3" || porte == "4" ? "0000" : "3124";
}

std::string ValidaOptanteSimples(std::string_view optante) { return optante == "1" || optante == "2" ? "0000" : "3604"; }

std::string ValidaSimplesPorte(campo::OptanteSimples optante, campo::Porte porte) {
  if (porte.valor() != "3") return "0000";
  // For size "3" just the answer "2" passes; an empty one gets "3125" like "1".
  if (optante.valor() == "2") return "0000";
  return "3125";
}

std::string ValidaAtividadeAnoBase(std::string_view atividade) {
  return atividade == "1" || atividade == "2" ? "0000" : "3668";
}

std::string ValidaEncerramentoAtividade(campo::IndicadorEncerramento encerrou, campo::DataEncerramento dataArg,
                                        campo::Ano ano, VarianteArquivo variante) {
  if (encerrou.valor() != "1") {
    // The date must be absent; a day and month alone (4 characters) count
    // as absent.
    std::string_view data = dataArg.valor();
    // Under this variant an open activity must send zeros, as an empty date is refused; otherwise
    // an empty date passes below.
    if (variante == VarianteArquivo::Sim && data.empty()) return "3514";
    if (data.size() == 4 || EhTudoZero(data) || data.empty()) return "0000";
    return "3515";
  }
  std::string data = Apara(dataArg.valor());
  if (vazioOuZeros(data)) return "3513";
  // The width check must precede the cuts below, because substr(4, 4) throws on a text shorter
  // than four characters.
  std::string r = ValidaTamanhoNumerico(data, "8");
  if (!Aceito(r)) return r;
  if (!ValidaData(data)) return "3514";
  // DDMMYYYY is turned into the number YYYYMMDD, so that dates compare in calendar order:
  // "15032024" becomes 20240000 + 300 + 15 = 20240315.
  long long d = ConverteInteiro(data.substr(4, 4)) * 10000LL + ConverteInteiro(data.substr(2, 2)) * 100LL +
                ConverteInteiro(data.substr(0, 2));
  long long y = ConverteInteiro(Apara(ano.valor()));
  // For year 2023 the limits are 20230101 and 20241231, both included; "01012025" becomes 20250101
  // and gives "3516".
  if (d < y * 10000 + 101 || d > (y + 1) * 10000 + 1231) return "3516";
  return "0000";
}

} // namespace gdlumo
