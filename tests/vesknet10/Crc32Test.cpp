/*
 * Checks the CRC-32 routines against published values and zlib, including the raw register that
 * CalculaCRC32 and crc32Update hand back before the final inversion.
 */
#include "vesknet10/Crc32.h"
#include "vesknet10/Vesknet10.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

TEST(CalculaCRC32, KnownValuesWithoutInversion) {
  struct {
    std::string data;
    std::uint32_t crc;  // published CRC-32 (inverted form)
  } casos[] = {
      {"123456789", 0xCBF43926u},
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"abc", 0x352441C2u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const auto& c : casos) {
    std::uint32_t len = static_cast<std::uint32_t>(c.data.size());
    std::uint32_t start = 0xFFFFFFFFu;
    std::uint32_t r = CalculaCRC32(reinterpret_cast<const std::uint8_t*>(c.data.data()), &len, &start);
    // The result is the register itself, so ~r gives the published value; for the empty text
    // 0xFFFFFFFF comes back and inverts to 0.
    EXPECT_EQ(~r, c.crc) << c.data;
    // Length and start are passed by pointer, yet must keep their values.
    EXPECT_EQ(len, c.data.size());
    EXPECT_EQ(start, 0xFFFFFFFFu);
  }
  std::uint32_t len = 9, start = 0xFFFFFFFFu;
  // 0x340BC6D9 is the bitwise complement of 0xCBF43926.
  EXPECT_EQ(CalculaCRC32(reinterpret_cast<const std::uint8_t*>("123456789"), &len, &start), 0x340BC6D9u);
  // With length zero the start value comes back unchanged.
  len = 0;
  start = 0x12345678u;
  EXPECT_EQ(CalculaCRC32(reinterpret_cast<const std::uint8_t*>("x"), &len, &start), 0x12345678u);
}

// Line by line (as the program feeds it) equals all at once, and both equal
// zlib's CRC-32 at every length and alignment.
TEST(CalculaCRC32, PiecesAndAlignmentsAgreeWithZlib) {
  // A fixed seed gives the same bytes on every run.
  std::mt19937 rng(5);
  std::string data(5000, '\0');
  for (auto& c : data) c = static_cast<char>(rng());
  for (std::size_t off : {0u, 1u, 3u, 7u})
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 63u, 64u, 65u, 100u, 127u, 128u, 4093u}) {
      const auto* p = reinterpret_cast<const unsigned char*>(data.data() + off);
      std::uint32_t expected = static_cast<std::uint32_t>(crc32(0, p, static_cast<uInt>(n)));
      EXPECT_EQ(vesknet::crc32Of(std::string_view(data.data() + off, n)), expected) << off << "/" << n;
      std::uint32_t run = 0xFFFFFFFFu;
      // The raw register carries over between pieces: 100 bytes go as 37, 37 and 26, inverted only
      // once at the end.
      for (std::size_t k = 0; k < n; k += 37) run = vesknet::crc32Update(run, p + k, std::min<std::size_t>(37, n - k));
      EXPECT_EQ(~run, expected);
    }
}
