// A clerk's declaration outlives rebuilds: a scratch build of the database
// folder (a copy of vesk2010/db, with the build's own laying rule) lays the
// program's data folder; a declaration is created there; the build is run
// again after a script changed, and again from a deleted build folder. The
// catalogue still lists the declaration and it opens, while the template
// follows the scripts.
#include "BancosVesk.h"

#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace vesk;
using testsupport::BancosVesk;
namespace fs = std::filesystem;

namespace {

// Fixture that keeps a throwaway source tree, build folder and program folder under one temporary
// directory. A test has to build before it points the program folder at the laid data.
class ReconstrucaoBancosTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(fonte() / "cmake");
    fs::copy(testsupport::sourceDir() / "vesk2010/db", fonte() / "db", fs::copy_options::recursive);
    fs::copy_file(testsupport::sourceDir() / "cmake/LayDataFile.cmake", fonte() / "cmake/LayDataFile.cmake");
    // The project enables no language, so configuring it needs no compiler. `vesk2010_dist` is
    // declared before `db` is added.
    testsupport::writeFile(fonte() / "CMakeLists.txt", "cmake_minimum_required(VERSION 3.25)\n"
                                                       "project(Reconstrucao NONE)\n"
                                                       "add_custom_target(vesk2010_dist)\n"
                                                       "add_subdirectory(db)\n");
    TColecao::DefineBancoControleInutilizavel(false);
    TColecao::DefineBancoDeclaracaoInutilizavel(false);
    // An attempt to end the program becomes a test failure; teardown takes the handler off again.
    TColecao::DefineEncerramento([](int) { ADD_FAILURE() << "the program would have ended"; });
  }
  void TearDown() override {
    // The connections must be closed first: `pasta`, a member, goes away only after teardown, and
    // the open databases lie inside it.
    TColecao::FechaConexoes();
    TColecao::DefineEncerramento(nullptr);
    platform::setProgramFolder(antes_);
  }

  fs::path fonte() const { return pasta / "fonte"; }
  fs::path construcao() const { return pasta / "construcao"; }
  fs::path dados() const { return pasta / "programas" / "vesk2010" / "DADOS"; }

  void constroi() {
    const std::string cmake = "'" CMAKE_COMMAND "'";
    // Configures a new build folder, or reconfigures one that is still there. The single quotes
    // keep paths with spaces whole for the shell.
    ASSERT_EQ(std::system((cmake + " -S '" + fonte().string() + "' -B '" + construcao().string() +
                           "' -G Ninja -DCMAKE_MAKE_PROGRAM='" NINJA "' -DSUITE_DIST_DIR='" +
                           (pasta / "programas").string() + "' >/dev/null")
                              .c_str()),
              0);
    ASSERT_EQ(std::system((cmake + " --build '" + construcao().string() + "' >/dev/null").c_str()), 0);
  }
  // A script of each database changes: both are rebuilt.
  void mudaScripts() {
    for (const char* pasta_ : {"controle", "modelo"})
      for (const auto& e : fs::directory_iterator(fonte() / "db" / pasta_))
        if (e.path().extension() == ".sql") {
          // The appended line is an SQL comment, so the file's content changes while the
          // statements stay the same. One script per folder is enough, hence the break.
          testsupport::writeFile(e.path(), testsupport::readFile(e.path()) + "\n-- changed\n");
          break;
        }
  }

  testsupport::TempDir pasta;

private:
  // Read when the fixture is constructed, before the test body changes the program folder.
  fs::path antes_ = platform::programFolder();
};

TEST_F(ReconstrucaoBancosTest, ADeclarationStaysListedAndOpensAfterRebuilds) {
  constroi();
  ASSERT_TRUE(fs::exists(dados() / "Vesk.FDB"));
  platform::setProgramFolder(dados().parent_path());
  std::string arquivo;
  {
    TErros erros;
    TVesk v;
    v.DefineErros(&erros);
    v.ObtemContribuinte().AtribuiNi("52998224725");
    v.ObtemContribuinte().Nome.CarregaNome("FULANO DE TAL");
    v.AtribuiAnoCalendario("2009");
    TColecaoVesk catalogo;
    catalogo.IncluiDeclaracao(v);
    arquivo = v.Arquivo;
    v.LiberaColecoes();
  }
  // Closed before the file is read, so that the bytes kept for the later comparison are not taken
  // while a connection is open.
  TColecao::FechaConexoes();
  ASSERT_TRUE(fs::exists(dados() / arquivo));
  const std::string declaracao = testsupport::readFile(dados() / arquivo);

  mudaScripts();
  constroi();
  fs::remove_all(construcao());  // the build folder deleted
  // For CMake this is a first build again, yet the data folder already holds a catalogue and a
  // declaration that must survive it.
  constroi();

  EXPECT_EQ(testsupport::readFile(dados() / arquivo), declaracao);
  // The template follows the opposite rule: the copy in the data folder must equal the one just
  // built.
  EXPECT_EQ(testsupport::readFile(dados() / "VESK2010PD.FDB"),
            testsupport::readFile(construcao() / "db" / "VESK2010PD.FDB"));
  TErros erros;
  TVesk lida;
  lida.DefineErros(&erros);
  TColecaoVesk catalogo;
  const auto linha = BancosVesk::PrimeiraLinha(TColecao::ObtemBancoControle(),
                                               "select VESK_DK, NR_PF_PJ, AN_RETENCA, ARQUIVO from VESKS");
  ASSERT_FALSE(linha.empty()) << "the catalogue lost the declaration";
  // The catalogue row holds the number without its two check digits: 52998224725 gives 529982247.
  // The opened declaration returns all eleven digits.
  EXPECT_EQ(linha.at("NR_PF_PJ"), "529982247");
  EXPECT_EQ(linha.at("ARQUIVO"), arquivo);
  lida.DefineVeskDk(linha.at("VESK_DK"));
  ASSERT_TRUE(catalogo.AbreDeclaracao(lida));
  EXPECT_EQ(lida.ObtemContribuinte().ObtemNi(), "52998224725");
  EXPECT_EQ(lida.ObtemAnoCalendario(), "2009");
  lida.LiberaColecoes();
}

} // namespace
