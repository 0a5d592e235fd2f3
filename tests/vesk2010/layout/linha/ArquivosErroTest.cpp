// The error files of an import or analysis: their folder, their final names
// and a name read from a text that tries to leave the folder.

#include "tests/vesk2010/layout/TextoTeste.h"

#include "vesk2010/layout/linha/ArquivosErro.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace vesk;

// A text of the data folder of any case is no file of the run's: it stays.
// An earlier output of the final name is replaced, keeping its mode; a file
// whose name differs from it only in case is another file, and stays.
TEST(ArquivosErro, RenamedToTheNameGivenReplacingTheEarlierOutputAndLeavingOtherFiles) {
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
    const fs::path anterior = TArquivosErro::Pasta() / (std::string(c.final) + ".dsc");
    testsupport::writeFile(anterior, "anterior");
    ::chmod(anterior.c_str(), 0600);
    const fs::path outro = TArquivosErro::Pasta() / (std::string(c.final) + ".DSC");
    testsupport::writeFile(outro, "outro");
    TArquivosErro erros;
    ASSERT_TRUE(erros.Cria());
    EXPECT_EQ(TArquivosErro::Pasta(), pasta.Dados() / "ErroImp");
    GravaLinha(erros.Mensagens(), "Linha: 1 - nova.");
    GravaLinha(erros.Linhas(), "linha nova");
    EXPECT_TRUE(erros.Finaliza(c.nome));
    EXPECT_EQ(testsupport::readFile(anterior), "Linha: 1 - nova.\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(anterior.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(testsupport::readFile(TArquivosErro::Pasta() / (std::string(c.final) + ".txt")), "linha nova\r\n");
    EXPECT_FALSE(fs::exists(TArquivosErro::Pasta() / "Erros.txt"));
    EXPECT_FALSE(fs::exists(TArquivosErro::Pasta() / "LinhaErro.txt"));
    EXPECT_EQ(testsupport::readFile(pasta.Dados() / c.texto), "x");
    EXPECT_EQ(testsupport::readFile(outro), "outro");
    EXPECT_FALSE(fs::exists(pasta.Dados() / "fora.dsc"));
  }
}
