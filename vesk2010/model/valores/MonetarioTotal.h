#pragma once
// A read-only sum that observes its member amounts: the added ones first,
// then the deducted ones. A change of a member only invalidates the sum and is
// passed on to the total's own observers; the sum is computed when read.

#include "vesk2010/model/valores/Monetario.h"

#include <vector>

namespace vesk {

class TMonetarioTotal : public TMonetario, public IObservador {
public:
  TMonetarioTotal() = default;
  // Tells its own observers, then leaves its members (which it does not own).
  ~TMonetarioTotal() override;

  // A total is read-only: text only checks the maximum, values are ignored.
  void AtribuiTexto(std::string_view texto) override;
  void AtribuiValor(std::int64_t) override {}
  std::int64_t ValorBruto() const override;
  // Leaves every member and stores 0.
  void Limpa() override;

  // Inserted after the other added members.
  void AdicionaParcela(TMonetario& parcela);
  void DeduzParcela(TMonetario& parcela);
  void Recalcula() const;
  // Room for members known in advance (a monthly series has twelve).
  void ReservaParcelas(std::size_t quantidade) { parcelas_.reserve(quantidade); }
  std::size_t QuantidadeParcelas() const { return parcelas_.size(); }
  int QuantidadeSomadas() const { return quantidadeSomadas_; }

  void Atualiza(IObservavel* valor) override;
  void LiberaObservavel(IObservavel* valor) override;

private:
  void Invalida() { valido_ = false; }
  std::vector<TMonetario*> parcelas_;  // not owned
  int quantidadeSomadas_ = 0;
  mutable std::int64_t soma_ = 0;
  mutable bool valido_ = false;
};

} // namespace vesk
