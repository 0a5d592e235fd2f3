// The test run as the user meets it: CTest, and ./test's run of CTest
// (scripts/run-tests.sh), on the groups of a program of its own
// (amostra/AmostraGrupos.cpp) made as every test program's are
// (cmake/TestGroups.cmake). What a case does to its group shows in CTest's
// verdict and in the list of cases that did not pass at the end of the run.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Execucao {
  int status = -1;
  std::string saida;
};

class TestRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder CTest runs in holds only the sample program's groups.
    testsupport::writeFile(pasta / "CTestTestfile.cmake", "include([==[" AMOSTRA_INCLUDE "]==])\n");
  }

  // The command in the sample's folder, outside the records of the run that
  // runs this test.
  Execucao roda(const std::string& comando) {
    const std::string saida = (pasta / "saida.txt").string();
    const int s = std::system(("cd '" + pasta.path().string() + "' && env -u SUITE_TEST_RECORDS " + comando + " >'" +
                               saida + "' 2>&1")
                                  .c_str());
    return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, testsupport::readFile(saida)};
  }
  Execucao ctest(const std::string& argumentos) { return roda("'" CTEST_COMMAND "' " + argumentos); }
  Execucao runTests(const std::string& argumentos) {
    return roda("'" + (testsupport::sourceDir() / "scripts/run-tests.sh").string() + "' . " + argumentos);
  }

  testsupport::TempDir pasta;
};

// What ./test shows at its end of a group (its summary), and what CTest says.
TEST_F(TestRunTest, EveryCaseThatDidNotPassIsNamedAndTheGroupJudgedByItsCases) {
  struct Caso {
    const char* grupo;
    bool falha;                      // the run fails
    const char* veredito;            // CTest's word for the group
    std::vector<const char*> nomes;  // lines of the summary
    std::vector<const char*> passaram; // not in it
  } casos[] = {
      {"Pulados", false, "Skipped", {"skipped  Pulados.Pula: nenhuma impressora aqui"}, {"Pulados.Antes", "Pulados.Depois"}},
      {"SaiCedo",
       true,
       "Failed",
       {"ended during it  SaiCedo.Sai", "not reached  SaiCedo.Quarto", "not reached  SaiCedo.Quinto",
        "(the process ended with status 0 during SaiCedo.Sai)"},
       {"SaiCedo.Primeiro", "SaiCedo.Segundo"}},
      {"Desligados", false, "Skipped", {"disabled  Desligados.DISABLED_Parado"}, {"Desligados.Passa"}},
      {"Sozinho", false, "Skipped", {"skipped  Sozinho.PulaSozinho: sem montagens aqui"}, {"Sozinho.ComFios"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.grupo);
    const std::string filtro = std::string("-R '^") + c.grupo + "$'";
    const Execucao direta = ctest(filtro);
    EXPECT_EQ(direta.status != 0, c.falha) << direta.saida;
    EXPECT_NE(direta.saida.find(std::string("***") + c.veredito), std::string::npos) << direta.saida;

    const Execucao teste = runTests(filtro);
    EXPECT_EQ(teste.status != 0, c.falha) << teste.saida;
    const auto resumo = teste.saida.find("== Cases that did not run as passing cases");
    ASSERT_NE(resumo, std::string::npos) << teste.saida;
    for (const char* nome : c.nomes)
      EXPECT_NE(teste.saida.find(nome, resumo), std::string::npos) << nome << "\n" << teste.saida;
    for (const char* nome : c.passaram)
      EXPECT_EQ(teste.saida.find(nome, resumo), std::string::npos) << nome << "\n" << teste.saida;
  }
}

// Arguments that select no test fail ./test; a case's own name is answered
// with the group that runs it.
TEST_F(TestRunTest, ArgumentsThatSelectNoTestFail) {
  const Execucao engano = runTests("-R Puladoz");
  EXPECT_NE(engano.status, 0) << engano.saida;
  EXPECT_NE(engano.saida.find("No test matches: -R Puladoz"), std::string::npos) << engano.saida;

  const Execucao caso = runTests("-R SaiCedo.Quarto");
  EXPECT_NE(caso.status, 0) << caso.saida;
  EXPECT_NE(caso.saida.find("SaiCedo.Quarto is run by the test SaiCedo: ./test -R '^SaiCedo$'"), std::string::npos)
      << caso.saida;
  EXPECT_NE(caso.saida.find("--gtest_filter=SaiCedo.Quarto"), std::string::npos) << caso.saida;

  const Execucao certo = runTests("-R '^Pulados$'");
  EXPECT_EQ(certo.status, 0) << certo.saida;
}

} // namespace
