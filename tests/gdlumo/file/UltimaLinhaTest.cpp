// The trailer read from the file's end: line breaks of each kind, a final
// line break or none, a last line longer than the read block, and the
// trailer's record count.
#include "gdlumo/file/UltimaLinha.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using gdlumo::TotalRegistrosTrailer;
using gdlumo::UltimaLinha;

TEST(UltimaLinha, LastLineWhateverTheLineBreaks) {
  testsupport::TempDir pasta;
  const std::string longa(10000, 'x');
  const struct {
    std::string conteudo, ultima;
  } casos[] = {
      {"a\r\nb\r\nfim\r\n", "fim"}, {"a\nfim", "fim"},     {"a\rfim\r\r\n", "fim"},
      {"so", "so"},                 {"", ""},              {"\r\n\r\n", ""},
      {"a\r\n" + longa + "\r\n", longa},
  };
  for (const auto& c : casos) {
    const fs::path arquivo = pasta.path() / "f.txt";
    std::ofstream(arquivo, std::ios::binary) << c.conteudo;
    const auto lida = UltimaLinha(arquivo);
    ASSERT_TRUE(lida.has_value());
    EXPECT_EQ(*lida, c.ultima) << c.conteudo.substr(0, 20);
  }
  EXPECT_FALSE(UltimaLinha(pasta.path() / "nenhum.txt").has_value());
}

TEST(UltimaLinha, TrailerCountInColumns30To35) {
  const std::string antes(29, '9');
  EXPECT_EQ(TotalRegistrosTrailer(antes + "050000" + "X"), 50000);
  EXPECT_EQ(TotalRegistrosTrailer(antes + "000001" + "0000"), 1);
  EXPECT_FALSE(TotalRegistrosTrailer(antes + "050000").has_value()); // only 35 characters
  EXPECT_FALSE(TotalRegistrosTrailer(antes + "05 000" + "X").has_value());
  EXPECT_FALSE(TotalRegistrosTrailer("").has_value());
}
