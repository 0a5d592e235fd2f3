#pragma once
// A progress bar of a wizard page as the delivery-file driver moves it.

#include "vesk2010/layout/linha/Medidor.h"

namespace vesk {

class TGauge;

class TMedidorGauge : public TMedidor {
public:
  explicit TMedidorGauge(TGauge* gauge) : gauge_(gauge) {}
  void DefineMinimo(std::int64_t valor) override;
  void DefineMaximo(std::int64_t valor) override;
  void DefinePosicao(std::int64_t valor) override;
  std::int64_t Posicao() const override;
  std::int64_t Maximo() const override;

private:
  TGauge* gauge_;
};

} // namespace vesk
