// The integrity hash: a sound digest, independent of the slot it is stored
// in, and harmless to the file it reads.
#include "gdlumo/lumoval/LumoVal.h"
#include "gdlumo/lumoval/Sha256.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

std::string hex(const std::array<std::uint8_t, 32>& d) {
  static const char k[] = "0123456789abcdef";
  std::string r;
  for (auto b : d) {
    r += k[b >> 4];
    r += k[b & 15];
  }
  return r;
}

std::string sha(const std::string& texto, size_t pedaco) {
  gdlumo::Sha256 s;
  for (size_t i = 0; i < texto.size(); i += pedaco) s.add(texto.data() + i, std::min(pedaco, texto.size() - i));
  return hex(s.finish());
}

std::string hashDe(const std::string& caminho) {
  char entrada[gdlumo::kTamanhoCaminhoHash] = {};
  std::memcpy(entrada, caminho.data(), std::min(caminho.size(), sizeof entrada));
  char saida[gdlumo::kTamanhoSaidaHash];
  std::memset(saida, 'x', sizeof saida);
  hashFileGenerate(entrada, saida);
  return std::string(saida, strnlen(saida, sizeof saida));
}

// A file shaped like a declaration: records of 550 characters and CR LF,
// the last one ending in the 32-byte slot.
std::string declaracao(int linhas, const std::string& slot) {
  std::string texto;
  for (int i = 0; i < linhas; ++i) {
    std::string linha(550, static_cast<char>('A' + i % 26));
    if (i == linhas - 1) linha.replace(518, 32, slot);
    texto += linha + "\r\n";
  }
  return texto;
}

TEST(Sha256, StandardVectorsWhateverThePieces) {
  const std::string milhao(1000000, 'a');
  struct Caso {
    std::string entrada;
    const char* resumo;
  } casos[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {milhao, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : casos)
    for (size_t pedaco : {size_t(1), size_t(63), size_t(64), size_t(65), size_t(4096)})
      EXPECT_EQ(sha(c.entrada, pedaco), c.resumo)
          << c.entrada.size() << " bytes in pieces of " << pedaco;
}

TEST(LumoVal, HashDoesNotDependOnTheSlotAndLeavesTheFileAlone) {
  TempDir tmp;
  const auto arquivo = tmp / "Lumo2009_1234567800019500 01G.dec";
  const std::string emBranco = declaracao(5, std::string(32, ' '));
  writeFile(arquivo, emBranco);
  const std::string h = hashDe(arquivo.string());
  ASSERT_EQ(h.size(), 32u);
  EXPECT_EQ(h.find_first_not_of("0123456789ABCDEF"), std::string::npos) << h;
  EXPECT_EQ(readFile(arquivo), emBranco);

  // The slot filled with the hash (as the writer leaves it) gives the same value.
  writeFile(arquivo, declaracao(5, h));
  EXPECT_EQ(hashDe(arquivo.string()), h);

  // Any byte outside the slot counts, the line ends included.
  for (size_t posicao : {size_t(0), size_t(551), size_t(1200), emBranco.size() - 35, emBranco.size() - 2,
                         emBranco.size() - 1}) {
    std::string alterado = emBranco;
    alterado[posicao] = alterado[posicao] == 'Z' ? 'Y' : 'Z';
    writeFile(arquivo, alterado);
    EXPECT_NE(hashDe(arquivo.string()), h) << "byte " << posicao;
  }
  // And so does the length.
  writeFile(arquivo, declaracao(6, std::string(32, ' ')));
  EXPECT_NE(hashDe(arquivo.string()), h);
}

TEST(LumoVal, UnreadableFileOrPathWithoutEndGivesNoHash) {
  TempDir tmp;
  EXPECT_EQ(hashDe((tmp / "faltando.dec").string()), "");
  EXPECT_EQ(hashDe(tmp.path().string()), ""); // a folder

  const auto curto = tmp / "curto.dec";
  writeFile(curto, "abc");
  EXPECT_EQ(hashDe(curto.string()).size(), 32u);

  // A path that fills the whole buffer without its terminating zero is refused.
  char entrada[gdlumo::kTamanhoCaminhoHash];
  std::memset(entrada, 'a', sizeof entrada);
  char saida[gdlumo::kTamanhoSaidaHash] = "previous";
  hashFileGenerate(entrada, saida);
  EXPECT_STREQ(saida, "");
}

} // namespace
