// The symbol checks (cmake/symbols) read the compiled objects, so they see
// what the code calls however its source spells it. The samples
// (amostra/) do what a text pattern let through: a mode in a variable, a
// file emptied or replaced through Qt, a copy over a file, the data
// folder's path built from pieces. They are judged by the checks' own
// rules, without the places those rules name.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kAmostra = "tests/cmake/symbols/amostra/";

struct Resultado {
  int status = -1;
  std::string saida;

  // The lines of the section whose title holds the words.
  std::vector<std::string> secao(const std::string& titulo) const {
    std::vector<std::string> linhas;
    std::istringstream in(saida);
    bool dentro = false;
    for (std::string linha; std::getline(in, linha);) {
      if (linha.rfind("  ", 0) != 0) dentro = linha.find(titulo) != std::string::npos;
      else if (dentro) linhas.push_back(linha.substr(2));
    }
    return linhas;
  }
  // The line of a section that names the unit; empty when none does.
  std::string linha(const std::string& titulo, const std::string& unidade) const {
    for (const std::string& l : secao(titulo))
      if (l.rfind(unidade + ":", 0) == 0 || l.rfind(unidade + " ", 0) == 0) return l;
    return {};
  }
};

const std::string kProibidas = "call what only the places named";
const std::string kLeemEGravam = "yet they write";
const std::string kSobras = "no longer match";

class SymbolCheckTest : public ::testing::Test {
protected:
  // The check's rules without its places, and the lines given.
  fs::path regras(const std::string& check, const std::string& extras = {}) {
    std::ifstream in(std::string(SYMBOL_RULES) + "/" + check + ".rules");
    std::string texto;
    for (std::string linha; std::getline(in, linha);)
      if (linha.rfind("call", 0) == 0 || linha.rfind("output", 0) == 0 || linha.rfind("scope", 0) == 0)
        texto += linha + "\n";
    EXPECT_NE(texto.find("call"), std::string::npos) << check;
    const fs::path arquivo = pasta / (check + ".rules");
    testsupport::writeFile(arquivo, texto + extras);
    return arquivo;
  }
  Resultado roda(const std::string& check, const fs::path& regrasUsadas, const std::string& como = {},
                 const std::string& objetos = SYMBOL_SAMPLES) {
    const std::string saida = (pasta / "saida.txt").string();
    std::string comando = std::string("'") + SYMBOL_CHECKER + "' --name " + check + " --build-root '" +
                          SYMBOL_BUILD_ROOT + "' --objects '" + objetos + "' --rules '" + regrasUsadas.string() + "'";
    if (!como.empty()) comando += " --as " + como;
    const int s = std::system((comando + " >'" + saida + "' 2>&1").c_str());
    return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, testsupport::readFile(saida)};
  }

  testsupport::TempDir pasta;
};

TEST_F(SymbolCheckTest, SafeWritersNamesEveryWriteWhateverItsSpelling) {
  const Resultado r = roda("SafeWriters", regras("SafeWriters"));
  EXPECT_EQ(r.status, 1) << r.saida;
  const struct {
    const char* unidade;
    std::vector<const char*> chamadas;
  } casos[] = {
      {"ModoEmVariavel.cpp", {"fopen"}},
      {"ModoCondicional.cpp", {"fopen"}},
      {"QFileEncurta.cpp", {"QFile", "truncate"}},
      {"AbreETrunca.cpp", {"open", "truncate"}},
      {"CopiaPorCima.cpp", {"std::filesystem::copy"}},
      {"QFileRemoveECopia.cpp", {"QFile::remove", "QFile::copy"}},
  };
  for (const auto& caso : casos) {
    const std::string linha = r.linha(kProibidas, kAmostra + caso.unidade);
    ASSERT_FALSE(linha.empty()) << caso.unidade << "\n" << r.saida;
    for (const char* chamada : caso.chamadas)
      EXPECT_NE(linha.find(std::string(" ") + chamada + " ["), std::string::npos) << chamada << " in " << linha;
  }
  // Written through the safe writer, or asked of the door: nothing to name.
  for (const char* limpa : {"PeloEscritor.cpp", "SoPeloArquivo.cpp"})
    EXPECT_EQ(r.linha(kProibidas, kAmostra + limpa), "") << r.saida;
}

