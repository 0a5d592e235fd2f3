/*
 * Loads and saves a whole income proof by handing it to the collections that match its form,
 * individual or legal entity. Loading first rebuilds the proof from the items and then lays the
 * stored values over it. Saving and the switch between interactive and bulk mode are passed on to
 * the same three collections.
 */
#include "vesk2010/model/comprovantes/ColecaoComprovante.h"

#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"

namespace vesk {

TColecaoComprovante::TColecaoComprovante(TVesk& vesk)
    : vesk_(vesk), pf_(std::make_unique<TColecaoComprovantePF>(vesk)),
      compensavel_(std::make_unique<TColecaoCompensavel>(vesk)), pj_(std::make_unique<TColecaoComprovantePJ>(vesk)) {}

TColecaoComprovante::~TColecaoComprovante() = default;

bool TColecaoComprovante::Carrega(TComprovante& comprovante) {
  // The declarant's own item collection reads the items of every source.
  vesk_.Colecoes().Obtem<TColecaoVeskItem>(vesk_, static_cast<TVeskAnexo&>(vesk_)).CarregaItensComprovante(comprovante);
  // The items must be in by now: stored descriptions and compensable values are matched to the
  // lines the items built.
  if (auto* pf = dynamic_cast<TComprovantePF*>(&comprovante)) {
    pf_->Carrega(*pf);
    compensavel_->Carrega(*pf);
  } else if (auto* pj = dynamic_cast<TComprovantePJ*>(&comprovante)) {
    pj_->Carrega(*pj);
  }
  return true;
}

void TColecaoComprovante::DefineInterativo(bool flag) {
  pf_->DefineInterativo(flag);
  compensavel_->DefineInterativo(flag);
  pj_->DefineInterativo(flag);
  // The three share one transaction.
  if (flag) pf_->ConfirmaMantendo();
}

std::int32_t TColecaoComprovante::Grava(TComprovante& comprovante) {
  if (auto* pf = dynamic_cast<TComprovantePF*>(&comprovante)) {
    std::int32_t resultado = 2;
    // An unmodified proof skips this save and keeps the default 2. The compensable lines are
    // offered either way, and their outcome does not reach the answer.
    if (pf->Alterado() || pf->InformacoesComplementares.Alterado()) resultado = pf_->Grava(*pf);
    compensavel_->Grava(*pf);
    return resultado;
  }
  if (auto* pj = dynamic_cast<TComprovantePJ*>(&comprovante)) pj_->Grava(*pj);
  return 2;
}

TColecaoComprovante& ObtemComprovantes(TVesk& vesk) { return vesk.Colecoes().Obtem<TColecaoComprovante>(vesk); }

} // namespace vesk
