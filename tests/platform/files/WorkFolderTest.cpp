// A run's folder of its own among the clerk's files: made where nothing
// was, removed by its record alone, never by a name; a run killed at any
// step of its work leaves only what it recorded, and the next run of its
// kind removes that and nothing else.
#include "platform/files/Paths.h"
#include "platform/files/WorkFolder.h"
#include "support/FalhaNaPasta.h"
#include "support/RetratoPasta.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::WorkFolder;
using testsupport::RetratoPasta;
using testsupport::TempDir;
using testsupport::readFile;
using testsupport::writeFile;

bool daProva(std::string_view nome) { return nome == "prova.txt"; }

// The records in a folder of the test's own, for this process and the
// children it starts.
class PastaDeTrabalho : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* v = std::getenv("XDG_STATE_HOME")) antes_ = v;
    ::setenv("XDG_STATE_HOME", (raiz_ / "estado").c_str(), 1);
    fs::create_directories(Programa());
    // The clerk's: a file of the name the runs make, and look-alikes of a
    // run's folder, holding such a file too.
    writeFile(Programa() / "prova.txt", "do escriturário");
    writeFile(Programa() / ".prova-0123456789abcdef" / "prova.txt", "do escriturário, escondido");
    writeFile(Programa() / ".prova-0123456789abcdef.record", "");
    fs::create_directories(Programa() / ".prova-fedcba9876543210");
    fs::create_symlink("prova.txt", Programa() / "atalho.txt");
    ::chmod((Programa() / "prova.txt").c_str(), 0600);
  }
  void TearDown() override {
    if (antes_) ::setenv("XDG_STATE_HOME", antes_->c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
  }

  fs::path Programa() const { return raiz_ / "programa"; }
  std::vector<std::string> Registros() const {
    std::vector<std::string> r;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(raiz_ / "estado" / "suite" / "pastas", ec))
      r.push_back(e.path().filename().string());
    return r;
  }

  TempDir raiz_;
  std::optional<std::string> antes_;
};

// Made beside the clerk's files, it takes none of them; what someone else
// put in it keeps it there, with its record, until that is gone.
TEST_F(PastaDeTrabalho, MadeBesideTheClerksFilesAndRemovedByItsRecordAlone) {
  const RetratoPasta antes(Programa());
  WorkFolder pasta;
  std::error_code ec;
  ASSERT_TRUE(pasta.make(Programa(), "prova", daProva, ec)) << ec.message();
  EXPECT_EQ(pasta.path().parent_path(), Programa());
  EXPECT_EQ(fs::status(pasta.path()).permissions(), fs::perms::owner_all);
  ASSERT_TRUE(platform::writeFileAtomically(pasta.path() / "prova.txt", "da execução"));
  EXPECT_EQ(Registros().size(), 1u);
  ASSERT_TRUE(pasta.remove());
  EXPECT_EQ(RetratoPasta(Programa()).Diferencas(antes), "");
  EXPECT_TRUE(Registros().empty());

  // Another file in it: the run's own goes, the folder stays with that one
  // and its record, and a later run keeps it until that file is gone.
  ASSERT_TRUE(pasta.make(Programa(), "prova", daProva, ec)) << ec.message();
  const fs::path feita = pasta.path();
  writeFile(feita / "prova.txt", "da execução");
  writeFile(feita / "notas.txt", "posto ali pelo escriturário");
  EXPECT_FALSE(pasta.remove());
  EXPECT_EQ(readFile(feita / "notas.txt"), "posto ali pelo escriturário");
  EXPECT_FALSE(fs::exists(feita / "prova.txt"));
  EXPECT_EQ(Registros().size(), 1u);
  ASSERT_TRUE(WorkFolder::removeLeftovers("prova", daProva, ec)) << ec.message();
  EXPECT_EQ(readFile(feita / "notas.txt"), "posto ali pelo escriturário");
  fs::remove(feita / "notas.txt");
  ASSERT_TRUE(WorkFolder::removeLeftovers("prova", daProva, ec)) << ec.message();
  EXPECT_EQ(RetratoPasta(Programa()).Diferencas(antes), "");
  EXPECT_TRUE(Registros().empty());
}

