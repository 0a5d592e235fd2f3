/*
 * Links monthly amounts to their totals and applies copying, clearing and change flags to all
 * series of an item. The constructors register months 1 to 12 of each series in its total; month
 * 13 belongs to no total and is handled separately wherever totals are consulted. TSubJudice adds
 * one more series, the deposits, and extends each of these operations after calling the inherited
 * one.
 */
#include "vesk2010/model/valores/RendimentosTributaveis.h"

namespace vesk {

void TSerieMensal::Zera() {
  for (TMonetario& m : meses_) m.AtribuiValor(0);
}

// Registers the month objects themselves, not their present amounts, so the series must outlive
// the total.
void TSerieMensal::SomaMesesEm(TMonetarioTotal& total) {
  total.ReservaParcelas(12);
  for (int mes = 1; mes <= 12; ++mes) total.AdicionaParcela((*this)(mes));
}

bool TSerieMensal::SemValores() const {
  // Only amounts above 0 count, and month 13 is included.
  for (const TMonetario& m : meses_)
    if (m.Valor() > 0) return false;
  return true;
}

void TSerieMensal::DefineAlterado(bool alterado) {
  for (TMonetario& m : meses_) m.DefineAlterado(alterado);
}

TRendimentosTributaveis::TRendimentosTributaveis() {
  rendimento_.SomaMesesEm(TotalRendimentos);
  deducoes_.SomaMesesEm(TotalDeducoes);
  previdenciaOficial_.SomaMesesEm(TotalPrevidenciaOficial);
  previdenciaPrivada_.SomaMesesEm(TotalPrevidenciaPrivada);
  dependentes_.SomaMesesEm(TotalDependentes);
  pensaoAlimenticia_.SomaMesesEm(TotalPensao);
  impostoRetido_.SomaMesesEm(TotalImposto);
}

void TRendimentosTributaveis::CopiaPara(TRendimentosTributaveis& destino) const {
  // Totals are not copied, since those of the destination are formed from its own months.
  // Deductions are copied as they stand, not recalculated from the four series.
  for (int mes = 1; mes <= 13; ++mes) {
    rendimento_.CopiaPara(destino.rendimento_, mes);
    deducoes_.CopiaPara(destino.deducoes_, mes);
    impostoRetido_.CopiaPara(destino.impostoRetido_, mes);
    previdenciaOficial_.CopiaPara(destino.previdenciaOficial_, mes);
    previdenciaPrivada_.CopiaPara(destino.previdenciaPrivada_, mes);
    dependentes_.CopiaPara(destino.dependentes_, mes);
    pensaoAlimenticia_.CopiaPara(destino.pensaoAlimenticia_, mes);
  }
}

void TRendimentosTributaveis::Limpa() {
  LimpaRendimentos();
  LimpaDeducoes();
  LimpaImposto();
  LimpaPrevidenciaOficial();
  LimpaPrevidenciaPrivada();
  LimpaDependentes();
  LimpaPensao();
}

void TRendimentosTributaveis::SomaDeducoes() {
  // With 100, 50, 30 and 20 in the four series of a month, its deductions become 200. The sum is
  // stored over whatever was there and is not linked to its sources, so it has to be repeated
  // after one of them changes.
  for (int mes = 1; mes <= 13; ++mes)
    deducoes_(mes).AtribuiValor(previdenciaOficial_(mes).Valor() + previdenciaPrivada_(mes).Valor() +
                                dependentes_(mes).Valor() + pensaoAlimenticia_(mes).Valor());
}

bool TRendimentosTributaveis::SemValores() const {
  return rendimento_.SemValores() && deducoes_.SemValores() && impostoRetido_.SemValores() &&
         previdenciaOficial_.SemValores() && previdenciaPrivada_.SemValores() && dependentes_.SemValores() &&
         pensaoAlimenticia_.SemValores();
}

void TRendimentosTributaveis::DefineAlterado(bool alterado) {
  for (TSerieMensal* s : {&rendimento_, &deducoes_, &impostoRetido_, &previdenciaOficial_, &previdenciaPrivada_,
                          &dependentes_, &pensaoAlimenticia_})
    s->DefineAlterado(alterado);
  // The totals and the remembered flag must be set along with the months, because Alterado
  // consults both; a total left marked would turn the flag true again.
  for (TMonetarioTotal* t : {&TotalRendimentos, &TotalDeducoes, &TotalPrevidenciaOficial, &TotalPrevidenciaPrivada,
                             &TotalDependentes, &TotalPensao, &TotalImposto})
    t->DefineAlterado(alterado);
  alterado_ = alterado;
}

bool TRendimentosTributaveis::Alterado() const {
  // The result is remembered once true. Changes in months 1 to 12 are seen through the totals,
  // while month 13 has to be asked directly.
  if (!alterado_)
    alterado_ = TotalRendimentos.Alterado() || TotalDeducoes.Alterado() || TotalPrevidenciaOficial.Alterado() ||
                TotalPrevidenciaPrivada.Alterado() || TotalDependentes.Alterado() || TotalPensao.Alterado() ||
                TotalImposto.Alterado() || rendimento_(13).Alterado() || deducoes_(13).Alterado() ||
                impostoRetido_(13).Alterado();
  return alterado_;
}

TSubJudice::TSubJudice() { deposito_.SomaMesesEm(TotalDepositos); }

// Chosen by the static type of the destination: given a plain TRendimentosTributaveis, the
// inherited overload runs and the deposits stay behind.
void TSubJudice::CopiaPara(TSubJudice& destino) const {
  TRendimentosTributaveis::CopiaPara(destino);
  for (int mes = 1; mes <= 13; ++mes) deposito_.CopiaPara(destino.deposito_, mes);
}

void TSubJudice::Limpa() {
  TRendimentosTributaveis::Limpa();
  LimpaDepositos();
}

void TSubJudice::DefineAlterado(bool alterado) {
  TRendimentosTributaveis::DefineAlterado(alterado);
  deposito_.DefineAlterado(alterado);
  TotalDepositos.DefineAlterado(alterado);
}

bool TSubJudice::Alterado() const {
  if (TRendimentosTributaveis::Alterado()) return true;
  // The inherited check has just returned false, so this assignment cannot erase a remembered
  // true.
  alterado_ = TotalDepositos.Alterado() || deposito_(13).Alterado();
  return alterado_;
}

} // namespace vesk
