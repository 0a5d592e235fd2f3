/*
 * Resets one generation's shared state and gathers its fund roots.
 */
#include "vesk2010/layout/linha/EstadoGeracao.h"

#include <utility>

namespace vesk {

void TEstadoGeracao::Inicia() {
  ContadorLinhas = 0;
  Totais.Zera();
  Acumuladores.Zera();
  TotalControle = 0;
  QuantidadeBeneficiarios = 0;
  raizesFundos_.clear();
}

void TEstadoGeracao::AdicionaRaizFundo(std::string_view ni) {
  // The length is tested before appending, so the last root accepted takes 112 characters to 120.
  if (raizesFundos_.size() < 120) raizesFundos_.append(ni.substr(0, 8));
}

std::string TEstadoGeracao::TomaRaizesFundos() { return std::exchange(raizesFundos_, {}); }

} // namespace vesk
