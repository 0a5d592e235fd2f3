// The error files of an import or analysis: their folder, their final names
// and a name read from a text that tries to leave the folder.

#include "tests/vesk2010/layout/TextoTeste.h"

#include "vesk2010/layout/linha/ArquivosErro.h"

#include <gtest/gtest.h>

using namespace vesk;

// A text of the data folder of any case is no file of the run's: it stays.
TEST(ArquivosErro, RenamedToTheNameGivenReplacingOlderFilesAndLeavingTheDataFoldersText) {
  textoteste::PastaPrograma pasta;
  struct Caso {
    const char* nome;
    const char* final;
    const char* texto;  // a text of the data folder, as the user named it
  } casos[] = {{"11222333", "11222333", "Declar.txt"},
               {"", "ErroNoNi", "DECLAR.TXT"},
               {"../fora", "ErroNoNi", "Declar.txt"},
               {"a\\b", "ErroNoNi", "declar.txt"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    testsupport::writeFile(pasta.Dados() / c.texto, "x");
    fs::create_directories(TArquivosErro::Pasta());
    const fs::path antigo = TArquivosErro::Pasta() / (std::string(c.final) + ".DSC");
    testsupport::writeFile(antigo, "antigo");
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
    EXPECT_EQ(testsupport::readFile(pasta.Dados() / c.texto), "x");
    EXPECT_FALSE(fs::exists(antigo)) << "an older error file under another case of the name";
    EXPECT_FALSE(fs::exists(pasta.Dados() / "fora.dsc"));
  }
}
