/*
 * Expands one block, either a plain copy or a series of items steered by 16-bit control words.
 * Their bits are used from the highest down: 0 is a literal byte, 1 a match or a run. Lengths are
 * checked before each read and write, but output may already hold part of the data when nullopt
 * comes back.
 */
#include "gdlumo/backup/LZRW1KH.h"

#include <cstring>

namespace gdlumo {

std::optional<std::size_t> DecompressBlock(const std::uint8_t* block, std::size_t size, std::uint8_t* output,
                                           std::size_t capacity) {
  if (size == 0 || size >= 65'536) return std::nullopt;
  if (block[0] == 0x80) {
    const std::size_t n = size - 1;
    if (n > capacity) return std::nullopt;
    if (n > 0) std::memcpy(output, block + 1, n);
    return n;
  }
  if (size < 3) return std::nullopt;
  std::uint16_t controle = static_cast<std::uint16_t>((block[1] << 8) | block[2]);
  int bits = 16;
  std::size_t entrada = 3;
  std::size_t saida = 0;
  while (entrada < size) {
    if (bits == 0) {
      if (entrada + 2 > size) return std::nullopt;
      controle = static_cast<std::uint16_t>((block[entrada] << 8) | block[entrada + 1]);
      entrada += 2;
      bits = 16;
    }
    if ((controle & 0x8000) == 0) {
      if (entrada >= size || saida >= capacity) return std::nullopt;
      output[saida++] = block[entrada++];
    } else {
      if (entrada + 2 > size) return std::nullopt;
      const std::size_t b0 = block[entrada];
      const std::size_t b1 = block[entrada + 1];
      const std::size_t deslocamento = (b0 << 4) | (b1 >> 4);
      if (deslocamento == 0) {
        if (entrada + 4 > size) return std::nullopt;
        // Offset 0 marks a run of 16 to 4111 equal bytes: b1 = 1 followed by 2 gives 256 + 2 + 16
        // = 274.
        const std::size_t repeticoes = (b1 << 8) + block[entrada + 2] + 16;
        if (repeticoes > capacity - saida) return std::nullopt;
        std::memset(output + saida, block[entrada + 3], repeticoes);
        saida += repeticoes;
        entrada += 4;
      } else {
        // Matches are 3 to 18 bytes long. The bytes 0x01 0x25 copy 8 bytes from 18 back.
        const std::size_t comprimento = (b1 & 0x0F) + 3;
        if (deslocamento > saida || comprimento > capacity - saida) return std::nullopt;
        // Byte by byte: an overlapping match repeats what it has just written.
        for (std::size_t i = 0; i < comprimento; ++i, ++saida) output[saida] = output[saida - deslocamento];
        entrada += 2;
      }
    }
    controle = static_cast<std::uint16_t>(controle << 1);
    --bits;
  }
  return saida;
}

} // namespace gdlumo
