// The error files of an import or analysis: their folder, their final names
// and a name read from a text that tries to leave the folder.

#include "TextoTeste.h"

#include "vesk2010/layout/ArquivosErro.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(ArquivosErro, RenamedToTheNameGivenReplacingOlderFilesAndDeclarTxtRemoved) {
  textoteste::PastaPrograma pasta;
  struct Caso {
    const char* nome;
    const char* final;
  } casos[] = {{"11222333", "11222333"}, {"", "ErroNoNi"}, {"../fora", "ErroNoNi"}, {"a\\b", "ErroNoNi"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    testsupport::writeFile(pasta.Dados() / "Declar.txt", "x");
    TArquivosErro erros;
    ASSERT_TRUE(erros.Cria());
    EXPECT_EQ(TArquivosErro::Pasta(), pasta.Dados() / "ErroImp");
    GravaLinha(erros.Mensagens(), "Linha: 1 - nova.");
    GravaLinha(erros.Linhas(), "linha nova");
    erros.Finaliza(c.nome);
    EXPECT_EQ(testsupport::readFile(TArquivosErro::Pasta() / (std::string(c.final) + ".dsc")), "Linha: 1 - nova.\r\n");
    EXPECT_EQ(testsupport::readFile(TArquivosErro::Pasta() / (std::string(c.final) + ".txt")), "linha nova\r\n");
    EXPECT_FALSE(fs::exists(TArquivosErro::Pasta() / "Erros.txt"));
    EXPECT_FALSE(fs::exists(TArquivosErro::Pasta() / "LinhaErro.txt"));
    EXPECT_FALSE(fs::exists(pasta.Dados() / "Declar.txt"));
    EXPECT_FALSE(fs::exists(pasta.Dados() / "fora.dsc"));
  }
}
