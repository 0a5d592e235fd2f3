#pragma once
// The check value the tests' transmission program and check-value library
// compute: the CRC-32 (the common reflected polynomial) of the bytes,
// continuing from `semente` as the usual incremental form does (0 starts a
// fresh value).
#include <cstddef>
#include <cstdint>

namespace lumonet_substituto {

std::uint32_t ValorControle(const unsigned char* dados, std::size_t tamanho, std::uint32_t semente = 0);

} // namespace lumonet_substituto
