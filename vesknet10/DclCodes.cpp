/*
 * Expands packed code lengths into the encode and decode tables of the three prefix codes.
 * makeTables runs build once for each code, then fills the reverse map from match length to
 * symbol; tables() hands out the one shared copy, built on first use.
 */
#include "vesknet10/DclCodes.h"

#include <cstddef>

namespace vesknet::dcl {
namespace {

// Code lengths in symbol order, run-length packed: high nibble = repeat - 1,
// low nibble = code length.
constexpr std::uint8_t kLiteralLengths[] = {
    11, 124, 8,  7,  28, 7,   188, 13,  76,  4,   10, 8,  12, 10, 12, 10, 8,  23, 8,  9,
    7,  6,   7,  8,  7,  6,   55,  8,   23,  24,  12, 11, 7,  9,  11, 12, 6,  7,  22, 5,
    7,  24,  6,  11, 9,  6,   7,   22,  7,   11,  38, 7,  9,  8,  25, 11, 8,  11, 9,  12,
    8,  12,  5,  38, 5,  38,  5,   11,  7,   5,   6,  21, 6,  10, 53, 8,  7,  24, 10, 27,
    44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
constexpr std::uint8_t kLengthLengths[] = {2, 35, 36, 53, 38, 23};
constexpr std::uint8_t kDistanceLengths[] = {2, 20, 53, 230, 247, 151, 248};

template <std::size_t N, std::size_t S>
void build(const std::uint8_t (&packed)[N], Code (&codes)[S], std::uint16_t* decode, unsigned decodeBits) {
  // Unpacks the runs: a byte 0x42 would mean five symbols of length 2. The n < S test keeps a long
  // run inside the array.
  std::uint8_t lengths[S] = {};
  std::size_t n = 0;
  for (std::uint8_t b : packed)
    for (int r = (b >> 4) + 1; r > 0 && n < S; --r) lengths[n++] = b & 15;

  unsigned count[16] = {};
  for (auto l : lengths) ++count[l];
  // Canonical assignment: the first code of length l is (first code of
  // length l-1 + number of codes of length l-1) << 1; symbol order within.
  unsigned next[16] = {};
  unsigned code = 0;
  count[0] = 0;
  for (int l = 1; l < 16; ++l) {
    code = (code + count[l - 1]) << 1;
    next[l] = code;
  }
  for (std::size_t s = 0; s < S; ++s) {
    unsigned l = lengths[s];
    // Taking the code also advances next[l], so symbols of equal length get consecutive codes in
    // symbol order.
    unsigned c = ~next[l]++ & ((1u << l) - 1);  // complemented
    unsigned v = 0;
    for (unsigned k = 0; k < l; ++k) v |= ((c >> (l - 1 - k)) & 1u) << k;  // MSB goes first
    codes[s] = Code{static_cast<std::uint16_t>(v), static_cast<std::uint8_t>(l)};
    // Fills every index whose low l bits are this code, whatever follows them: a 2-bit code in a
    // 7-bit table takes 32 entries.
    for (unsigned x = v; x < (1u << decodeBits); x += 1u << l)
      decode[x] = static_cast<std::uint16_t>(s | (l << 8));
  }
}

Tables makeTables() {
  Tables t{};
  build(kLiteralLengths, t.literal, t.literalDecode, kLiteralBits);
  build(kLengthLengths, t.length, t.lengthDecode, kLengthBits);
  build(kDistanceLengths, t.distance, t.distanceDecode, kDistanceBits);
  // Symbol 8 has base 10 and one extra bit, so lengths 10 and 11 map to it.
  for (unsigned s = 0; s < 16; ++s)
    for (unsigned e = 0; e < (1u << kLengthExtra[s]); ++e) t.lengthSymbol[kLengthBase[s] + e] = static_cast<std::uint8_t>(s);
  return t;
}

} // namespace

const Tables& tables() {
  static const Tables t = makeTables();
  return t;
}

} // namespace vesknet::dcl
