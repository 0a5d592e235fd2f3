// Expansion of the blocks of older archives, from hand-made blocks.
#include "gdlumo/backup/LZRW1KH.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The buffer holds exactly capacidade bytes, so a small capacity tests the output limit. A refused
// block comes back as nullopt, which keeps it apart from a block that expands to an empty string.
std::optional<std::string> expande(const Bytes& bloco, std::size_t capacidade = gdlumo::kLZRW1KHBlocoMaximo) {
  std::vector<unsigned char> saida(capacidade);
  const auto n = gdlumo::DecompressBlock(bloco.data(), bloco.size(), saida.data(), saida.size());
  if (!n) return std::nullopt;
  return std::string(saida.begin(), saida.begin() + static_cast<long>(*n));
}

struct Caso {
  const char* nome;
  Bytes bloco;
  std::string esperado;
};

// The control word follows the 0x40 byte, high byte first, and its bits are used from the top:
// 0x1000 marks the fourth item, after three literals. In a match, 0x00 0x33 gives offset 3 in the
// upper twelve bits and 3 + 3 = 6 bytes of length. Offset 0 means a run instead, with a length in
// twelve bits plus 16 and then the byte to repeat.
TEST(LZRW1KH, ExpandsHandMadeBlocks) {
  const std::vector<Caso> casos = {
      {"stored block", {0x80, 'a', 'b', 'c'}, "abc"},
      {"stored block of one byte is empty", {0x80}, ""},
      {"literals only", {0x40, 0x00, 0x00, 'x', 'y'}, "xy"},
      // Three literals, then offset 3 with length 3 + 3.
      {"match", {0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x33}, "abcabcabc"},
      // Offset 1 repeats the byte just written.
      {"overlapping match", {0x40, 0x40, 0x00, 'q', 0x00, 0x1F}, std::string(19, 'q')},
      {"shortest run", {0x40, 0x80, 0x00, 0x00, 0x00, 0x00, 'z'}, std::string(16, 'z')},
      {"long run", {0x40, 0x80, 0x00, 0x00, 0x01, 0x04, '-'}, std::string(256 + 4 + 16, '-')},
      // Sixteen literals use up the first control word; the second marks a run.
      {"second control word",
       {0x40, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0x80, 0x00,
        0x00, 0x00, 0x00, '!'},
       "abcdefghijklmnop" + std::string(16, '!')},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto resultado = expande(c.bloco);
    // Must end the test here, since the next line dereferences the optional.
    ASSERT_TRUE(resultado.has_value());
    EXPECT_EQ(*resultado, c.esperado);
  }
}

// The offset cases sit one step outside the limit: 0x00 0x43 asks for offset 4 when only three
// bytes are written, and 0x00 0x10 asks for offset 1 when there are none. An empty block is
// refused, while a lone 0x80 is a valid empty one.
TEST(LZRW1KH, RefusesDamagedBlocks) {
  const std::vector<std::pair<const char*, Bytes>> casos = {
      {"empty block", {}},
      {"no control word", {0x40, 0x00}},
      {"match before the start of the output", {0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x43}},
      {"match at the very start", {0x40, 0x80, 0x00, 0x00, 0x10}},
      {"match cut short", {0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00}},
      {"run cut short", {0x40, 0x80, 0x00, 0x00, 0x00, 0x00}},
      {"control word cut short",
       {0x40, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0x80}},
      {"control word with no item after it",
       {0x40, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0x00, 0x00}},
  };
  for (const auto& [nome, bloco] : casos) {
    SCOPED_TRACE(nome);
    EXPECT_FALSE(expande(bloco).has_value());
  }
}

TEST(LZRW1KH, NeverWritesPastTheOutputBuffer) {
  // A run of 15 x 256 + 255 + 16 bytes into a buffer one byte short.
  const Bytes run = {0x40, 0x80, 0x00, 0x00, 0x0F, 0xFF, 'r'};
  // 3840 + 255 + 16 = 4111, so the run fills the buffer exactly and is accepted; with one byte
  // less it is refused.
  EXPECT_EQ(expande(run, 4111)->size(), 4111u);
  EXPECT_FALSE(expande(run, 4110).has_value());
  EXPECT_FALSE(expande({0x80, 'a', 'b', 'c'}, 2).has_value());
  // One literal and a match of 15 + 3 bytes need 19, so the match would cross the end of a 10-byte
  // buffer.
  EXPECT_FALSE(expande({0x40, 0x40, 0x00, 'q', 0x00, 0x1F}, 10).has_value());
}

} // namespace
