/*
 * Formats an amount with integer arithmetic alone, so no binary fraction can disturb the rounding.
 */
#include "vesk2010/layout/entrega/ValorRecibo.h"

namespace vesk {

std::string ValorRecibo(std::int64_t valor) {
  const bool negativo = valor < 0;
  // Magnitude in unsigned arithmetic, so the most negative value has one.
  const std::uint64_t magnitude = negativo ? 0 - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
  // Halves round away from zero: 12345678 leaves 78, so 123456 cents become 123457 and the text is
  // 1234,57.
  const std::uint64_t centavos = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
  std::string texto = std::to_string(centavos / 100);
  const unsigned resto = static_cast<unsigned>(centavos % 100);
  if (resto != 0) {
    texto += ',';
    texto += static_cast<char>('0' + resto / 10);
    if (resto % 10 != 0) texto += static_cast<char>('0' + resto % 10);
  }
  // The sign is decided after rounding: -49 becomes 0, not -0.
  if (negativo && centavos != 0) texto.insert(0, 1, '-');
  return texto;
}

} // namespace vesk