// A run at work keeps its folder whatever another run clears; one whose
// folder was put away and another made at its path leaves that other.
TEST_F(PastaDeTrabalho, ARunAtWorkKeepsItsFolderAndAnotherFolderAtItsPathIsNotTaken) {
  WorkFolder viva;
  std::error_code ec;
  ASSERT_TRUE(viva.make(Programa(), "prova", daProva, ec)) << ec.message();
  writeFile(viva.path() / "prova.txt", "em uso");
  ASSERT_TRUE(WorkFolder::removeLeftovers("prova", daProva, ec)) << ec.message();
  EXPECT_EQ(readFile(viva.path() / "prova.txt"), "em uso");

  const fs::path caminho = viva.path();
  fs::rename(caminho, Programa() / "guardada");
  fs::create_directories(caminho);
  writeFile(caminho / "prova.txt", "outra pasta no mesmo lugar");
  EXPECT_FALSE(viva.remove());
  EXPECT_EQ(readFile(caminho / "prova.txt"), "outra pasta no mesmo lugar");
  ASSERT_TRUE(WorkFolder::removeLeftovers("prova", daProva, ec)) << ec.message();
  EXPECT_EQ(readFile(caminho / "prova.txt"), "outra pasta no mesmo lugar");
  EXPECT_TRUE(Registros().empty());
}

// A file of the folder kept under a name outside it only where no file has
// that name.
TEST_F(PastaDeTrabalho, AFileIsKeptOutsideOnlyWhereNoneHasItsName) {
  WorkFolder pasta;
  std::error_code ec;
  ASSERT_TRUE(pasta.make(Programa(), "prova", daProva, ec)) << ec.message();
  writeFile(pasta.path() / "prova.txt", "da execução");
  EXPECT_FALSE(pasta.keep("prova.txt", Programa() / "prova.txt", ec));
  EXPECT_EQ(ec.value(), EEXIST);
  EXPECT_FALSE(pasta.keep("prova.txt", Programa() / "atalho.txt", ec));
  EXPECT_EQ(readFile(Programa() / "prova.txt"), "do escriturário");
  ASSERT_TRUE(pasta.keep("prova.txt", Programa() / "guardada.txt", ec)) << ec.message();
  ASSERT_TRUE(pasta.remove());
  EXPECT_EQ(readFile(Programa() / "guardada.txt"), "da execução");
}

// The child makes its folder, makes its file and removes it; killed at
// each of its file operations in turn, it leaves only what it recorded,
// which the next run of its kind removes, and nothing of the clerk's.
TEST_F(PastaDeTrabalho, KilledAtEachStepItLeavesOnlyWhatTheNextRunRemoves) {
  const RetratoPasta antes(Programa());
  const auto executa = [&](int vez) {
    std::vector<std::string> argumentos = {PASTA_TRABALHO_FILHO, Programa().string()};
    std::vector<std::string> ambiente = {"LD_PRELOAD=" + testsupport::PreloadFalhaNaPasta(),
                                         "FALHA_PASTA=" + raiz_.path().string(), "FALHA_CHAVE=*",
                                         "FALHA_VEZ=" + std::to_string(vez), "FALHA_ACAO=mata"};
    for (char** e = environ; *e; ++e) {
      const std::string_view v(*e);
      if (!v.starts_with("LD_PRELOAD=") && !v.starts_with("FALHA_")) ambiente.emplace_back(v);
    }
    std::vector<char*> argv, envp;
    for (std::string& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& a : ambiente) envp.push_back(a.data());
    envp.push_back(nullptr);
    pid_t filho = 0;
    if (::posix_spawn(&filho, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int estado = 0;
    while (::waitpid(filho, &estado, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) return -2;
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  };
  int mortes = 0;
  for (int vez = 1; vez < 200; ++vez) {
    SCOPED_TRACE("killed at operation " + std::to_string(vez));
    const int fim = executa(vez);
    if (fim != -2) {
      EXPECT_EQ(fim, 0);
      break;
    }
    ++mortes;
    std::error_code ec;
    ASSERT_TRUE(WorkFolder::removeLeftovers("prova", daProva, ec)) << ec.message();
    ASSERT_EQ(RetratoPasta(Programa()).Diferencas(antes), "");
    ASSERT_TRUE(Registros().empty());
  }
  EXPECT_GT(mortes, 10);
  EXPECT_EQ(RetratoPasta(Programa()).Diferencas(antes), "");
  EXPECT_TRUE(Registros().empty());
}

} // namespace
