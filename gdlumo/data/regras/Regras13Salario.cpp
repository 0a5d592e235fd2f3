/*
 * Answers a message number for each check, "0000" meaning nothing to report. Some rules look at
 * one field's form and range; the others compare two or three fields. Where a comparing rule tests
 * for digits, text that fails the test gets "0000", so that answer alone does not show the fields
 * to be well formed.
 */
#include "gdlumo/data/regras/Regras13Salario.h"

#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugTextos.h"

namespace gdlumo {

using regras::Aceito;
using regras::Centavos;

namespace {

bool ehZero(std::string_view texto) { return ConverteInteiro(texto) == 0; }
// The dismissal or admission month (characters 3-4) as a number.
int mesDaData(std::string_view data) { return ConverteInteiro(Copia(data, 3, 2)); }

// A value paid in the month at or above 150 minimum wages of that month
// ("99" pays at the year's end).
bool noTeto(long long valor, std::string_view mes) { return valor >= 150 * regras::SalarioMinimo(ConverteInteiro(mes)); }

// Shared month check: blank gives "0322", and so does 13. "00" passes, since only the upper bound
// is tested, and 99 passes only with `aceitaTotalizacao`.
std::string mesDentroDoAno(std::string_view mesBruto, bool aceitaTotalizacao) {
  std::string mes = Apara(mesBruto);
  if (mes.empty()) return "0322";
  // A refusal here returns its own number, which keeps a malformed month apart from one out of
  // range.
  std::string r = ValidaTamanhoNumerico(mes, "2");
  if (!Aceito(r)) return r;
  int m = ConverteInteiro(mes);
  if (m <= 12 || (aceitaTotalizacao && m == 99)) return "0000";
  return "0322";
}

} // namespace

std::string ValidaMes13Adiantamento(std::string_view mes) { return mesDentroDoAno(mes, false); }

std::string ValidaValor13AdiantamentoTamanho(std::string_view valor) {
  // Blank is answered first, under a number that tells the advance ("0333") from the final
  // instalment ("0334").
  if (Apara(valor).empty()) return "0333";
  return ValidaTamanhoNumerico(valor, "9");
}

std::string ValidaMes13ParcelaFinalFaixa(std::string_view mes) { return mesDentroDoAno(mes, true); }

std::string ValidaValor13ParcelaFinalTamanho(std::string_view valor) {
  if (Apara(valor).empty()) return "0334";
  return ValidaTamanhoNumerico(valor, "9");
}

std::string ValidaValor13Adiantamento(campo::Mes13Adiantamento mesArg, campo::ValorCentavos valorArg) {
  std::string mes = Apara(mesArg.valor());
  std::string valor = Apara(valorArg.valor());
  if (mes.empty() || valor.empty() || !EhSoDigitos(mes) || !EhSoDigitos(valor)) return "0000";
  // The return above keeps blank and non-digit text away from this dereference.
  long long v = *Centavos(valor);
  bool semMes = ehZero(mes);
  if (semMes && v == 0) return "0000";
  // One half of the pair without the other: month "00" with 50000 cents gives "0324", month "06"
  // with zero cents gives "0330".
  if (semMes) return "0324";
  if (v == 0) return "0330";
  // The ceiling itself is refused: were the month's minimum wage 100000 cents, 15000000 would give
  // "0332" and 14999999 would pass.
  return noTeto(v, mes) ? "0332" : "0000";
}

std::string ValidaValor13ParcelaFinal(campo::Mes13ParcelaFinal mesArg, campo::ValorCentavos valorArg) {
  std::string_view mes = mesArg.valor();
  std::string_view valor = valorArg.valor();
  if (!EhSoDigitos(mes) || !EhSoDigitos(valor)) return "0000";
  long long v = *Centavos(valor);
  bool semMes = ehZero(mes);
  if (semMes && v == 0) return "0000";
  if (semMes) return "0325";
  if (v == 0) return "0331";
  // Month "99" reaches the ceiling test as the number 99, so the minimum wage lookup has to answer
  // for it too.
  return noTeto(v, mes) ? "0332" : "0000";
}

std::string ValidaMes13ParcelaFinal(campo::Mes13Adiantamento adiantamentoArg, campo::Mes13ParcelaFinal finalArg) {
  std::string_view adiantamento = adiantamentoArg.valor();
  std::string_view final = finalArg.valor();
  if (!EhSoDigitos(adiantamento) || !EhSoDigitos(final)) return "0000";
  int a = ConverteInteiro(adiantamento), f = ConverteInteiro(final);
  if (a == 0 || f == 0) return "0000";
  // Equal months are refused as well: advance 11 with final 11 gives "0323", with final 12 it
  // passes.
  if (f <= a) return "0323";
  // Reached only with an advance month set. A final month of 99 without an advance has already
  // returned "0000" above.
  return f == 99 ? "0326" : "0000";
}

std::string ValidaMes13AdiantamentoAdmissao(campo::Mes13Adiantamento mesArg, campo::DataAdmissao admissaoArg,
                                            campo::Ano anoArg) {
  std::string mes = Apara(mesArg.valor());
  std::string admissao = Apara(admissaoArg.valor());
  std::string ano = Apara(anoArg.valor());
  if (!EhSoDigitos(admissao) || !EhSoDigitos(mes) || !EhSoDigitos(ano)) return "0000";
  if (ehZero(admissao) || ehZero(mes) || ehZero(ano)) return "0000";
  // An admission in another year sets no lower limit. For 15032020 and year 2020 the years match,
  // so month 02 gives "0320" and 03 passes.
  if (ConverteInteiro(Copia(admissao, 5, 4)) != ConverteInteiro(ano)) return "0000";
  return ConverteInteiro(mes) < mesDaData(admissao) ? "0320" : "0000";
}

std::string ValidaMes13Admissao(campo::Mes mesArg, campo::DataAdmissao admissaoArg, campo::Ano ano) {
  std::string mes = Apara(mesArg.valor());
  std::string admissao = Apara(admissaoArg.valor());
  if (!EhSoDigitos(mes) || !EhSoDigitos(admissao)) return "0000";
  if (ehZero(mes) || EhTudoZero(admissao)) return "0000";
  bool doAno = ConverteInteiro(Copia(admissao, 5, 4)) == ConverteInteiro(ano.valor());
  return doAno && ConverteInteiro(mes) < mesDaData(admissao) ? "0320" : "0000";
}

std::string ValidaMes13AdiantamentoDesligamento(campo::Mes13Adiantamento mesArg,
                                                campo::DataDesligamento desligamentoArg) {
  int mes = ConverteInteiro(mesArg.valor());
  std::string_view desligamento = desligamentoArg.valor();
  if (mes == 0 || ConverteInteiro(desligamento) == 0) return "0000";
  // The dismissal month itself is still allowed: with 1506, month 6 passes and month 7 gives
  // "0321".
  return mesDaData(desligamento) < mes ? "0321" : "0000";
}

std::string ValidaMes13ParcelaFinalDesligamento(campo::Mes13ParcelaFinal mesArg,
                                                campo::DataDesligamento desligamentoArg) {
  std::string_view mes = mesArg.valor();
  std::string_view desligamento = desligamentoArg.valor();
  if (!EhSoDigitos(mes) || !EhSoDigitos(desligamento)) return "0000";
  if (ehZero(mes)) return "0000";
  // "99" has to leave here: as a number it exceeds every calendar month, so any dismissal date
  // would otherwise give "0321".
  if (ehZero(desligamento) || mes == "99") return "0000";
  return mesDaData(desligamento) < ConverteInteiro(mes) ? "0321" : "0000";
}

} // namespace gdlumo
