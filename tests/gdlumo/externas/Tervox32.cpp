// The receipt's check-value library: the check value of `tamanho` bytes of
// `texto`, continuing from *semente. Exported plainly as Crc32; the loader
// finds it under the decorated name the program asks for.
#include "ValorControle.h"

#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::uint32_t Crc32(const char* texto, std::int32_t tamanho,
                                                                      std::uint32_t* semente) {
  if (!texto || tamanho <= 0) return semente ? *semente : 0;
  return lumonet_substituto::ValorControle(reinterpret_cast<const unsigned char*>(texto),
                                           static_cast<std::size_t>(tamanho), semente ? *semente : 0);
}
