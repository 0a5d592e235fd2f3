/*
 * Compares an amount in cents with a threshold taken from the month: both texts go through
 * leCentavos, and either comparison is true only when both could be read.
 */
#include "gdlumo/data/ugSalarioMinimo.h"

#include "gdlumo/data/ugTextos.h"

#include <cstdint>
#include <optional>

namespace gdlumo {
namespace {

// Digit texts of any length; values beyond 18 digits saturate (they are far
// above every threshold anyway).
std::optional<std::int64_t> leCentavos(std::string_view texto) {
  std::string s = Apara(texto);
  if (!EhSoDigitos(s)) return std::nullopt;
  // Leading zeros go before the length is tested, so padding cannot saturate a value; "000"
  // becomes empty and reads as 0.
  s = RetiraZerosEsquerda(s);
  if (s.size() > 18) return INT64_MAX;
  std::int64_t v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

std::optional<std::int64_t> salarioMinimo(std::string_view mes) {
  auto m = leCentavos(mes);
  if (!m) return std::nullopt;
  return *m <= 1 ? 41500 : 46500;
}

} // namespace

bool AbaixoSalarioMinimo(std::string_view valorCentavos, std::string_view mes) {
  auto v = leCentavos(valorCentavos);
  auto minimo = salarioMinimo(mes);
  return v && minimo && *v < *minimo;
}

bool AcimaLimiteSalario(std::string_view valorCentavos, std::string_view mes) {
  auto v = leCentavos(valorCentavos);
  auto minimo = salarioMinimo(mes);
  // For January the limit is 150 * 41500 = 6225000 cents, itself included.
  return v && minimo && *v >= 150 * *minimo;
}

} // namespace gdlumo
