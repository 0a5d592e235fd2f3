#pragma once
// A progress bar of a wizard page as the gauge the layout's long runs move.

#include "vesk2010/layout/linha/Medidor.h"

namespace vesk {

class TGauge;

class TMedidorGauge : public TMedidor {
public:
  explicit TMedidorGauge(TGauge& gauge) : gauge_(gauge) {}
  void DefineMinimo(std::int64_t valor) override;
  void DefineMaximo(std::int64_t valor) override;
  // Moves the bar and lets the windows run (throttled), so that Cancelar
  // can be pressed while the run goes on.
  void DefinePosicao(std::int64_t valor) override;
  std::int64_t Posicao() const override;
  std::int64_t Maximo() const override;

private:
  TGauge& gauge_;
};

} // namespace vesk
