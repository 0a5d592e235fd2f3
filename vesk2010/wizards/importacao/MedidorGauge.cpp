/*
 * Forwards a long run's progress to a borrowed gauge, keeping minimum at or below maximum and the
 * position between them.
 */
#include "vesk2010/wizards/importacao/MedidorGauge.h"

#include "platform/windows/EventPump.h"
#include "vesk2010/ui/Gauge.h"

#include <algorithm>

namespace vesk {

void TMedidorGauge::DefineMinimo(std::int64_t valor) { gauge_.SetMinValue(std::min(valor, gauge_.MaxValue())); }

void TMedidorGauge::DefineMaximo(std::int64_t valor) {
  // Going back first means a maximum lowered from 100 to 50 can't strand a position of 80.
  gauge_.SetProgress(gauge_.MinValue());
  gauge_.SetMaxValue(std::max(valor, gauge_.MinValue()));
}

void TMedidorGauge::DefinePosicao(std::int64_t valor) {
  gauge_.SetProgress(std::clamp(valor, gauge_.MinValue(), gauge_.MaxValue()));
  platform::pumpEvents();
}

std::int64_t TMedidorGauge::Posicao() const { return gauge_.Progress(); }
std::int64_t TMedidorGauge::Maximo() const { return gauge_.MaxValue(); }

} // namespace vesk
