/*
 * Advances a CRC-32 register over a block of bytes by one of two routes that give the same result.
 * crc32Update takes the carry-less multiply route for blocks of 64 bytes or more when the
 * processor has the instructions, and the table route otherwise. The folding route hands its last
 * bytes to the table route, so both work on the same raw register and a stream may be split at any
 * point.
 */
#include "vesknet10/Crc32.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define VESKNET_CLMUL 1
#endif

namespace vesknet {
namespace {

// Slicing-by-16: sixteen tables let the loop fold 16 input bytes per step.
using Tables = std::array<std::array<std::uint32_t, 256>, 16>;

// t[s][n] is the register after byte n followed by s zero bytes, so each table is the one before
// it pushed through one more zero byte.
constexpr Tables makeTables() {
  Tables t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (std::uint32_t n = 0; n < 256; ++n)
    for (int s = 1; s < 16; ++s) t[s][n] = (t[s - 1][n] >> 8) ^ t[0][t[s - 1][n] & 0xFF];
  return t;
}

constexpr Tables kTables = makeTables();

inline std::uint32_t load32(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;  // little-endian host
}

std::uint32_t slicing(std::uint32_t crc, const unsigned char* p, std::size_t length) {
  const auto& t = kTables;
  while (length >= 16) {
    // The register only reaches the next 32 bits of input, so it is mixed into the first word
    // alone.
    std::uint32_t a = load32(p) ^ crc;
    std::uint32_t b = load32(p + 4);
    std::uint32_t c = load32(p + 8);
    std::uint32_t d = load32(p + 12);
    // A byte's table number is the count of bytes after it in the block: 15 for the first, 0 for
    // the last.
    crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
          t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
          t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
          t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
    p += 16;
    length -= 16;
  }
  while (length--) crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc;
}

#ifdef VESKNET_CLMUL
// Carry-less multiply folding: four 128-bit lanes folded 64 bytes at a time,
// then reduced to 32 bits with a Barrett step. The constants are powers of x
// modulo the polynomial, bit-reflected.
#define VESKNET_TARGET __attribute__((target("pclmul,sse4.1")))

VESKNET_TARGET inline __m128i load(const unsigned char* q) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

VESKNET_TARGET inline __m128i fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// Needs at least 64 bytes, since the first four lanes are loaded before any length test. With 200
// bytes, the setup takes 64, the main loop 128, and slicing finishes the last 8.
VESKNET_TARGET std::uint32_t folding(std::uint32_t crc, const unsigned char* p,
                                                                 std::size_t length) {
  const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i poly = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
  const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);

  __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
  p += 64;
  length -= 64;
  while (length >= 64) {
    x1 = fold(x1, k1k2, load(p));
    x2 = fold(x2, k1k2, load(p + 16));
    x3 = fold(x3, k1k2, load(p + 32));
    x4 = fold(x4, k1k2, load(p + 48));
    p += 64;
    length -= 64;
  }
  // Merges the lanes in input order, each fold moving x1 forward by 16 bytes; another order would
  // change the result.
  x1 = fold(x1, k3k4, x2);
  x1 = fold(x1, k3k4, x3);
  x1 = fold(x1, k3k4, x4);
  while (length >= 16) {
    x1 = fold(x1, k3k4, load(p));
    p += 16;
    length -= 16;
  }
  // 128 -> 64 bits
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, k3k4, 0x10), _mm_srli_si128(x1, 8));
  // 64 -> 32 bits
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00), _mm_srli_si128(x1, 4));
  // Barrett reduction
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
  x1 = _mm_xor_si128(x1, t);
  crc = static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
  return slicing(crc, p, length);
}

// Asked at run time because folding is compiled for instructions the rest of the build need not
// have; the static keeps the answer.
bool temClmul() {
  static const bool tem = [] {
    __builtin_cpu_init();  // may run before the runtime's own detection
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  }();
  return tem;
}
#endif

} // namespace

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t length) {
  const auto* p = static_cast<const unsigned char*>(data);
#ifdef VESKNET_CLMUL
  if (length >= 64 && temClmul()) return folding(crc, p, length);
#endif
  return slicing(crc, p, length);
}

} // namespace vesknet
