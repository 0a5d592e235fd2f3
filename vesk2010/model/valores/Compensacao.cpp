/*
 * Ties two monthly series to their totals when built, then copies, clears and tracks changes in
 * both as one unit.
 */
#include "vesk2010/model/valores/Compensacao.h"

namespace vesk {

TCompensacao::TCompensacao() {
  anoAtual_.SomaMesesEm(TotalAnoAtual);
  anosAnteriores_.SomaMesesEm(TotalAnosAnteriores);
}

void TCompensacao::CopiaPara(TCompensacao& destino) const {
  // Index 13 is an entry of the series itself, so stopping at 12 would leave the destination's old
  // value there.
  for (int mes = 1; mes <= 13; ++mes) {
    anoAtual_.CopiaPara(destino.anoAtual_, mes);
    anosAnteriores_.CopiaPara(destino.anosAnteriores_, mes);
  }
}

void TCompensacao::Limpa() {
  LimpaAnoAtual();
  LimpaAnosAnteriores();
}

bool TCompensacao::Alterado() const {
  // Months 1 to 12 are not asked directly.
  if (!alterado_)
    alterado_ = TotalAnoAtual.Alterado() || TotalAnosAnteriores.Alterado() || anoAtual_(13).Alterado() ||
                anosAnteriores_(13).Alterado();
  return alterado_;
}

void TCompensacao::DefineAlterado(bool alterado) {
  anoAtual_.DefineAlterado(alterado);
  anosAnteriores_.DefineAlterado(alterado);
  TotalAnoAtual.DefineAlterado(alterado);
  TotalAnosAnteriores.DefineAlterado(alterado);
  alterado_ = alterado;
}

} // namespace vesk
