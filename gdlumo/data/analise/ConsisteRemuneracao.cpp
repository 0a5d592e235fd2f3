// Checks of a link's money and time: the twelve monthly remunerations, the
// 13th salary, whether anything is paid at all, the 13th salary against the
// monthly average, and the hours of each month.
#include "gdlumo/data/analise/ExecucaoAnalise.h"
#include "gdlumo/data/regras/Regras13Salario.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/regras/RegrasRemuneracaoMensal.h"
#include "gdlumo/data/ugTextos.h"

#include <array>

namespace gdlumo {

namespace {

// Runs rules over one link's pay and hours, read through v(), and logs rejecting codes through
// registra, calling conta for errors but not for warnings. consisteRemuneracaoMes and
// consisteHorasMes take one month per call and keep state in members between calls, so the months
// must run in order from 1 to 12. consiste13Salario takes one step per call.
// consisteRemuneracaoInformada and consiste13Media work on the sums of the whole year and read the
// amounts again for themselves.
constexpr auto E = Severidade::Erro;
constexpr auto W = Severidade::Aviso;
constexpr auto V = TipoRegistro::Vinculo;

bool ok(const std::string& resposta) { return resposta == "0000"; }

// Index 0 is January, so month m is found at m - 1. CamposHoras keeps the same order, and
// consisteHorasMes relies on that to pair a month's hours with its pay.
constexpr std::array<const char*, 12> CamposValor{
    "VaJaneiroEmpregado", "VaFevereiroEmpregado", "VaMarcoEmpregado",   "VaAbrilEmpregado",
    "VaMaioEmpregado",    "VaJunhoEmpregado",     "VaJulhoEmpregado",   "VaAgostoEmpregado",
    "VaSetembroEmpregado", "VaOutubroEmpregado",  "VaNovembroEmpregado", "VaDezembroEmpregado"};

constexpr std::array<const char*, 12> CamposHoras{
    "HoTrabalhadasJaneiro", "HoTrabalhadasFevereiro", "HoTrabalhadasMarco",    "HoTrabalhadasAbril",
    "HoTrabalhadasMaio",    "HoTrabalhadasJunho",     "HoTrabalhadasJulho",    "HoTrabalhadasAgosto",
    "HoTrabalhadasSetembro", "HoTrabalhadasOutubro",  "HoTrabalhadasNovembro", "HoTrabalhadasDezembro"};

// Gives the rules a month of two characters: 3 becomes "03" and 12 stays "12".
std::string doisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Returns an empty string when the text does not reach inicio, where substr alone could throw. On
// a date such as "15032023", parte(s, 4, 4) gives the year "2023" and parte(s, 2, 2) the month
// "03".
std::string parte(const std::string& s, size_t inicio, size_t tamanho) {
  return s.size() > inicio ? s.substr(inicio, tamanho) : std::string();
}

// A stored amount as a number: 0 when empty or not digits.
long long numero(const std::string& texto) {
  if (texto.empty() || !EhNumerico(texto)) return 0;
  const std::string t = RetiraBrancos(texto);
  // Eighteen digits fit in a long long, but nineteen may not, and std::stoll would then throw.
  // Longer text therefore counts as 0.
  return t.size() > 18 ? 0 : std::stoll(t);
}

// Differs from numero in removing blanks before the digit test. Text that is not numeric or is too
// long gives 0 here as well.
long long inteiro(const std::string& texto) {
  const std::string t = RetiraBrancos(texto);
  return EhNumerico(t) && t.size() <= 18 ? std::stoll(t) : 0;
}

} // namespace

// The contractual-minimum warning stands apart from the rest. ValidaRemuneracaoMensal then
// decides: an error ends the month's checks, while 0000 and the warnings 0312 and 0313 let the
// comparisons with admission, dismissal, previous month, schooling and apprenticeship run. These
// do not stop one another, so one month can add several findings.
void ExecucaoAnalise::consisteRemuneracaoMes(int m) {
  const std::string valor = v(CamposValor[static_cast<size_t>(m - 1)]);
  const std::string mm = doisDigitos(m);
  // The amount labels run from 1641 for January to 1652 for December.
  const std::string rotulo = std::to_string(1640 + m);
  const std::string admissao = v("DaAdmissaoEmpregado");
  const std::string desligamento = v("DaDesligamentoEmpregado");
  const std::string tipo = v("CoTipoSalarioContratual");
  const std::string vinculo = v("CoVinculo");
  const std::string ref = anoRef();
  const std::string i1 = v("DaInicioprimeiroAfas"), f1 = v("DaFinalPrimeiroAfas"), i2 = v("DaInicioSegundoAfas"),
                    f2 = v("DaFinalSegundoAfas"), i3 = v("DaInicioTerceiroAfas"), f3 = v("DaFinalTerceiroAfas");

  std::string a = ValidaRemuneracaoMinimaContratual(
      campo::ValorCentavos{valor}, campo::Mes{mm}, campo::TipoSalario{tipo},
      campo::SalarioContratual{v("VaSalContratualEmpregado")}, DatasAfastamentos{i1, f1, i2, f2, i3, f3},
      campo::Vinculo{vinculo}, campo::DataDesligamento{desligamento}, campo::DataAdmissao{admissao});
  if (a == "3728") {
    // The contractual salary is the same whichever month is checked, so it is logged with the
    // first month that warns, and the flag holds it back afterwards. The month's own amount is
    // logged each time. This method never clears the flag.
    if (!avisoSalarioDado_) {
      registra(W, V, a, "1634", v("VaSalContratualEmpregado"));
      avisoSalarioDado_ = true;
    }
    registra(W, V, a, rotulo, valor);
  }
  const std::string r = ValidaRemuneracaoMensal(
      campo::ValorCentavos{valor}, campo::Mes{mm}, campo::TipoSalario{tipo}, campo::Vinculo{vinculo},
      campo::NaturezaJuridica{e("CoNaturezaJuridica")}, campo::DataDesligamento{desligamento},
      campo::DataAdmissao{admissao}, campo::Ano{ref});
  if (r == "0312" || r == "0313") registra(W, V, r, rotulo, valor);
  if (!ok(r) && r != "0312" && r != "0313") {
    registra(E, V, r, rotulo, valor);
    conta();
  } else {
    const bool zero = EhTudoZero(valor);
    // The admission month matters only when the admission falls in the year being checked; after
    // an earlier admission no month of that year can precede it. A zero amount is no pay, so it is
    // not compared.
    if (parte(admissao, 4, 4) == ref && !zero) {
      a = ValidaRemuneracaoAntesAdmissao(campo::Mes{mm}, campo::DataAdmissao{admissao}, campo::Ano{ref});
      if (!ok(a)) { registra(E, V, a, rotulo, valor); registra(E, V, a, "1632", admissao); conta(); }
    }
    if (parte(desligamento, 2, 2) != "00" && !zero) {
      a = ValidaRemuneracaoAposDesligamento(campo::Mes{mm}, campo::DataDesligamento{desligamento});
      if (!ok(a)) { registra(W, V, a, rotulo, valor); registra(W, V, a, "1640", desligamento); }
    }
    a = ValidaRemuneracaoDezVezes(campo::ValorCentavos{valor}, campo::Mes{mm}, campo::ValorReferencia{valorAnterior_});
    if (!ok(a)) {
      // The previous amount is shown under its own month's label. For m = 3, 1639 + 3 gives 1642,
      // which is February's, next to 1643 for March.
      registra(W, V, a, std::to_string(1639 + m), valorAnterior_);
      registra(W, V, a, rotulo, valor);
    }
    if (!zero) {
      const std::string instrucao = v("CoInstrucao");
      a = ValidaRemuneracaoInstrucao(campo::ValorCentavos{valor}, campo::Instrucao{instrucao},
                                     campo::NaturezaJuridica{e("CoNaturezaJuridica")}, campo::Mes{mm});
      if (!ok(a)) { registra(W, V, a, rotulo, valor); registra(W, V, a, "1629", instrucao); }
      const std::string nascimento = v("DaNascimentoEmpregado");
      a = ValidaRemuneracaoAprendiz(campo::Mes{mm}, campo::Vinculo{vinculo}, campo::DataNascimento{nascimento},
                                    campo::TipoDeficiencia{v("CoDeficienteFisico")},
                                    campo::Ano{std::to_string(AnoBaseRegras)});
      if (!ok(a)) {
        registra(E, V, a, rotulo, valor); registra(E, V, a, "1638", vinculo); registra(E, V, a, "1626", nascimento);
        conta();
      }
    }
  }
  // Runs for rejected months too, so the next call compares with the month directly before it.
  // Skipping a month or changing the order would compare with the wrong amount.
  valorAnterior_ = valor;
}

// passo selects the advance month (0), the advance amount (1), the final month (2) or, for any
// other value, the final amount. Each call reads its fields afresh and does not know how earlier
// steps ended, so step 1 can pair the amount with a month that step 0 rejected.
void ExecucaoAnalise::consiste13Salario(int passo) {
  const std::string admissao = v("DaAdmissaoEmpregado");
  const std::string desligamento = v("DaDesligamentoEmpregado");
  const std::string ref = anoRef();
  const std::string mesAd = v("Me13AdiantamentoEmpregado");
  const std::string mesFin = v("Me13ParcelaFinalEmpregado");
  std::string a;
  switch (passo) {
  case 0:
    // A malformed month returns at once, since the comparisons below need a usable one. After
    // that, admission and dismissal are both compared, even if the first comparison fails.
    a = ValidaMes13Adiantamento(mesAd);
    if (!ok(a)) { registra(E, V, a, "1653", mesAd); conta(); return; }
    a = ValidaMes13AdiantamentoAdmissao(campo::Mes13Adiantamento{mesAd}, campo::DataAdmissao{admissao},
                                        campo::Ano{ref});
    if (!ok(a)) { registra(E, V, a, "1653", mesAd); registra(E, V, a, "1632", admissao); conta(); }
    a = ValidaMes13AdiantamentoDesligamento(campo::Mes13Adiantamento{mesAd}, campo::DataDesligamento{desligamento});
    if (!ok(a)) { registra(W, V, a, "1653", mesAd); registra(W, V, a, "1640", desligamento); }
    return;
  case 1: {
    const std::string valor = v("Va13AdiantamentoEmpregado");
    a = ValidaValor13AdiantamentoTamanho(valor);
    if (!ok(a)) { registra(E, V, a, "1654", valor); conta(); return; }
    a = ValidaValor13Adiantamento(campo::Mes13Adiantamento{mesAd}, campo::ValorCentavos{valor});
    if (!ok(a)) {
      // 0332 is the one answer softened to a warning, here and in the last step, and it is then
      // left uncounted.
      const Severidade s = a == "0332" ? W : E;
      registra(s, V, a, "1653", mesAd); registra(s, V, a, "1654", valor);
      if (s == E) conta();
    }
    return;
  }
  case 2:
    a = ValidaMes13ParcelaFinalFaixa(mesFin);
    if (!ok(a)) { registra(E, V, a, "1655", mesFin); conta(); return; }
    // From here on no failure returns early. The order of the two months, the admission and the
    // dismissal are separate findings, so this step can count two errors and add a warning.
    a = ValidaMes13ParcelaFinal(campo::Mes13Adiantamento{mesAd}, campo::Mes13ParcelaFinal{mesFin});
    if (!ok(a)) { registra(E, V, a, "1653", mesAd); registra(E, V, a, "1655", mesFin); conta(); }
    // The final month goes through the advance month's admission rule.
    a = ValidaMes13AdiantamentoAdmissao(campo::Mes13Adiantamento{mesFin}, campo::DataAdmissao{admissao},
                                        campo::Ano{ref});
    if (!ok(a)) { registra(E, V, a, "1655", mesFin); registra(E, V, a, "1632", admissao); conta(); }
    a = ValidaMes13ParcelaFinalDesligamento(campo::Mes13ParcelaFinal{mesFin}, campo::DataDesligamento{desligamento});
    if (!ok(a)) { registra(W, V, a, "1655", mesFin); registra(W, V, a, "1640", desligamento); }
    return;
  default: {
    const std::string valor = v("Va13ParcelaFinalEmpregado");
    a = ValidaValor13ParcelaFinalTamanho(valor);
    if (!ok(a)) { registra(E, V, a, "1656", valor); conta(); return; }
    a = ValidaValor13ParcelaFinal(campo::Mes13ParcelaFinal{mesFin}, campo::ValorCentavos{valor});
    if (!ok(a)) {
      const Severidade s = a == "0332" ? W : E;
      registra(s, V, a, "1655", mesFin); registra(s, V, a, "1656", valor);
      if (s == E) conta();
    }
    return;
  }
  }
}

// With no pay at all, the rule gets a total of 0 and decides from the leave, admission and
// dismissal data whether that is acceptable. With monthly pay it gets the year's sum, and a
// missing 13th salary adds a warning. With only a 13th salary there is a warning and the rule is
// not called. Twelve months of 100000 and no 13th salary give a total of 1200000 and warning 1676.
void ExecucaoAnalise::consisteRemuneracaoInformada() {
  static const std::string semRemuneracao = "N\xE3o h\xE1 remunera\xE7\xE3o informada.";
  RemuneracaoInformada dados;
  long long s12 = 0;
  std::array<std::string, 12> valores;
  for (size_t i = 0; i < 12; ++i) {
    valores[i] = v(CamposValor[i]);
    dados.valores[i] = numero(valores[i]);
    s12 += dados.valores[i];
  }
  const long long s13 = numero(v("Va13AdiantamentoEmpregado")) + numero(v("Va13ParcelaFinalEmpregado"));
  const std::string motivo = v("CoMotivoPrimAfas"), inicio = v("DaInicioprimeiroAfas"),
                    fim = v("DaFinalPrimeiroAfas"), dias = v("QtDiasAfas"), admissao = v("DaAdmissaoEmpregado"),
                    causa = v("CoCausaDesligamento"), desligamento = v("DaDesligamentoEmpregado");
  dados.motivoPrimeiroAfastamento = motivo;
  dados.inicioPrimeiroAfastamento = inicio;
  dados.fimPrimeiroAfastamento = fim;
  dados.diasAfastamento = dias;
  dados.admissao = admissao;
  dados.causaDesligamento = causa;
  dados.desligamento = desligamento;
  if (s12 == 0 && s13 == 0) {
    dados.total = 0;
    std::string a = ValidaRemuneracaoInformada(dados);
    if (!ok(a)) { registra(E, V, a, "1664", semRemuneracao); conta(); }
  } else if (s12 != 0) {
    dados.total = s12;
    std::string a = ValidaRemuneracaoInformada(dados);
    if (!ok(a)) { registra(E, V, a, "1664", semRemuneracao); conta(); }
    if (s13 == 0) registra(W, V, "1676", "1665", semRemuneracao);
  } else {
    registra(W, V, "1675", "1664", semRemuneracao);
  }
}

// Averages only the months with pay, so empty months do not lower the average. With two paid
// months of 100000, n is 2 and s is 200000. A 13th salary of 150000 gives 600000 on both sides and
// passes; 150001 gives 600004 against 600000 and warns.
void ExecucaoAnalise::consiste13Media() {
  long long n = 0, s = 0, t = 0;
  for (const char* campo : CamposValor) {
    const long long x = numero(v(campo));
    if (x != 0) { ++n; s += x; }
  }
  t = numero(v("Va13AdiantamentoEmpregado")) + numero(v("Va13ParcelaFinalEmpregado"));
  // t > 1.5 * s / n, in whole numbers.
  if (n > 0 && 2 * t * n > 3 * s) {
    registra(W, V, "3508", "1664", std::to_string(s));
    registra(W, V, "3508", "1665", std::to_string(t));
  }
}

// The rules go from the hours alone, to the month against the link's dates, to the hours against
// the pay, to the limit. Each error ends the method, so a month counts at most one.
void ExecucaoAnalise::consisteHorasMes(int m) {
  const std::string horas = v(CamposHoras[static_cast<size_t>(m - 1)]);
  const std::string valor = v(CamposValor[static_cast<size_t>(m - 1)]);
  const std::string rotulo = std::to_string(1640 + m);
  // Read once, in January, and reused by the later months, so month 1 must be called first. It
  // stands before the first return so that rejected January hours do not leave it unset.
  if (m == 1) anoEncerramentoHoras_ = parte(RetiraBrancos(e("DaEncerramentoAtividade")), 4, 4);
  std::string a = ValidaHorasTrabalhadas(horas);
  if (!ok(a)) { registra(E, V, a, "3670", horas); conta(); return; }
  HorasMesVinculo mes;
  mes.valor = inteiro(valor);
  // Capped before the cast, because a number of up to eighteen digits would not fit in an int:
  // 5000000 becomes 1000000. The dismissal month below is capped at 99 for the same reason.
  mes.horas = static_cast<int>(std::min<long long>(inteiro(horas), 1000000));
  mes.mes = m;
  mes.anoEncerramento = anoEncerramentoHoras_;
  // This member and mesDesligamentoHoras_ are only read here, so they must be filled before the
  // first month is checked.
  mes.admissaoMesAno = admissaoMesAnoHoras_;
  mes.mesDesligamento = static_cast<int>(std::min<long long>(inteiro(mesDesligamentoHoras_), 99));
  a = ValidaHorasMesVinculo(mes);
  // The hours label 3670 is the same for every month. The amount line beside it carries the
  // month's own label and so shows which month is meant.
  if (!ok(a)) { registra(E, V, a, "3670", horas); registra(E, V, a, rotulo, valor); conta(); return; }
  a = ValidaHorasSemRemuneracao(campo::HorasMes{horas}, campo::ValorCentavos{valor});
  if (!ok(a)) { registra(E, V, a, "3670", horas); registra(E, V, a, rotulo, valor); conta(); return; }
  a = ValidaLimiteHorasTrabalhadas(horas);
  // 3698 is a warning and 3752 a counted error. Any other answer of the limit rule passes without
  // a line.
  if (a == "3698") {
    registra(W, V, a, "3670", horas);
  } else if (a == "3752") {
    registra(E, V, a, "3670", horas); conta();
  }
}

} // namespace gdlumo
