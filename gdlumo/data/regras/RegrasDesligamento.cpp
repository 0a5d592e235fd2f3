/*
 * Checks how an employment link ends: cause and day by themselves, then against each other, the
 * admission and the establishment's closing, and finally the amounts paid. Dates without a year
 * are compared by month and day, so the rules first make sure that both fall in the same year.
 * Several cross-field rules answer "0000" when a field is absent or malformed, and so do not
 * replace the single-field checks. The three rules on values and months share valorEMeses and
 * differ only in one message.
 */
#include "gdlumo/data/regras/RegrasDesligamento.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugDatas.h"
#include "gdlumo/data/ugTextos.h"

namespace gdlumo {

using regras::Aceito;
using regras::ValorZero;

namespace {

bool vazioOuZeros(std::string_view texto) { return texto.empty() || EhTudoZero(texto); }

// Day-month texts: the months as texts, then the days.
bool diaMesAntes(std::string_view a, std::string_view b) {
  // Months decide first because plain text order would fail: "3101" comes before "0102" in the
  // year but after it as text.
  std::string mesA = Copia(a, 3, 2), mesB = Copia(b, 3, 2);
  if (mesA != mesB) return mesA < mesB;
  return Copia(a, 1, 2) < Copia(b, 1, 2);
}

bool mesesZero(std::string_view meses) {
  std::string m = Apara(meses);
  return m.empty() || m == "0" || m == "00";
}

// The caller supplies the message for months without a value; a value without months is always
// "3680". In ValidaBancoHorasMeses, "0,00" with "03" gives "3681", and "15000" with "00" gives
// "3680".
std::string valorEMeses(campo::ValorGlobal valor, campo::MesesCompetencia meses, const char* mesesSemValor) {
  bool semValor = ValorZero(valor.valor());
  bool semMeses = mesesZero(meses.valor());
  if (semValor && semMeses) return "0000";
  if (semValor) return mesesSemValor;
  if (semMeses) return "3680";
  return "0000";
}

} // namespace

std::string ValidaCausaDesligamento(std::string_view causaBruta) {
  std::string causa = Apara(causaBruta);
  if (causa.empty()) return "0280";
  std::string r = ValidaTamanhoNumericoCurto(causa, "2");
  if (!Aceito(r)) return r;
  // Zeros mean no dismissal and are accepted before the lookup, so the table needs no row for
  // them.
  if (EhTudoZero(causa)) return "0000";
  return regras::BuscaCodigo(regras::Tabelas().taDesl, causa) ? "0000" : "0280";
}

std::string ValidaDataDesligamento(campo::DataDesligamento desligamentoArg, campo::Ano ano) {
  std::string desligamento = Apara(desligamentoArg.valor());
  if (desligamento.empty()) return "0292";
  std::string r = ValidaTamanhoNumerico(desligamento, "4");
  if (!Aceito(r)) return r;
  if (EhTudoZero(desligamento)) return "0000";
  // The year completes the date so that leap years count: "2902" with 2009 becomes "29022009",
  // which is no calendar day.
  return ValidaData(desligamento + Apara(ano.valor())) ? "0000" : "0292";
}

// Zeros in either field mean none. Cause 11 with "0000" gives "0291", a day with cause "00" gives
// "0293", and cause 71 with a day gives "3512". Texts that are not digits pass here.
std::string ValidaDataDesligamentoCausa(campo::DataDesligamento desligamentoArg, campo::CausaDesligamento causaArg) {
  std::string desligamento = Apara(desligamentoArg.valor());
  std::string causa = Apara(causaArg.valor());
  if (!EhSoDigitos(desligamento) || !EhSoDigitos(causa)) return "0000";
  bool semData = EhTudoZero(desligamento);
  int c = ConverteInteiro(causa);
  if (c == 71 || c == 78 || c == 80) return semData ? "0000" : "3512";
  if (c != 0) return semData ? "0291" : "0000";
  return semData ? "0000" : "0293";
}

std::string ValidaDesligamentoAdmissao(campo::DataDesligamento desligamentoArg, campo::DataAdmissao admissaoArg,
                                       campo::Ano anoArg) {
  std::string desligamento = Apara(desligamentoArg.valor());
  std::string admissao = Apara(admissaoArg.valor());
  std::string ano = Apara(anoArg.valor());
  if (desligamento.empty() || admissao.empty() || ano.empty()) return "0000";
  // The size tests also protect the substr calls below, which need all eight characters of the
  // admission.
  if (EhTudoZero(desligamento) || desligamento.size() != 4 || EhTudoZero(admissao) || admissao.size() != 8)
    return "0000";
  // Day and month can be compared only within one year. With admission "15032009" and year 2009,
  // dismissal "1003" gives "0290", while "1503", the same day, passes.
  if (admissao.substr(4, 4) != ano) return "0000";
  return diaMesAntes(desligamento, admissao.substr(0, 4)) ? "0290" : "0000";
}

std::string ValidaDesligamentoEncerramento(campo::DataDesligamento desligamentoArg,
                                           campo::DataEncerramento encerramentoArg, campo::Ano ano) {
  std::string desligamento = Apara(desligamentoArg.valor());
  std::string encerramento = Apara(encerramentoArg.valor());
  if (desligamento.empty() || encerramento.empty()) return "0000";
  if (EhTudoZero(desligamento) || desligamento.size() != 4) return "0000";
  if (EhTudoZero(encerramento) || encerramento.size() != 8 || encerramento.substr(4, 4) != ano.valor()) return "0000";
  // The closing goes first: a closing on "30062009" with a dismissal on "0107" gives "3603".
  // Dismissal on the closing day itself passes.
  return diaMesAntes(encerramento.substr(0, 4), desligamento) ? "3603" : "0000";
}

// Applies only when the establishment's base year is the given year and its closing flag is "1";
// an empty or all-zero cause then fails.
std::string ValidaCausaEncerramento(campo::IndicadorEncerramento encerrou, campo::Ano anoBaseEstabelecimento,
                                    campo::CausaDesligamento causa, campo::Ano ano) {
  if (Apara(anoBaseEstabelecimento.valor()) != ano.valor() || encerrou.valor() != "1") return "0000";
  return vazioOuZeros(causa.valor()) ? "0281" : "0000";
}

std::string ValidaAvisoPrevio(std::string_view valor) {
  if (Apara(valor).empty()) return "0335";
  return ValidaTamanhoNumerico(valor, "9");
}

// Causes 11 and 21 may have notice pay but need not. With any other numeric cause, "00" included,
// an amount other than zero gives "0335".
std::string ValidaAvisoPrevioCausa(campo::ValorCentavos valorArg, campo::CausaDesligamento causaArg) {
  std::string causa = Apara(causaArg.valor());
  if (!EhSoDigitos(causa)) return "0000";
  if (causa == "11" || causa == "21") return "0000";
  return vazioOuZeros(Apara(valorArg.valor())) ? "0000" : "0335";
}

// Every refusal, the "X" for too many digits included, becomes the one message "3648".
std::string ValidaValorGlobal(std::string_view valor) {
  return Aceito(ValidaTamanhoNumerico(valor, "8")) ? "0000" : "3648";
}

std::string ValidaMesesCompetencia(std::string_view meses) {
  return Aceito(ValidaTamanhoNumerico(meses, "2")) ? "0000" : "3648";
}

// Without a cause, a text that is no amount also gives "3675", because ValorZero does not take it
// for zero.
std::string ValidaValorSemDesligamento(campo::CausaDesligamento causa, campo::ValorGlobal valor) {
  if (!causa.valor().empty() && causa.valor() != "00") return "0000";
  return ValorZero(valor.valor()) ? "0000" : "3675";
}

std::string ValidaBancoHorasMeses(campo::ValorGlobal valor, campo::MesesCompetencia meses) {
  return valorEMeses(valor, meses, "3681");
}

std::string ValidaDissidioMeses(campo::ValorGlobal valor, campo::MesesCompetencia meses) {
  return valorEMeses(valor, meses, "3682");
}

std::string ValidaGratificacoesMeses(campo::ValorGlobal valor, campo::MesesCompetencia meses) {
  return valorEMeses(valor, meses, "3683");
}

// Amounts must come as plain digits in cents: Centavos gives nothing for a text with a comma,
// which then adds 0. No amount is negative, so one above zero is enough and none can cancel
// another. Five saturated amounts still fit in a long long.
std::string ValidaVerbasRescisorias(const VerbasRescisorias& v) {
  long long soma = 0;
  for (std::string_view valor : {v.ferias, v.multas, v.bancoHoras, v.dissidio, v.gratificacoes})
    soma += regras::Centavos(valor).value_or(0);
  return soma != 0 ? "0000" : "3758";
}

} // namespace gdlumo
