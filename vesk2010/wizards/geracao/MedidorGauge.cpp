#include "vesk2010/wizards/geracao/MedidorGauge.h"

#include "vesk2010/ui/Gauge.h"

namespace vesk {

// The driver may set a bound before the other; the bar never sees them crossed.
void TMedidorGauge::DefineMinimo(std::int64_t valor) {
  if (valor > gauge_->MaxValue()) gauge_->SetMaxValue(valor);
  gauge_->SetMinValue(valor);
}

void TMedidorGauge::DefineMaximo(std::int64_t valor) {
  if (valor < gauge_->MinValue()) gauge_->SetMinValue(valor);
  gauge_->SetMaxValue(valor);
}

void TMedidorGauge::DefinePosicao(std::int64_t valor) {
  gauge_->SetProgress(valor);  // the bar keeps it within its bounds
}

std::int64_t TMedidorGauge::Posicao() const { return gauge_->Progress(); }
std::int64_t TMedidorGauge::Maximo() const { return gauge_->MaxValue(); }

} // namespace vesk
