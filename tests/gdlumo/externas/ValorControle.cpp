/*
 * Computes the CRC-32 a byte at a time from a 256-entry table that is built on the first call and
 * reused.
 */
#include "ValorControle.h"

#include <array>

namespace lumonet_substituto {
namespace {

std::array<std::uint32_t, 256> tabela() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

} // namespace

std::uint32_t ValorControle(const unsigned char* dados, std::size_t tamanho, std::uint32_t semente) {
  static const std::array<std::uint32_t, 256> t = tabela();
  // Undoes the final inversion of the earlier value, so chained parts match one pass.
  std::uint32_t c = ~semente;
  for (std::size_t i = 0; i < tamanho; ++i) c = t[(c ^ dados[i]) & 0xFFu] ^ (c >> 8);
  return ~c;
}

} // namespace lumonet_substituto
