/*
 * Holds a source's key, identity and totals, and creates the totals and the code lookup on demand,
 * so references to them last only until they are dropped.
 */
#include "vesk2010/model/declaracao/VeskAnexo.h"

#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/Resumo.h"

namespace vesk {

TVeskAnexo::TVeskAnexo() : TVeskAnexo(std::make_unique<TContribuinte>()) {}

TVeskAnexo::TVeskAnexo(std::unique_ptr<TContribuinte> contribuinte)
    : contribuinte_(std::move(contribuinte)), resumo_(std::make_unique<TResumo>(this)) {}

TVeskAnexo::~TVeskAnexo() { colecoesProprias_.Libera(); }

void TVeskAnexo::Limpa() {
  // Must come first: an item collection in bulk mode stores the totals through ObtemResumo while
  // being destroyed, and would otherwise store a newly made one.
  LiberaItens();
  resumo_.reset();
  contribuinte_->Limpa();
  fonteDk_.clear();
}

void TVeskAnexo::LiberaItens() { colecoesProprias_.Libera(); }

void TVeskAnexo::CopiaPara(TVeskAnexo& destino) const {
  destino.fonteDk_ = fonteDk_;
  contribuinte_->CopiaPara(*destino.contribuinte_);
  // Without totals here, the destination keeps its own.
  if (resumo_) resumo_->CopiaPara(destino.ObtemResumo());
}

TResumo& TVeskAnexo::ObtemResumo() {
  if (!resumo_) resumo_ = std::make_unique<TResumo>(this);
  return *resumo_;
}

TColecaoCodigoRetencao& TVeskAnexo::ObtemCodigosRetencao() {
  if (!codigosRetencao_) codigosRetencao_ = std::make_unique<TColecaoCodigoRetencao>(this);
  return *codigosRetencao_;
}

// An item collection keeps the lookup's address from its construction, so free the items first.
void TVeskAnexo::LiberaCodigosRetencao() { codigosRetencao_.reset(); }

} // namespace vesk
