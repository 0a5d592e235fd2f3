// The whole-text writer of the restore's journal and of the record of kept
// copies, killed at each of its steps: the file is the old text or the new
// one, whole, and what is left beside it is only what the run recorded
// making, which the next start removes; the clerk's files around it stay.
#include "platform/files/MadeNames.h"
#include "support/ArquivosAlheios.h"
#include "support/MortesNaPasta.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> Nomes(const fs::path& pasta) {
  std::set<std::string> r;
  for (const auto& e : fs::directory_iterator(pasta)) r.insert(e.path().filename().string());
  return r;
}

TEST(OperacoesArquivo, GravaInteiroKilledAtEveryStepLeavesOnlyWhatItRecorded) {
  testsupport::TempDir raiz;
  const fs::path pasta = raiz / "restauracao";
  const fs::path diario = pasta / "restauracao.diario";
  const testsupport::ArquivosAlheios alheios(pasta, "restauracao.diario");
  const std::string antigo = "restauracao 4\tficha\t1\nfim\t0\n";
  const std::string novo = "restauracao 4\tficha\t2\n" + std::string(5000, 'S') + "\nfim\t1\n";
  testsupport::writeFile(raiz / "novo", novo);
  testsupport::writeFile(diario, antigo);
  const std::set<std::string> antes = Nomes(pasta);
  const int passos = testsupport::MataEmCadaPasso(
      {GRAVA_INTEIRO_FILHO, diario.string(), (raiz / "novo").string()}, pasta,
      [&] { testsupport::writeFile(diario, antigo); },
      [&](int passo) {
        const std::string agora = testsupport::readFile(diario);
        EXPECT_TRUE(agora == antigo || agora == novo) << "passo " << passo << ": " << agora;
        std::error_code ec;
        ASSERT_TRUE(platform::MadeNames::removeLeftovers(ec)) << ec.message();
        EXPECT_EQ(Nomes(pasta), antes) << "passo " << passo;
        EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{}) << "passo " << passo;
      });
  EXPECT_GT(passos, 3);
  EXPECT_EQ(testsupport::readFile(diario), novo);
}

} // namespace