TEST_F(SymbolCheckTest, DataFolderDoorNamesEveryWayToTheFolder) {
  const Resultado r = roda("DataFolderDoor", regras("DataFolderDoor"), "vesk2010/amostra");
  EXPECT_EQ(r.status, 1) << r.saida;
  const struct {
    const char* unidade;
    const char* chamada;
  } casos[] = {
      {"PastaEmPedacos.cpp", "the program folder"},
      {"PastaDoPortao.cpp", "TPastaDados::Pasta"},
      {"SobeDoArquivo.cpp", "climbs from a file of the door"},
      {"PastaDaUnidade.cpp", "a drive's folder"},
      {"NomeEmLiterais.cpp", "DADOS in a text"},
  };
  for (const auto& caso : casos) {
    const std::string linha = r.linha(kProibidas, std::string("vesk2010/amostra/") + caso.unidade);
    EXPECT_NE(linha.find(std::string(" ") + caso.chamada + " ["), std::string::npos)
        << caso.unidade << ": " << caso.chamada << "\n" << r.saida;
  }
  EXPECT_EQ(r.linha(kProibidas, "vesk2010/amostra/SoPeloArquivo.cpp"), "") << r.saida;
}

TEST_F(SymbolCheckTest, APlaceNamedAsReadingThatWritesIsNamed) {
  const Resultado r = roda("SafeWriters", regras("SafeWriters", "reads | " + kAmostra + "LeituraPura.cpp | fopen | reads only\n"
                                                                "reads | " + kAmostra + "LeituraQueGrava.cpp | fopen | reads only\n"
                                                                "reads | " + kAmostra + "LeituraPorAjudante.cpp | open | reads only\n"));
  EXPECT_EQ(r.status, 1) << r.saida;
  EXPECT_NE(r.linha(kLeemEGravam, kAmostra + "LeituraQueGrava.cpp").find("calls fwrite"), std::string::npos) << r.saida;
  // Through a function of another file, which opens nothing itself.
  const std::string ajudante = r.linha(kLeemEGravam, kAmostra + "LeituraPorAjudante.cpp");
  EXPECT_NE(ajudante.find("amostra::gravaTudo"), std::string::npos) << r.saida;
  EXPECT_NE(ajudante.find("which calls write"), std::string::npos) << r.saida;
  EXPECT_EQ(r.linha(kLeemEGravam, kAmostra + "LeituraPura.cpp"), "") << r.saida;
  // Named, so none of them is among the units that call a writer.
  for (const char* unidade : {"LeituraPura.cpp", "LeituraQueGrava.cpp", "LeituraPorAjudante.cpp"})
    EXPECT_EQ(r.linha(kProibidas, kAmostra + unidade), "") << r.saida;
}

TEST_F(SymbolCheckTest, AnEntryThatNoLongerMatchesFailsTheCheck) {
  const Resultado r = roda("SafeWriters", regras("SafeWriters", "allow | " + kAmostra + "ModoEmVariavel.cpp | fopen | x\n"
                                                                "allow | " + kAmostra + "PeloEscritor.cpp | fopen | x\n"));
  EXPECT_EQ(r.linha(kProibidas, kAmostra + "ModoEmVariavel.cpp"), "") << r.saida;
  bool sobra = false;
  for (const std::string& linha : r.secao(kSobras))
    sobra = sobra || linha.find(kAmostra + "PeloEscritor.cpp no longer calls fopen") != std::string::npos;
  EXPECT_TRUE(sobra) << r.saida;
}

TEST_F(SymbolCheckTest, ObjectsThatCannotBeReadNeverPass) {
  const fs::path regrasUsadas = regras("SafeWriters");
  // A sample with nothing to name passes alone; beside it, an object missing
  // or not an object fails the check, and so does a list of none.
  std::string limpa;
  std::istringstream amostras(testsupport::readFile(SYMBOL_SAMPLES));
  for (std::string linha; std::getline(amostras, linha);)
    if (linha.find("PeloEscritor.cpp") != std::string::npos) limpa = linha;
  ASSERT_FALSE(limpa.empty());
  const auto lista = [&](const std::string& nome, const std::string& conteudo) {
    testsupport::writeFile(pasta / nome, conteudo);
    return (pasta / nome).string();
  };
  ASSERT_EQ(roda("SafeWriters", regrasUsadas, {}, lista("limpa.txt", limpa + "\n")).status, 0);
  testsupport::writeFile(pasta / "texto.cpp.o", "not an object\n");
  for (const std::string& objetos :
       {lista("vazia.txt", ""), lista("faltando.txt", limpa + "\n" + (pasta / "nenhum.cpp.o").string() + "\n"),
        lista("nao-objeto.txt", limpa + "\n" + (pasta / "texto.cpp.o").string() + "\n")}) {
    const Resultado r = roda("SafeWriters", regrasUsadas, {}, objetos);
    EXPECT_EQ(r.status, 1) << objetos << "\n" << r.saida;
  }
}

} // namespace
