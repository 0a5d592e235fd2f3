/*
 * Keeps a lazily computed sum over amounts owned elsewhere. Joining registers the total as an
 * observer of the member, so each later change there marks the sum stale and travels on to the
 * total's observers; the next read recomputes it.
 */
#include "vesk2010/model/valores/MonetarioTotal.h"

namespace vesk {

TMonetarioTotal::~TMonetarioTotal() {
  // Empties the observer list, so the base destructor's own call finds nobody left to tell.
  NotificaLiberacao();
  for (TMonetario* parcela : parcelas_) parcela->RemoveObservador(this);
}

void TMonetarioTotal::AtribuiTexto(std::string_view texto) {
  // Parsed only for its error: an empty text must not clear the members.
  std::string filtrado(texto);
  FiltraTexto(filtrado);
  std::int64_t valor = 0;
  if (filtrado.empty()) return;
  if (!Converte(filtrado, valor)) throw EMonetarioInvalido(TErro::Create(188, filtrado));
  ValidaMaximo(valor);
}

std::int64_t TMonetarioTotal::ValorBruto() const {
  if (!valido_) Recalcula();
  return soma_;
}

void TMonetarioTotal::Recalcula() const {
  std::int64_t soma = 0;
  for (std::size_t i = 0; i < parcelas_.size(); ++i) {
    const std::int64_t v = parcelas_[i]->Valor();
    // The index decides the sign. Valor counts a negative member as 0, yet the sum itself may go
    // below zero.
    soma += static_cast<int>(i) < quantidadeSomadas_ ? v : -v;
  }
  soma_ = soma;
  valido_ = true;
}

void TMonetarioTotal::Limpa() {
  for (TMonetario* parcela : parcelas_) parcela->RemoveObservador(this);
  parcelas_.clear();
  quantidadeSomadas_ = 0;
  valido_ = false;
  soma_ = 0;
  TMonetario::Limpa();
}

void TMonetarioTotal::AdicionaParcela(TMonetario& parcela) {
  // Keeps added members ahead of deducted ones: with A, B added and C deducted, D goes in before
  // C.
  parcelas_.insert(parcelas_.begin() + quantidadeSomadas_, &parcela);
  parcela.AdicionaObservador(this);
  ++quantidadeSomadas_;
  Invalida();
  NotificaAlteracao();
}

void TMonetarioTotal::DeduzParcela(TMonetario& parcela) {
  parcelas_.push_back(&parcela);
  parcela.AdicionaObservador(this);
  Invalida();
  NotificaAlteracao();
}

void TMonetarioTotal::Atualiza(IObservavel*) {
  Invalida();
  NotificaAlteracao();
}

void TMonetarioTotal::LiberaObservavel(IObservavel* valor) {
  // Runs backwards so erasing skips no entry, and removes an amount that joined more than once
  // completely.
  for (std::size_t i = parcelas_.size(); i-- > 0;) {
    if (static_cast<IObservavel*>(parcelas_[i]) != valor) continue;
    parcelas_.erase(parcelas_.begin() + static_cast<std::ptrdiff_t>(i));
    if (static_cast<int>(i) < quantidadeSomadas_) --quantidadeSomadas_;
  }
  Invalida();
}

} // namespace vesk
