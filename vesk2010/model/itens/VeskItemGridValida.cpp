/*
 * Compares the amounts of one month of an item with its income and queues a warning number when
 * deductions, tax, compensations or deposits reach or exceed it, or when a dependants deduction
 * does not fit the year's amount. Each ValidaMes method calls Configura, which empties the queue,
 * keeps a pointer to the item and derives from its withholding code the flags that select the
 * Verifica methods. Those read the month's values and pass their findings to Enfileira. The caller
 * must therefore take the numbers out before the next ValidaMes call, or they are lost.
 */
#include "vesk2010/model/itens/VeskItemGridValida.h"

#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <algorithm>
#include <string_view>

namespace vesk {

namespace {

constexpr std::string_view kCodigosValorRetido[] = {"3746", "3770", "4085", "4397", "4407", "4409", "5952", "5960",
                                                    "5979", "5987", "6147", "6175", "6188", "6190", "6228", "6230",
                                                    "6243", "6256", "8739", "8767", "8850", "8863", "9060"};

// Legal monthly dependants deduction of a calendar year, in cents, with the
// messages of the ordinary and of the suspended grid; 0 for a year without.
struct Dependente {
  std::string_view ano;
  std::int64_t centavos;
  std::uint16_t mensagem, mensagemSubJudice;
};
constexpr Dependente kDependentes[] = {
    {"2010", 15069, 297, 297}, {"2009", 14420, 296, 296}, {"2008", 13799, 295, 309}, {"2007", 13205, 294, 308}};

// Null for a year outside the table, which both callers take as nothing to check. The pointer
// leads into the static table and stays valid.
const Dependente* DependenteDoAno(const std::string& ano) {
  for (const Dependente& d : kDependentes)
    if (d.ano == ano) return &d;
  return nullptr;
}

// Units of a stored amount in one cent; dividing by it gives cents, multiplying turns table cents
// into stored units.
constexpr std::int64_t kCentavo = TMonetario::kEscala / 100;

} // namespace

bool TVeskItemGridValida::CodigoValorRetido(std::string_view codigo) {
  return std::find(std::begin(kCodigosValorRetido), std::end(kCodigosValorRetido), codigo) !=
         std::end(kCodigosValorRetido);
}

void TVeskItemGridValida::Enfileira(std::uint16_t numero) {
  // A number beyond the capacity is dropped silently. Slots already read are not used again until
  // Limpa resets both positions.
  if (numero == 0 || fim_ >= static_cast<int>(fila_.size())) return;
  fila_[static_cast<std::size_t>(fim_++)] = numero;
}

void TVeskItemGridValida::Configura(const TVeskItem& item) {
  item_ = &item;
  Limpa();
  // All flags are cleared first, since the same object may have checked an item with another code
  // before.
  deducoesImposto_ = dependentes_ = imposto_ = deducoesDeposito_ = dependentesSubJudice_ = valorRetido_ =
      totalSubJudice_ = false;
  const TCodigoRetencao& c = item.CodigoRetencao();
  // Alimony alone does not count as a code with deductions.
  if (c.PermiteDeducao() || c.DeducaoPrevidenciaOficial() || c.DeducaoPrevidenciaPrivada() ||
      c.DeducaoDependentes()) {
    deducoesImposto_ = deducoesDeposito_ = true;
  } else if (CodigoValorRetido(c.Codigo())) {
    // Exactly one of deducoesImposto_, valorRetido_ and imposto_ ends up set. A listed code that
    // admits deductions, for example, takes the deductions check and not this one.
    valorRetido_ = true;
  } else {
    imposto_ = true;
  }
  if (c.DeducaoDependentes()) dependentes_ = dependentesSubJudice_ = true;
  if (c.PermiteSubJudice) totalSubJudice_ = true;
}

void TVeskItemGridValida::ValidaMesRendimentos(const TVeskItem& item, int mes) {
  Configura(item);
  if (deducoesImposto_) VerificaDeducoesImposto(mes);
  if (dependentes_) VerificaDependentes(mes);
  if (imposto_) VerificaImposto(mes);
  if (valorRetido_) VerificaValorRetido(mes);
}

// Codes checked as a withheld value get no warning from this grid, as neither flag tested here is
// set for them.
void TVeskItemGridValida::ValidaMesCompensacao(const TVeskItem& item, int mes) {
  Configura(item);
  if (deducoesImposto_) VerificaDeducoesImposto(mes);
  if (imposto_) VerificaImposto(mes);
}

void TVeskItemGridValida::ValidaMesSubJudice(const TVeskItem& item, int mes) {
  Configura(item);
  if (deducoesDeposito_) VerificaDeducoesDeposito(mes);
  if (dependentesSubJudice_) VerificaDependentesSubJudice(mes);
  if (valorRetido_) VerificaNaoRetidoDeposito(mes);
  if (totalSubJudice_) VerificaTotalSubJudice(mes);
}

void TVeskItemGridValida::VerificaDeducoesImposto(int mes) {
  const TRendimentosTributaveis& r = item_->Rendimentos();
  const TCompensacao& c = item_->Compensacao();
  const std::int64_t i = r.Rendimento(mes).Valor(), d = r.Deducoes(mes).Valor(), t = r.ImpostoRetido(mes).Valor(),
                     ca = c.CompensadoAnoAtual(mes).Valor(), cp = c.CompensadoAnosAnteriores(mes).Valor();
  if (t == 0 && d == 0 && ca == 0 && cp == 0) return;
  const std::int64_t s = d + t + ca + cp;
  if (s < i) return;
  // Blames deductions and tax when they reach the income by themselves, and the compensations
  // otherwise. With income 100, deductions 60 and tax 40 give 291, tax 50 gives 290; deductions
  // and tax of 70 with 30 compensated give 293, with 40 give 292. Income 0 with just a
  // compensation falls to 292.
  if (d + t >= i && d + t > 0)
    Enfileira(d + t > i ? 290 : 291);
  else
    Enfileira(s > i ? 292 : 293);
}

void TVeskItemGridValida::VerificaDependentes(int mes) {
  const TRendimentosTributaveis& r = item_->Rendimentos();
  if (r.Deducoes(mes).Valor() < kCentavo) return;
  const Dependente* d = DependenteDoAno(item_->Declaracao().ObtemAnoCalendario());
  if (!d) return;
  // Fractions of a cent are cut before the test. In 2010, 301.38 is 30138 cents, twice 15069, and
  // passes; 301.40 leaves 2 and queues 297.
  const std::int64_t centavos = r.Dependentes(mes).Valor() / kCentavo;
  if (centavos % d->centavos != 0) Enfileira(d->mensagem);
}

void TVeskItemGridValida::VerificaImposto(int mes) {
  const TRendimentosTributaveis& r = item_->Rendimentos();
  const TCompensacao& c = item_->Compensacao();
  const std::int64_t i = r.Rendimento(mes).Valor(), t = r.ImpostoRetido(mes).Valor(),
                     ca = c.CompensadoAnoAtual(mes).Valor(), cp = c.CompensadoAnosAnteriores(mes).Valor();
  if (t == 0 && ca == 0 && cp == 0) return;
  const std::int64_t s = t + ca + cp;
  if (s < i) return;
  // Same split as with deductions: income 100, tax 30 and 80 compensated make 110, but tax alone
  // stays below the income, so 300 is queued.
  if (t >= i)
    Enfileira(t > i ? 298 : 299);
  else
    Enfileira(s > i ? 300 : 301);
}

void TVeskItemGridValida::VerificaDeducoesDeposito(int mes) {
  const TSubJudice& s = item_->SubJudice();
  const std::int64_t si = s.Rendimento(mes).Valor();
  const std::int64_t soma = s.Deducoes(mes).Valor() + s.DepositoJudicial(mes).Valor();
  // Equality counts just for a nonzero income, so a month with no amounts stays quiet.
  if (soma > si)
    Enfileira(302);
  else if (si != 0 && soma == si)
    Enfileira(303);
}

void TVeskItemGridValida::VerificaDependentesSubJudice(int mes) {
  const TSubJudice& s = item_->SubJudice();
  if (s.Deducoes(mes).Valor() < kCentavo) return;
  const Dependente* d = DependenteDoAno(item_->Declaracao().ObtemAnoCalendario());
  if (!d) return;
  // Not cut to cents: a fraction of a cent already makes it no multiple.
  if (s.Dependentes(mes).Valor() % (d->centavos * kCentavo) != 0) Enfileira(d->mensagemSubJudice);
}

void TVeskItemGridValida::VerificaValorRetido(int mes) {
  const TRendimentosTributaveis& r = item_->Rendimentos();
  const std::int64_t t = r.ImpostoRetido(mes).Valor(), i = r.Rendimento(mes).Valor();
  if (t == 0) return;
  if (t > i)
    Enfileira(316);
  else if (t == i)
    Enfileira(317);
}

void TVeskItemGridValida::VerificaNaoRetidoDeposito(int mes) {
  const TSubJudice& s = item_->SubJudice();
  const std::int64_t n = s.ImpostoRetido(mes).Valor(), j = s.DepositoJudicial(mes).Valor(),
                     si = s.Rendimento(mes).Valor();
  if (n == 0 && j == 0) return;
  if (n + j < si) return;
  // Neither amount reaches the income alone, so one joint warning is enough: income 100, tax 60
  // and deposit 40 give 315. With tax 100 and deposit 120 this is skipped and the tests below
  // queue 311 and 312.
  if (n < si && j < si) {
    Enfileira(n + j > si ? 314 : 315);
    return;
  }
  // One warning for each amount that reaches the income on its own.
  if (n >= si && n != 0) Enfileira(n > si ? 310 : 311);
  if (j >= si && j != 0) Enfileira(j > si ? 312 : 313);
}

// Adds the suspended tax to the ordinary amounts and compares with the ordinary income, not the
// suspended one. Income 1000, tax 600, deductions 300 and suspended tax 100 make exactly 1000 and
// give 319.
void TVeskItemGridValida::VerificaTotalSubJudice(int mes) {
  const TRendimentosTributaveis& r = item_->Rendimentos();
  const TCompensacao& c = item_->Compensacao();
  const std::int64_t n = item_->SubJudice().ImpostoRetido(mes).Valor();
  if (n == 0) return;
  const std::int64_t i = r.Rendimento(mes).Valor();
  const std::int64_t s = r.ImpostoRetido(mes).Valor() + r.Deducoes(mes).Valor() + c.CompensadoAnoAtual(mes).Valor() +
                         c.CompensadoAnosAnteriores(mes).Valor() + n;
  if (s < i) return;
  Enfileira(s > i ? 318 : 319);
}

} // namespace vesk
