/*
 * Judges one month's remuneration or hours, or a link's months as a whole, and answers with a
 * four-character code: "0000" when the rule has no objection, another code naming the objection.
 * Most functions trim their texts first and return "0000" for input they cannot judge, so a
 * malformed date does not raise a second objection here. They share no state and can be called in
 * any order. Money is compared in whole cents, and months are cut out of dates by position, which
 * is why the length and digit tests come before the comparisons.
 */
#include "gdlumo/data/regras/RegrasRemuneracaoMensal.h"

#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/ugTextos.h"

#include <algorithm>
#include <initializer_list>

namespace gdlumo {

using regras::Aceito;
using regras::Centavos;
using regras::SalarioMinimo;

namespace {

// A date that was not given can arrive as empty text or as zeros; both count as absent.
bool vazioOuZeros(std::string_view texto) { return texto.empty() || EhTudoZero(texto); }
// The digit test comes first, so ConverteInteiro sees only text that passed it. A zero such as
// "00" counts as missing too.
bool semNumero(std::string_view texto) { return !EhSoDigitos(texto) || ConverteInteiro(texto) == 0; }

bool pertence(std::string_view valor, std::initializer_list<std::string_view> conjunto) {
  return std::find(conjunto.begin(), conjunto.end(), valor) != conjunto.end();
}

// Links exempt from the wage floor and ceiling in ValidaRemuneracaoMensal and from the 70 % test
// in ValidaRemuneracaoMinimaContratual. The comparison is textual, so the code must arrive as
// exactly these two characters.
bool vinculoSemSalario(std::string_view vinculo) { return pertence(vinculo, {"30", "31", "35", "95", "96", "97"}); }

// The month's number of a DDMM or DDMMYYYY text (characters 3-4).
std::string mesDaData(std::string_view data) { return Copia(data, 3, 2); }

} // namespace

// Tests run from format to content: "0315" for an empty value, the format check's own code passed
// on, then "0312" below the minimum wage and "0313" at the ceiling. The floor applies only to
// salary type "1" and to months worked in full; the ceiling applies to partial months as well.
std::string ValidaRemuneracaoMensal(campo::ValorCentavos valorArg, campo::Mes mesArg, campo::TipoSalario tipoArg,
                                    campo::Vinculo vinculoArg, campo::NaturezaJuridica naturezaArg,
                                    campo::DataDesligamento desligamentoArg, campo::DataAdmissao admissaoArg,
                                    campo::Ano anoArg) {
  std::string valor = Apara(valorArg.valor());
  std::string mes = Apara(mesArg.valor());
  std::string vinculo = Apara(vinculoArg.valor());
  std::string desligamento = Apara(desligamentoArg.valor());
  std::string admissao = Apara(admissaoArg.valor());
  if (valor.empty()) return "0315";
  std::string r = ValidaTamanhoNumerico(valor, "9");
  if (!Aceito(r)) return r;
  if (EhTudoZero(valor)) return "0000";
  if (!EhSoDigitos(vinculo) || vinculoSemSalario(vinculo)) return "0000";
  // Dereferencing the result relies on the numeric check above having passed.
  long long v = *Centavos(valor);
  long long minimo = SalarioMinimo(ConverteInteiro(mes));
  // The ceiling itself is already too high: with a minimum of 100000 cents, 15000000 is refused
  // and 14999999 accepted.
  bool acimaDoTeto = v >= 150 * minimo;
  if (Apara(tipoArg.valor()) != "1") return acimaDoTeto ? "0313" : "0000";
  // The month of the dismissal is not a full one: for "1506", month "05" is full and "06" is not.
  bool mesCompleto = vazioOuZeros(desligamento) || mes < mesDaData(desligamento);
  auto testesDoMes = [&] {
    if (v < minimo) {
      // These legal natures are excused from the floor only; a value under the minimum cannot
      // reach the ceiling anyway.
      bool naturezaIsenta =
          pertence(Apara(naturezaArg.valor()), {"1015", "1040", "1074", "1104", "1139", "1163"});
      return naturezaIsenta ? std::string("0000") : std::string("0312");
    }
    return std::string(acimaDoTeto ? "0313" : "0000");
  };
  // With an admission in another year, only the dismissal can make a month partial.
  if (Copia(admissao, 5, 4) != Apara(anoArg.valor())) return mesCompleto ? testesDoMes() : "0000";
  // The admission month may be partly worked, so it skips the floor: admitted on "15032010", month
  // "03" of 2010 is tested against the ceiling alone.
  if (mesCompleto && mes != mesDaData(admissao)) return testesDoMes();
  return acimaDoTeto ? "0313" : "0000";
}

// Payment in the dismissal month itself is accepted. For "1506", month "07" gives 6 < 7 and
// "0311", while "06" gives "0000".
std::string ValidaRemuneracaoAposDesligamento(campo::Mes mesArg, campo::DataDesligamento desligamentoArg) {
  std::string mes = Apara(mesArg.valor());
  std::string desligamento = Apara(desligamentoArg.valor());
  if (!EhSoDigitos(mes) || !EhSoDigitos(desligamento)) return "0000";
  if (EhTudoZero(desligamento) || desligamento.size() != 4) return "0000";
  return ConverteInteiro(mesDaData(desligamento)) < ConverteInteiro(mes) ? "0311" : "0000";
}

// Applies only when the admission falls in the given year. Admitted on "10052010" with year
// "2010", month "04" gives 4 < 5 and "0310"; month "05" passes.
std::string ValidaRemuneracaoAntesAdmissao(campo::Mes mesArg, campo::DataAdmissao admissaoArg, campo::Ano anoArg) {
  std::string mes = Apara(mesArg.valor());
  std::string admissao = Apara(admissaoArg.valor());
  std::string ano = Apara(anoArg.valor());
  if (semNumero(mes) || semNumero(admissao) || semNumero(ano)) return "0000";
  if (admissao.size() != 8) return "0000";
  if (ConverteInteiro(admissao.substr(4, 4)) != ConverteInteiro(ano)) return "0000";
  return ConverteInteiro(mes) < ConverteInteiro(mesDaData(admissao)) ? "0310" : "0000";
}

std::string ValidaRemuneracaoDezVezes(campo::ValorCentavos valorArg, campo::Mes mesArg,
                                      campo::ValorReferencia referenciaArg) {
  auto referencia = Centavos(referenciaArg.valor());
  // January is left out because the reference is the month before's value.
  if (!EhSoDigitos(referenciaArg.valor()) || !referencia || ConverteInteiro(mesArg.valor()) < 2) return "0000";
  long long valor = Centavos(valorArg.valor()).value_or(0);
  if (valor == 0 || *referencia == 0) return "0000";
  // Only the exact multiple is suspicious, as from one digit too many: 123456 followed by 1234560
  // gives "0314", and one cent more or less passes.
  return valor == 10 * *referencia ? "0314" : "0000";
}

std::string ValidaRemuneracaoInstrucao(campo::ValorCentavos valorArg, campo::Instrucao instrucaoArg,
                                       campo::NaturezaJuridica naturezaArg, campo::Mes mesArg) {
  std::string valor = Apara(valorArg.valor());
  std::string instrucao = Apara(instrucaoArg.valor());
  std::string natureza = Apara(naturezaArg.valor());
  if (!EhSoDigitos(valor) || !EhSoDigitos(instrucao) || !EhSoDigitos(natureza) || EhTudoZero(natureza))
    return "0000";
  if (EhTudoZero(valor)) return "0000";
  if (natureza == "2011" || natureza == "2038") return "0000";
  // The first digit selects the group of legal natures the rule covers, 2 to 5; the two codes
  // above are exceptions inside that group.
  if (natureza[0] < '2' || natureza[0] > '5') return "0000";
  long long v = *Centavos(valor);
  long long minimo = SalarioMinimo(ConverteInteiro(Apara(mesArg.valor())));
  int escolaridade = ConverteInteiro(instrucao);
  // The limits are exclusive: exactly 10 minimum wages pass for schooling 1 to 7, and exactly 20
  // for 8 to 11. Other schooling codes have no limit.
  if (escolaridade >= 1 && escolaridade <= 7 && v > 10 * minimo) return "3768";
  if (escolaridade >= 8 && escolaridade <= 11 && v > 20 * minimo) return "3768";
  return "0000";
}

std::string ValidaRemuneracaoAprendiz(campo::Mes mesArg, campo::Vinculo vinculo, campo::DataNascimento nascimentoArg,
                                      campo::TipoDeficiencia deficiencia, campo::Ano anoArg) {
  std::string mes = Apara(mesArg.valor());
  std::string nascimento = Apara(nascimentoArg.valor());
  std::string ano = Apara(anoArg.valor());
  if (!EhSoDigitos(mes) || !EhSoDigitos(nascimento) || !EhSoDigitos(ano)) return "0000";
  if (Apara(vinculo.valor()) != "55") return "0000";
  if (EhTudoZero(nascimento) || nascimento.size() != 8) return "0000";
  // Any disability code other than "0" or empty lifts the age limits.
  if (deficiencia.valor() != "0" && !deficiencia.valor().empty()) return "0000";
  // This is the age reached during the year, not the age in the given month; the month comparisons
  // below settle on which side of the birthday month the payment lies.
  int idade = ConverteInteiro(ano) - ConverteInteiro(nascimento.substr(4, 4));
  int m = ConverteInteiro(mes);
  int mesNascimento = ConverteInteiro(mesDaData(nascimento));
  // The birthday month is accepted at both ends. Born on "10052000", month 6 of 2024 is refused
  // and month 5 passes; in 2014, month 4 is refused and month 5 passes.
  if (idade == 24 && mesNascimento < m) return "3503";
  if (idade == 14 && m < mesNascimento) return "3503";
  return "0000";
}

std::string ValidaRemuneracaoMinimaContratual(campo::ValorCentavos valorArg, campo::Mes mesArg,
                                              campo::TipoSalario tipoArg, campo::SalarioContratual salarioArg,
                                              const DatasAfastamentos& afastamentos, campo::Vinculo vinculoArg,
                                              campo::DataDesligamento desligamentoArg,
                                              campo::DataAdmissao admissaoArg) {
  // Missing texts become zeros, so that they pass the digit tests below and an absent date yields
  // month "00".
  auto ouPadrao = [](std::string_view texto, const char* padrao) {
    std::string s = Apara(texto);
    return s.empty() ? std::string(padrao) : s;
  };
  std::string mes = ouPadrao(mesArg.valor(), "0000");
  std::string tipo = ouPadrao(tipoArg.valor(), "0");
  std::string vinculo = ouPadrao(vinculoArg.valor(), "00");
  std::string desligamento = ouPadrao(desligamentoArg.valor(), "0000");
  std::string admissao = Apara(admissaoArg.valor());
  std::string datas[] = {ouPadrao(afastamentos.inicioPrimeiro, "0000"), ouPadrao(afastamentos.fimPrimeiro, "0000"),
                         ouPadrao(afastamentos.inicioSegundo, "0000"),  ouPadrao(afastamentos.fimSegundo, "0000"),
                         ouPadrao(afastamentos.inicioTerceiro, "0000"), ouPadrao(afastamentos.fimTerceiro, "0000")};

  auto valor = Centavos(valorArg.valor());
  if (!valor || *valor <= 0) return "0000";
  long long salario = Centavos(salarioArg.valor()).value_or(0);
  // Multiplying both sides keeps the 70 % test in integers. For a salary of 100000, a value of
  // 69999 gives 699990 < 700000 and goes on; 70000 is accepted. A missing salary counts as 0 and
  // accepts every value.
  if (*valor * 10 >= salario * 7) return "0000";
  if (!EhSoDigitos(mes) || !EhSoDigitos(admissao) || !EhSoDigitos(desligamento)) return "0000";
  for (const auto& d : datas)
    if (!EhSoDigitos(d)) return "0000";
  if (!EhSoDigitos(vinculo) || tipo != "1" || vinculoSemSalario(vinculo)) return "0000";
  int m = ConverteInteiro(mes);
  // A month in which an absence begins or ends may rightly be paid in part. Absent dates give
  // month 0, which matches no month from 1 to 12.
  for (const auto& d : datas)
    if (ConverteInteiro(mesDaData(d)) == m) return "0000";
  std::string mesDesligamento = mesDaData(desligamento);
  return mesDesligamento == "00" || mes < mesDesligamento ? "3728" : "0000";
}

// Works in two stages, both answering "1674": a zero total needs an excuse, and then the months
// before the first absence must hold at least one value. The second stage runs for a nonzero or
// excused total too.
std::string ValidaRemuneracaoInformada(const RemuneracaoInformada& link) {
  std::string inicio = Apara(link.inicioPrimeiroAfastamento);
  std::string fim = Apara(link.fimPrimeiroAfastamento);
  std::string admissao = Apara(link.admissao);
  std::string causa = Apara(link.causaDesligamento);
  std::string desligamento = Apara(link.desligamento);
  bool doAnoBase = Copia(admissao, 5, 4) == std::to_string(AnoBaseRegras);
  if (link.total == 0) {
    // One excuse is enough: dismissal on the day the absence ends, absence for the whole year or
    // from an admission in the base year to its end, a listed dismissal cause, dismissal in
    // January, or 365 days of absence.
    bool dispensado =
        (!desligamento.empty() && desligamento != "0000" && desligamento == fim) ||
        (inicio == "0101" && fim == "3112") || (doAnoBase && Copia(admissao, 1, 4) == inicio && fim == "3112") ||
        (EhSoDigitos(causa) && pertence(causa, {"30", "31", "60", "70", "72", "73", "74", "75", "76", "79"})) ||
        mesDaData(desligamento) == "01" || Apara(link.diasAfastamento) == "365";
    if (!dispensado) return "1674";
  }
  if (!EhSoDigitos(admissao) || !EhSoDigitos(inicio)) return "0000";
  if (mesDaData(desligamento) != mesDaData(fim)) return "0000";
  // Months without remuneration before the first absence.
  int n = ConverteInteiro(mesDaData(inicio));
  int h = ConverteInteiro(mesDaData(admissao));
  int primeiro, ultimo;
  // Picks the months to look at. An absence from "1504" gives months 1 to 3 for an earlier
  // admission, and 2 to 3 for an admission in February of the base year.
  if (!doAnoBase) {
    if (n < 2) return "0000";
    primeiro = 1;
    ultimo = n - 1;
  } else if (h < n) {
    primeiro = h;
    ultimo = n - 1;
  } else {
    return "0000";
  }
  // The bounds protect the index into the twelve values, since the dates were only checked for
  // digits: month "99" would otherwise run past the array. One nonzero month settles the matter.
  for (int m = std::max(primeiro, 1); m <= std::min(ultimo, 12); ++m)
    if (link.valores[static_cast<size_t>(m - 1)] != 0) return "0000";
  return "1674";
}

std::string ValidaHorasTrabalhadas(std::string_view horas) { return EhNumerico(horas) ? "0000" : "0030"; }

std::string ValidaLimiteHorasTrabalhadas(std::string_view horas) {
  // Exactly 100 hours are accepted.
  return ConverteInteiro(Apara(horas)) > 100 ? "3698" : "0000";
}

std::string ValidaHorasSemRemuneracao(campo::HorasMes horasArg, campo::ValorCentavos valorArg) {
  auto horas = Centavos(horasArg.valor());
  auto valor = Centavos(valorArg.valor());
  if (!horas || !valor) return "0000";
  // Hours are only compared with zero here, so their scale does not matter.
  return *valor == 0 && *horas != 0 ? "3677" : "0000";
}

// A dismissal decides which tests run: with one, only the month order is checked; without one,
// first the admission ("3711"), then the missing value ("3677").
std::string ValidaHorasMesVinculo(const HorasMesVinculo& m) {
  if (m.horas == 0) return "0000";
  if (m.mesDesligamento == 0) {
    std::string anoAdmissao = Copia(m.admissaoMesAno, 3, 4);
    if (anoAdmissao >= std::to_string(AnoBaseRegras)) {
      std::string anoEncerramento = Apara(m.anoEncerramento);
      bool encerraNoAnoDaAdmissao = anoAdmissao == anoEncerramento || vazioOuZeros(anoEncerramento);
      // Hours before the admission month are refused only if the closing year is absent or equals
      // the admission year.
      if (m.mes < ConverteInteiro(Copia(m.admissaoMesAno, 1, 2)) && encerraNoAnoDaAdmissao) return "3711";
    }
    return m.valor == 0 ? "3677" : "0000";
  }
  // Hours in the dismissal month are accepted; for dismissal in month 6, month 7 gives "3710".
  return m.mesDesligamento < m.mes ? "3710" : "0000";
}

} // namespace gdlumo
