#pragma once
// Per-item snapshots the income proofs are built from: the frozen annual
// totals of one item, and the proof line of an item whose code is taxed
// partly at source, where the user types the compensable part.

#include "vesk2010/model/declaracao/CodigoRetencao.h"
#include "vesk2010/model/valores/MonetarioTotal.h"

namespace vesk {

class IItemTotais;

class TTotaisVeskItem {
public:
  // Takes the item's totals under the declaration's rule set of now.
  explicit TTotaisVeskItem(IItemTotais& item);
  TTotaisVeskItem(const TTotaisVeskItem&) = delete;
  TTotaisVeskItem& operator=(const TTotaisVeskItem&) = delete;

  TCodigoRetencao CodigoRetencao;
  TMonetario Rendimentos;
  TMonetario ImpostoRetido;  // tax of months 1-12 plus both compensations
  TMonetario CompensadoAnosAnteriores;
  TMonetario LiquidoDecimoTerceiro;
  TMonetario LiquidoDecimoTerceiroSubJudice;
  TMonetario DepositoDecimoTerceiroSubJudice;
  TMonetario RendimentosSubJudice;
  TMonetario ImpostoSubJudice;
  TMonetario DepositosSubJudice;
  TMonetario Deducoes;
  TMonetario DeducoesSubJudice;
  TMonetario PrevidenciaOficial;
  TMonetario PrevidenciaPrivada;
  TMonetario PensaoAlimenticia;
  TMonetario PrevidenciaOficialSubJudice;
  TMonetario PrevidenciaPrivadaSubJudice;
  TMonetario PensaoAlimenticiaSubJudice;
};

class TRendimentoParcial {
public:
  explicit TRendimentoParcial(TTotaisVeskItem& totais);
  TRendimentoParcial(const TRendimentoParcial&) = delete;
  TRendimentoParcial& operator=(const TRendimentoParcial&) = delete;

  const TMonetario& RendimentoTotal() const { return item_->Rendimentos; }
  const TMonetario& ImpostoTotal() const { return item_->ImpostoRetido; }
  const TMonetario& Deducoes() const { return item_->Deducoes; }
  const std::string& Codigo() const { return item_->CodigoRetencao.Codigo(); }
  TTotaisVeskItem& Item() const { return *item_; }

  bool SemValores() const { return RendimentoCompensavel.Valor() == 0 && ImpostoCompensavel.Valor() == 0; }
  // Once true, stays true until DefineAlterado.
  bool Alterado();
  void DefineAlterado(bool alterado);

private:
  TTotaisVeskItem* item_;  // not owned

public:
  // Typed by the user; declared before the sums that observe them.
  TMonetario RendimentoCompensavel;
  TMonetario ImpostoCompensavel;
  TMonetarioTotal RendimentoRestante;
  TMonetarioTotal ImpostoRestante;

private:
  bool alterado_ = false;
};

} // namespace vesk
