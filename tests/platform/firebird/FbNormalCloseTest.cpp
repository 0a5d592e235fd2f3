// A database file closed normally is remembered as that close left it, and
// taken as unchanged only while it stays exactly so: any change from outside
// (its time, its size, another file in its place, its header written back
// under its old time), any engine of ours started on it again, and any
// service run on it (a repair, a restore) make it a file to check again.

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbNormalClose.h"
#include "platform/firebird/FbOutsideServices.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform::fb;
namespace fs = std::filesystem;

namespace {

class FbNormalClose : public ::testing::Test {
protected:
  void SetUp() override {
    Database::create(arquivo);
    Database db(arquivo);
    db.connect();
    Transaction t(&db);
    Query q(&t);
    q.setSql("CREATE TABLE LINHAS (N INTEGER)");
    q.execute();
    t.commit();
    db.disconnect(Database::EndAction::Commit);
  }

  // A session that writes a row and ends normally, remembered as it ends.
  void sessaoNormal() {
    Database db(arquivo);
    db.connect();
    Transaction t(&db);
    Query q(&t);
    q.setSql("INSERT INTO LINHAS (N) VALUES (1)");
    q.execute();
    ASSERT_TRUE(db.disconnect(Database::EndAction::Commit));
    rememberNormalClose(arquivo);
  }

  testsupport::TempDir dir;
  const std::string arquivo = (dir / "VESK2010123456782010.FDB").string();
};

std::vector<char> conteudo(const std::string& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void grava(const std::string& arquivo, const std::vector<char>& bytes) {
  std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST_F(FbNormalClose, AFileClosedNormallyIsUnchangedUntilAnEngineStartsOnItAgain) {
  EXPECT_FALSE(unchangedSinceNormalClose(arquivo)) << "nothing was remembered yet";
  sessaoNormal();
  EXPECT_TRUE(unchangedSinceNormalClose(arquivo));
  EXPECT_TRUE(unchangedSinceNormalClose(arquivo)) << "asking changes nothing";

  // A connection made again forgets it at once, written or not: a session
  // killed now would leave no record behind.
  {
    Database db(arquivo);
    db.connect();
    EXPECT_FALSE(unchangedSinceNormalClose(arquivo));
    // Nor is it remembered while a connection of this process has it.
    Database outra(arquivo);
    outra.connect();
    EXPECT_TRUE(outra.disconnect(Database::EndAction::Commit));
    rememberNormalClose(arquivo);
    EXPECT_FALSE(unchangedSinceNormalClose(arquivo));
    // A connection ended only by the end of its object is not a normal close.
    EXPECT_FALSE(Database().disconnect(Database::EndAction::Commit)) << "nothing was connected";
  }
  EXPECT_FALSE(unchangedSinceNormalClose(arquivo));
}

TEST_F(FbNormalClose, AnyChangeFromOutsideMakesItAFileToCheck) {
  const std::string salva = arquivo + ".fbk";
  ASSERT_EQ(OutsideServices().backup(arquivo, salva, {}), ServiceEnd::Done);
  const struct {
    const char* nome;
    std::function<void(const std::string&)> muda;
  } casos[] = {
      {"its time touched", [](const std::string& a) { fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(1)); }},
      {"a page appended",
       [](const std::string& a) {
         std::ofstream out(a, std::ios::binary | std::ios::app);
         out << std::string(8192, '\0');
       }},
      {"an identical copy put in its place with its time",
       [](const std::string& a) {
         const std::string copia = a + ".novo";
         fs::copy_file(a, copia);
         fs::last_write_time(copia, fs::last_write_time(a));
         fs::rename(copia, a);
       }},
      {"its header written back under its old time",
       [](const std::string& a) {
         std::vector<char> b = conteudo(a);
         const auto antes = fs::last_write_time(a);
         b[68] = static_cast<char>(b[68] + 1);  // the page cache it asks for
         grava(a, b);
         fs::last_write_time(a, antes);
       }},
      {"the same bytes written over it",
       [](const std::string& a) { grava(a, conteudo(a)); }},
      {"repaired",
       [](const std::string& a) { ASSERT_EQ(OutsideServices().mend(a, {}), ServiceEnd::Done); }},
      {"restored from a backup",
       [&](const std::string& a) {
         RestoreOptions opcoes;
         opcoes.replace = true;
         ASSERT_EQ(OutsideServices().restore(salva, a, opcoes, {}), ServiceEnd::Done);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    sessaoNormal();
    ASSERT_TRUE(unchangedSinceNormalClose(arquivo));
    c.muda(arquivo);
    EXPECT_FALSE(unchangedSinceNormalClose(arquivo));
  }
}

// A hold of this process with no engine on the file (a restore that moves
// or copies it) neither forgets how a normal close left it nor keeps a
// normal close made under it from counting; an engine's hold does both.
TEST_F(FbNormalClose, AHoldWithoutAnEngineKeepsWhatANormalCloseLeft) {
  sessaoNormal();
  {
    const detail::FileLock trava = detail::FileLock::takeWithoutEngine(arquivo);
    ASSERT_TRUE(trava.held());
    EXPECT_TRUE(unchangedSinceNormalClose(arquivo));
    sessaoNormal();
    EXPECT_TRUE(unchangedSinceNormalClose(arquivo));
  }
  EXPECT_TRUE(unchangedSinceNormalClose(arquivo));
  {
    const detail::FileLock trava = detail::FileLock::take(arquivo);
    EXPECT_FALSE(unchangedSinceNormalClose(arquivo));
    sessaoNormal();
    EXPECT_FALSE(unchangedSinceNormalClose(arquivo));
  }
}
