// The one writer of files that replace the clerk's: the old file stays
// whole until the new one is, whatever stops the writing (a failure, a
// process killed at any step), and nothing is left beside it.
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "support/ChildProcess.h"
#include "support/DiscoImagem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

using platform::AtomicFile;
using testsupport::ChildProcess;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

std::set<std::string> names(const fs::path& folder) {
  std::set<std::string> r;
  for (const auto& e : fs::directory_iterator(folder)) r.insert(e.path().filename().string());
  return r;
}

// Bigger than the writer's buffer, so that a part of it is in the file
// before the end.
std::string content(char c) { return std::string(300000, c) + "\r\n"; }

TEST(AtomicFile, TheTargetChangesOnlyAtTheCommit) {
  TempDir dir;
  const fs::path target = dir / "Lumo2009.dec";
  testsupport::writeFile(target, "old");
  AtomicFile f;
  ASSERT_TRUE(f.create(target)) << f.error().message();
  ASSERT_TRUE(f.write(content('a')));
  ASSERT_TRUE(f.flush());
  EXPECT_EQ(testsupport::readFile(target), "old");
  // The content so far can be read by others before it is in place.
  EXPECT_EQ(testsupport::readFile(f.contentPath()), content('a'));
  EXPECT_EQ(names(dir.path()), std::set<std::string>{"Lumo2009.dec"});
  ASSERT_TRUE(f.commit()) << f.error().message();
  EXPECT_EQ(testsupport::readFile(target), content('a'));
  EXPECT_EQ(names(dir.path()), std::set<std::string>{"Lumo2009.dec"});
  // A new file gets the permissions of one made the ordinary way.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST(AtomicFile, AStreamAndASlotFilledAtTheEnd) {
  TempDir dir;
  const fs::path target = dir / "x.dec";
  AtomicFile f;
  ASSERT_TRUE(f.create(target));
  ASSERT_TRUE(f.write("head|"));
  std::FILE* s = f.stream();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(std::fputs("body|slot....|end", s), 1);
  ASSERT_TRUE(f.writeAt(f.size() - 8, "HASH"));
  EXPECT_EQ(f.size(), 22u);
  ASSERT_TRUE(f.commit());
  EXPECT_EQ(testsupport::readFile(target), "head|body|slotHASH|end");
}

// The process killed at each step: before the commit the old file is
// there as it was, after it the new one; the next file written there
// takes away what the killed one left under a temporary name.
TEST(AtomicFile, AKillAtAnyStepLeavesOneWholeFile) {
  if (ChildProcess::ranAlone()) return;
  struct Caso {
    const char* step;
    std::function<void(AtomicFile&)> until;
    bool replaced;
  } casos[] = {
      {"created", [](AtomicFile&) {}, false},
      {"half written", [](AtomicFile& f) { f.write(content('n')); f.flush(); }, false},
      {"finished, not in place", [](AtomicFile& f) { f.write(content('n')); f.finish(); }, false},
      {"committed", [](AtomicFile& f) { f.write(content('n')); f.commit(); }, true},
  };
  for (const Caso& c : casos) {
    TempDir dir;
    const fs::path target = dir / "Resumo.pdf";
    testsupport::writeFile(target, "old");
    const ChildProcess::End end = ChildProcess::run([&] {
      AtomicFile f;
      if (!f.create(target)) return 1;
      c.until(f);
      ChildProcess::stopHere();
    });
    ASSERT_TRUE(end.killed) << c.step;
    EXPECT_EQ(testsupport::readFile(target), c.replaced ? content('n') : "old") << c.step;
    ASSERT_TRUE(platform::writeFileAtomically(target, "next")) << c.step;
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"Resumo.pdf"}) << c.step;
  }
}

// Temporary names of a process that still runs, and other hidden files,
// are not ours to take.
TEST(AtomicFile, OnlyWhatADeadProcessLeftIsTakenAway) {
  if (ChildProcess::ranAlone()) return;
  TempDir dir;
  const fs::path target = dir / "Lumonet.ini";
  // A process number that no process has now: a child that ended.
  pid_t gone = 0;
  {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    gone = child;
  }
  const std::string ofGone = ".Lumonet.ini." + std::to_string(gone) + "-123456789";
  const std::string ofLive = ".Lumonet.ini." + std::to_string(::getppid()) + "-123456789";
  const std::set<std::string> others = {ofLive, ".Lumonet.ini.keep", ".Lumonet.ini." + std::to_string(gone) + "-12a",
                                        ".Outro.ini." + std::to_string(gone) + "-1"};
  testsupport::writeFile(dir / ofGone, "x");
  for (const std::string& n : others) testsupport::writeFile(dir / n, "x");
  ASSERT_TRUE(platform::writeFileAtomically(target, "novo"));
  std::set<std::string> left = others;
  left.insert("Lumonet.ini");
  EXPECT_EQ(names(dir.path()), left);
}

