// The whole-text writer of the restore's journal and of the record of kept
// copies, killed at each of its steps: the file is the old text or the new
// one, whole, and what is left beside it is only what the run recorded
// making, which the next start removes; the clerk's files around it stay.
#include "platform/files/MadeNames.h"
#include "support/ArquivosAlheios.h"
#include "support/MortesNaPasta.h"
#include "support/TestSupport.h"

#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

// The restore's copy of a data folder's file, killed at each of its steps:
// the copy's name holds nothing or the whole copy, nothing is left beside
// it once the next start removed what the run recorded, and the clerk's
// files around it stay. Whole, the copy is the file as it was: its content,
// its permissions, its owner and group (given where this process may).
TEST(OperacoesArquivo, ACopyKilledAtEveryStepIsWholeOrAbsentAndKeepsWhatTheFileWas) {
  testsupport::TempDir raiz;
  const fs::path pasta = raiz / "copias";
  const fs::path original = raiz / "VESK2010.FDB";
  const fs::path copia = pasta / "VESK2010.FDB.parcial";
  const testsupport::ArquivosAlheios alheios(pasta, "VESK2010.FDB.parcial");
  std::string conteudo;
  for (int i = 0; conteudo.size() < 300000; ++i) conteudo += "pagina " + std::to_string(i) + "\n";
  testsupport::writeFile(original, conteudo);
  ::chmod(original.c_str(), 0640);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(original.c_str(), 4321, 4322), 0);
  }
  const std::set<std::string> antes = Nomes(pasta);
  std::error_code ec;
  const int passos = testsupport::MataEmCadaPasso(
      {GRAVA_INTEIRO_FILHO, "copia", original.string(), copia.string()}, pasta, [&] { fs::remove(copia); },
      [&](int passo) {
        if (fs::exists(copia)) {
          EXPECT_TRUE(testsupport::readFile(copia) == conteudo) << "passo " << passo << ": a part of the copy";
        }
        ASSERT_TRUE(platform::MadeNames::removeLeftovers(ec)) << ec.message();
        std::set<std::string> agora = Nomes(pasta);
        agora.erase(copia.filename().string());
        EXPECT_EQ(agora, antes) << "passo " << passo;
        EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{}) << "passo " << passo;
      });
  EXPECT_GT(passos, 2);
  ASSERT_TRUE(testsupport::readFile(copia) == conteudo);
  struct stat st {};
  ASSERT_EQ(::stat(copia.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
  }
  // Never over a file that has the name.
  vesk::TConteudo c;
  EXPECT_FALSE(vesk::CopiaNoDisco(original, pasta / "protegido.txt", c));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{});
}

} // namespace
