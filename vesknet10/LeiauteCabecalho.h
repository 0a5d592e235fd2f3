#pragma once
// Places in the 376-byte header record of a delivery file (current years),
// counted from 0. Older layouts have records of their own sizes.

#include <cstddef>

namespace vesknet::registroCabecalho {

constexpr std::size_t Tamanho = 376;           // the whole record
constexpr std::size_t Estado = 99;             // two state bytes (99, 100), kept out of the text and its CRC
constexpr std::size_t CrcDeclaracao = 101;     // CRC-32 of the text, ten digits
constexpr std::size_t TamanhoCrc = 10;
constexpr std::size_t IndicadorVolumes = 123;  // '1' when the file spans volumes
constexpr std::size_t Volumes = 357;           // number of volumes, four digits
constexpr std::size_t TamanhoVolumes = 4;
constexpr std::size_t CrcCabecalho = 364;      // CRC-32 of the file name and the record up to here
constexpr std::size_t PrimeiroBloco = 4096;    // the record lies within the text's first block

} // namespace vesknet::registroCabecalho