// A failure says what the system refused, and leaves the old file and no
// other behind.
TEST(AtomicFile, AFailureIsToldByItsErrorAndChangesNothing) {
  if (ChildProcess::ranAlone()) return;
  TempDir dir;
  std::error_code ec;
  EXPECT_FALSE(platform::writeFileAtomically(dir / "no-folder" / "x.ini", "abc", ec));
  EXPECT_EQ(ec.value(), ENOENT);

  // A folder where the file should be: the rename refuses.
  fs::create_directory(dir / "pasta.ini");
  EXPECT_FALSE(platform::writeFileAtomically(dir / "pasta.ini", "abc", ec));
  EXPECT_EQ(ec.value(), EISDIR);
  EXPECT_TRUE(fs::is_directory(dir / "pasta.ini"));

  // A device that fills up halfway (a file-size limit stands for it).
  const fs::path target = dir / "Declar.txt";
  testsupport::writeFile(target, "old");
  const ChildProcess::End end = ChildProcess::run([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{100000, 100000};
    ::setrlimit(RLIMIT_FSIZE, &limite);
    std::error_code erro;
    if (platform::writeFileAtomically(target, content('n'), erro)) return 1;
    return erro.value() == EFBIG ? 0 : 2;
  });
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(testsupport::readFile(target), "old");
  EXPECT_EQ(names(dir.path()), (std::set<std::string>{"Declar.txt", "pasta.ini"}));
}

TEST(AtomicFile, ACopyReplacesItsTargetWhole) {
  TempDir dir;
  testsupport::writeFile(dir / "modelo.db", content('m'));
  testsupport::writeFile(dir / "alvo.db", "old");
  std::error_code ec;
  bool leitura = true;
  ASSERT_TRUE(platform::copyFileAtomically(dir / "modelo.db", dir / "alvo.db", ec, 0600, &leitura));
  EXPECT_FALSE(leitura);
  EXPECT_EQ(testsupport::readFile(dir / "alvo.db"), content('m'));
  EXPECT_EQ(fs::status(dir / "alvo.db").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(platform::copyFileAtomically(dir / "nada.db", dir / "alvo.db", ec, 0666, &leitura));
  EXPECT_EQ(ec.value(), ENOENT);
  EXPECT_TRUE(leitura);
  EXPECT_EQ(names(dir.path()), (std::set<std::string>{"alvo.db", "modelo.db"}));
}

// Whoever watches a target is told each temporary name of its new content
// before the name appears in the folder, and the file's number before the
// first byte (a name a kill may leave is known exactly); a refusal gives
// the write up. On the test's own disk the content has no name until it is
// whole; on a FAT disk, as a stick is, it has one from the start.
class TemporaryNames : public ::testing::TestWithParam<bool> {};

TEST_P(TemporaryNames, AreToldBeforeTheyAppear) {
  if (ChildProcess::ranAlone()) return;
  TempDir dir;
  const fs::path folder = dir / "disk";
  fs::create_directories(folder);
  std::optional<testsupport::DiscoImagem> disk;
  if (GetParam()) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounts a disk image: runs as root";
    if (const std::string why = testsupport::MontagensProprias(); !why.empty()) GTEST_SKIP() << why;
    disk.emplace(dir / "fat.img", "16M", testsupport::SistemaArquivos::Fat);
    if (!disk->Falta().empty()) GTEST_SKIP() << disk->Falta();
    ASSERT_EQ(disk->Monta(folder), 0);
  }
  const fs::path target = folder / "Resumo.pdf";
  testsupport::writeFile(target, "old");
  struct Told {
    fs::path name;
    std::optional<ino_t> number;
    bool there;
    std::uintmax_t size;
  };
  std::vector<Told> told;
  {
    AtomicFile::NameWatch watch(target, [&](const fs::path& name, std::optional<ino_t> number) {
      std::error_code ec;
      const bool there = fs::exists(name, ec);
      told.push_back({name, number, there, there ? fs::file_size(name, ec) : 0});
      return true;
    });
    // Another target's names are not told.
    ASSERT_TRUE(platform::writeFileAtomically(folder / "Outro.pdf", "x"));
    EXPECT_TRUE(told.empty());
    AtomicFile f;
    ASSERT_TRUE(f.create(target)) << f.error().message();
    ASSERT_TRUE(f.write(content('n')));
    ASSERT_TRUE(f.commit()) << f.error().message();
  }
  ASSERT_FALSE(told.empty());
  for (const Told& t : told) {
    EXPECT_EQ(t.name.parent_path(), folder);
    EXPECT_TRUE(t.name.filename().string().starts_with(".Resumo.pdf.")) << t.name;
    EXPECT_EQ(t.name, told.front().name);
  }
  EXPECT_FALSE(told.front().there);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(told.back().number, st.st_ino);
  if (GetParam()) {
    // Named from the start: told again once made, still empty.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told.front().number.has_value());
    EXPECT_TRUE(told.back().there);
    EXPECT_EQ(told.back().size, 0u);
  }
  EXPECT_EQ(testsupport::readFile(target), content('n'));
  EXPECT_EQ(names(folder), (std::set<std::string>{"Outro.pdf", "Resumo.pdf"}));

  // A name that cannot be recorded is never made: the old file stays.
  {
    AtomicFile::NameWatch watch(target, [](const fs::path&, std::optional<ino_t>) { return false; });
    std::error_code ec;
    EXPECT_FALSE(platform::writeFileAtomically(target, "new", ec));
    EXPECT_EQ(ec.value(), ECANCELED);
  }
  EXPECT_EQ(testsupport::readFile(target), content('n'));
  EXPECT_EQ(names(folder), (std::set<std::string>{"Outro.pdf", "Resumo.pdf"}));
}

INSTANTIATE_TEST_SUITE_P(Disks, TemporaryNames, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Fat" : "OwnDisk"; });

} // namespace
