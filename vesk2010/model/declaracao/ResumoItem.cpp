/*
 * Freezes an item's annual figures at construction, then lets a proof line split them into a
 * compensable part and a remainder. TTotaisVeskItem copies plain values, so later edits to the
 * item do not reach it. TRendimentoParcial keeps a pointer to that snapshot, which must outlive
 * it.
 */
#include "vesk2010/model/declaracao/ResumoItem.h"

#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"

namespace vesk {

namespace {

// Deductions of one month: the four series under the rules from 2007 on,
// the total-deductions series before.
std::int64_t DeducoesMes(const TRendimentosTributaveis& r, int mes, bool regras2007) {
  if (regras2007)
    return r.PrevidenciaOficial(mes).Valor() + r.PrevidenciaPrivada(mes).Valor() + r.Dependentes(mes).Valor() +
           r.PensaoAlimenticia(mes).Valor();
  return r.Deducoes(mes).Valor();
}

} // namespace

TTotaisVeskItem::TTotaisVeskItem(IItemTotais& item) {
  item.CodigoRetencao().CopiaPara(CodigoRetencao);
  // The flag comes from the declaration, not from the item's own Regras2007, and decides how the
  // month 13 deductions are read below.
  const bool regras2007 = item.Declaracao().Regras2007 != 0;
  const TRendimentosTributaveis& r = item.Rendimentos();
  const TSubJudice& s = item.SubJudice();
  const TCompensacao& c = item.Compensacao();

  Rendimentos.AtribuiValor(r.TotalRendimentos.Valor());
  ImpostoRetido.AtribuiValor(r.TotalImposto.Valor() + c.TotalAnoAtual.Valor() + c.TotalAnosAnteriores.Valor());
  // Month 13 is included here, whereas the tax line above adds only the annual totals to the tax
  // withheld.
  CompensadoAnosAnteriores.AtribuiValor(c.CompensadoAnosAnteriores(13).Valor() + c.TotalAnosAnteriores.Valor());
  // Income less deductions less tax and both compensations: 5000 - 500 - (300 + 100 + 50) = 4150 -
  // 100 = 4050.
  LiquidoDecimoTerceiro.AtribuiValor(r.Rendimento(13).Valor() - DeducoesMes(r, 13, regras2007) -
                                     (r.ImpostoRetido(13).Valor() + c.CompensadoAnoAtual(13).Valor() +
                                      c.CompensadoAnosAnteriores(13).Valor()));
  // Here the judicial deposit is subtracted and the withheld tax is not: 2000 - 200 - 150 = 1650.
  LiquidoDecimoTerceiroSubJudice.AtribuiValor(s.Rendimento(13).Valor() - DeducoesMes(s, 13, regras2007) -
                                              s.DepositoJudicial(13).Valor());
  DepositoDecimoTerceiroSubJudice.AtribuiValor(s.DepositoJudicial(13).Valor());
  RendimentosSubJudice.AtribuiValor(s.TotalRendimentos.Valor());
  ImpostoSubJudice.AtribuiValor(s.TotalImposto.Valor());
  DepositosSubJudice.AtribuiValor(s.TotalDepositos.Valor());
  Deducoes.AtribuiValor(r.TotalDeducoes.Valor());
  DeducoesSubJudice.AtribuiValor(s.TotalDeducoes.Valor());
  PrevidenciaOficial.AtribuiValor(r.TotalPrevidenciaOficial.Valor());
  PrevidenciaPrivada.AtribuiValor(r.TotalPrevidenciaPrivada.Valor());
  PensaoAlimenticia.AtribuiValor(r.TotalPensao.Valor());
  PrevidenciaOficialSubJudice.AtribuiValor(s.TotalPrevidenciaOficial.Valor());
  PrevidenciaPrivadaSubJudice.AtribuiValor(s.TotalPrevidenciaPrivada.Valor());
  PensaoAlimenticiaSubJudice.AtribuiValor(s.TotalPensao.Valor());
}

// Each remainder is the frozen total minus the typed part: with 1000 in total and 400 typed, 600
// remains.
TRendimentoParcial::TRendimentoParcial(TTotaisVeskItem& totais) : item_(&totais) {
  RendimentoRestante.AdicionaParcela(totais.Rendimentos);
  RendimentoRestante.DeduzParcela(RendimentoCompensavel);
  ImpostoRestante.AdicionaParcela(totais.ImpostoRetido);
  ImpostoRestante.DeduzParcela(ImpostoCompensavel);
}

bool TRendimentoParcial::Alterado() {
  // The first change seen is latched, so the two amounts are no longer asked afterwards.
  if (!alterado_) alterado_ = RendimentoCompensavel.Alterado() || ImpostoCompensavel.Alterado();
  return alterado_;
}

// Both amounts must be reset as well, or the next Alterado call would find their old marks and
// turn true again.
void TRendimentoParcial::DefineAlterado(bool alterado) {
  alterado_ = alterado;
  RendimentoCompensavel.DefineAlterado(alterado);
  ImpostoCompensavel.DefineAlterado(alterado);
}

} // namespace vesk
