#pragma once
// The fixed code tables of the imploded stream: lengths, distances and the
// literal code of the coded-literal mode. Codes are prefix codes whose bits
// are complemented and sent most significant first into a stream that packs
// bits from the least significant end; here each code is kept as the value to
// append least significant bit first.

#include <cstdint>

namespace vesknet::dcl {

struct Code {
  std::uint16_t bits = 0;
  std::uint8_t length = 0;
};

// Lengths 2..518 by symbol; 519 (the last symbol with all extra bits set) ends
// the stream.
constexpr std::uint16_t kLengthBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
constexpr std::uint8_t kLengthExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr unsigned kEndLength = 519;
constexpr unsigned kMaxLength = 518;

constexpr unsigned kLiteralBits = 13;   // longest literal code
constexpr unsigned kLengthBits = 7;
constexpr unsigned kDistanceBits = 8;

// Decode entries: symbol in the low 8 bits, code length above.
struct Tables {
  Code literal[256];
  Code length[16];
  Code distance[64];
  std::uint8_t lengthSymbol[kEndLength + 1];  // length -> symbol
  std::uint16_t literalDecode[1u << kLiteralBits];
  std::uint16_t lengthDecode[1u << kLengthBits];
  std::uint16_t distanceDecode[1u << kDistanceBits];
};

const Tables& tables();

} // namespace vesknet::dcl
