#include "vesk2010/model/anexos/RecalculoResumo.h"

#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/ColecaoResumo.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

namespace {

// Adds every item of the source (of the work copy) to its totals and to the
// declaration's; false when the run was stopped or the database failed.
bool SomaItens(TVesk& copia, TVeskAnexo& fonte, bool judicial, TResumo& daFonte, TResumo& total,
               const TRecalculoResumo::TPasso& passo) {
  TColecaoVeskItem& itens = ObtemItens(copia, fonte);
  // By pages of keys: the order does not matter to a sum, and a sorted list
  // would keep the window waiting for the whole sort before the first item.
  itens.DefineModoLista(0);
  auto item = TVeskItem::Create(copia, fonte);
  auto vazio = TVeskItem::Create(copia, fonte);
  item->ItemJudicial = vazio->ItemJudicial = judicial ? 1 : 0;
  itens.CarregaPrimeiro(*item);
  while (!itens.NoFim()) {
    if (!passo()) return false;
    daFonte.AtualizaTotais(*vazio, *item);
    total.AtualizaTotais(*vazio, *item);
    itens.CarregaProximo(*item);
  }
  return !TColecao::BancoDeclaracaoInutilizavel();
}

} // namespace

TRecalculoResumo::TRecalculoResumo(TVesk& vesk)
    : vesk_(vesk), errosCopia_(std::make_unique<TErros>()), copia_(std::make_unique<TVesk>()) {
  copia_->DefineErros(errosCopia_.get());
  vesk.CopiaPara(*copia_);
  copia_->Arquivo = vesk.Arquivo;
}

// The copy goes first: its collections use its error list.
TRecalculoResumo::~TRecalculoResumo() { copia_.reset(); }

int TRecalculoResumo::TotalItens() { return ObtemItens(*copia_).ObtemTotalItens(); }

bool TRecalculoResumo::Executa(const TPasso& passo) {
  TResumo total(&vesk_);
  total.Zera();
  TResumo proprio(&vesk_);
  proprio.Zera();
  if (!SomaItens(*copia_, *copia_, false, proprio, total, passo)) return false;
  // The declarant's own source is complete: its totals are now the open
  // declaration's, up to date and stored.
  TResumo& doDeclarante = vesk_.ObtemResumo();
  proprio.CopiaPara(doDeclarante);
  doDeclarante.OK = 1;
  vesk_.ObtemResumos().Grava(doDeclarante);

  if (vesk_.AdministradorFundos || vesk_.DepositarioJudicial) {
    for (std::int16_t tipo : {std::int16_t{0}, std::int16_t{1}}) {
      TColecaoAnexo& anexos = ObtemAnexos(*copia_);
      anexos.AbrePorTipo(tipo);
      TAnexoFC anexo(*copia_, tipo);
      anexos.CarregaPrimeiro(anexo);
      while (!anexos.NoFim()) {
        TResumo& daFonte = anexo.ObtemResumo();
        daFonte.Zera();
        const bool completo = SomaItens(*copia_, anexo, tipo == 1, daFonte, total, passo);
        anexo.LiberaItens();
        if (!completo) return false;
        daFonte.OK = 1;
        vesk_.ObtemResumos().Grava(daFonte);
        anexo.Limpa();
        anexos.CarregaProximoChave(anexo);
      }
    }
    LiberaAnexos(*copia_);
  }
  if (TColecao::BancoDeclaracaoInutilizavel()) return false;
  total.OK = 1;
  total.CopiaPara(vesk_.ObtemResumoTotal());
  return true;
}

} // namespace vesk
