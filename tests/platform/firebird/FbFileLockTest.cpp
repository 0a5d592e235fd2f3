// Two engines never write one database file: with the engine in its shared
// mode, in which engines with lock folders of their own open one file side
// by side, a helper child refuses a file this program has open, this
// program refuses a file a child has open, and a killed child's hold goes
// with it.

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbOutsideServices.h"
#include "platform/firebird/FbServices.h"
#include "support/TestSupport.h"

#include <firebird/Interface.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::fb;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The engine of this program and of the children it starts runs in its
// shared mode, set in a configuration of this process's own beside its own
// lock folder: the engine's folder is given as its installation with that
// configuration in place of the machine's, which is not touched. The engine
// reads it once, at its first use, before which this is done.
class MotorCompartilhado : public ::testing::Environment {
public:
  void SetUp() override {
    const char* travas = std::getenv("FIREBIRD_LOCK");
    ASSERT_TRUE(travas && *travas);
    const fs::path raiz = fs::path(travas) / "motor";
    ::setenv("FIREBIRD", raiz.c_str(), 1);
    if (fs::exists(raiz / "firebird.conf")) return;  // a repeated run
    fs::create_directories(raiz);
    const fs::path instalacao = Firebird::fb_get_master_interface()->getConfigManager()->getInstallDirectory();
    for (const fs::directory_entry& e : fs::directory_iterator(instalacao)) {
      const fs::path nome = e.path().filename();
      if (nome == "firebird.conf") continue;
      // The character sets are copied: the engine knows its modules by
      // their real place, which must be under its folder.
      if (nome == "intl") fs::copy(e.path(), raiz / nome, fs::copy_options::recursive);
      else fs::create_symlink(e.path(), raiz / nome);
    }
    testsupport::writeFile(raiz / "firebird.conf", "ServerMode = Classic\n");
  }
};
[[maybe_unused]] ::testing::Environment* const motor = ::testing::AddGlobalTestEnvironment(new MotorCompartilhado);

// The engine in its shared mode takes the file's own lock shared: another
// shared taker is let in.
bool motorCompartilha(const std::string& arquivo) {
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
  const bool compartilha = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
  if (fd >= 0) ::close(fd);
  return compartilha;
}

class FbFileLock : public ::testing::Test {
protected:
  void SetUp() override { Database::create(arquivo); }

  testsupport::TempDir dir;
  const std::string arquivo = (dir / "VESK2010123456782010.FDB").string();
  const std::string recusa = FileInUse(arquivo).text();
};

} // namespace

TEST_F(FbFileLock, AChildRefusesAFileThisProgramHasOpen) {
  Database db(arquivo);
  db.connect();
  ASSERT_TRUE(motorCompartilha(arquivo)) << "the engine does not run in its shared mode";
  // The validation child and the service child, here for the work that
  // writes the file.
  const OutsideDatabaseCheck c = verifyOutsideDatabase(arquivo, 120s);
  EXPECT_EQ(c.result, OutsideDatabaseCheck::Result::InUse) << c.detail;
  EXPECT_EQ(c.detail, recusa);
  try {
    OutsideServices().mend(arquivo, {});
    ADD_FAILURE() << "the service child took the file";
  } catch (const Error& e) {
    EXPECT_EQ(e.text(), recusa);
  }
  // Another connection of this process shares the file.
  Database outra(arquivo);
  EXPECT_NO_THROW(outra.connect());
  outra.disconnect(Database::EndAction::Commit);
  db.disconnect(Database::EndAction::Commit);
  // Let go, the file is the child's.
  EXPECT_EQ(verifyOutsideDatabase(arquivo, 120s).result, OutsideDatabaseCheck::Result::Sound);
}

// The child backs the file up into a pipe that nobody reads: it has the
// file open, and waits, until it is ended.
TEST_F(FbFileLock, ThisProgramRefusesAFileAChildHasOpenUntilTheChildIsKilled) {
  const fs::path copia = dir / "copia.fbk";
  ASSERT_EQ(::mkfifo(copia.c_str(), 0600), 0);
  bool aberto = false;
  bool perguntado = false;
  const ServiceEnd fim = OutsideServices().backup(
      arquivo, copia.string(),
      ServiceOutput{[&](const std::string& linha) { aberto = aberto || linha.find("readied database") != std::string::npos; },
                    [&] {
                      if (!aberto) return false;
                      perguntado = true;
                      EXPECT_TRUE(motorCompartilha(arquivo)) << "the engine does not run in its shared mode";
                      Database db(arquivo);
                      try {
                        db.connect();
                        ADD_FAILURE() << "this program took the file";
                      } catch (const FileInUse& e) {
                        EXPECT_EQ(e.text(), recusa);
                      }
                      EXPECT_THROW(Services().validate(arquivo), FileInUse);
                      return true;
                    }});
  EXPECT_TRUE(perguntado);
  EXPECT_EQ(fim, ServiceEnd::Stopped);
  // Killed, the child let the file go.
  Database db(arquivo);
  EXPECT_NO_THROW(db.connect());
}
