// The record of the names a run makes beside the clerk's files: only an
// ended run's names go, and only while they are still the files it made.
#include "platform/files/AtomicFile.h"
#include "platform/files/MadeNames.h"
#include "support/ArquivosAlheios.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <string>

using platform::AtomicFile;
using platform::MadeNames;
using testsupport::ChildProcess;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

std::set<std::string> names(const fs::path& folder) {
  std::set<std::string> r;
  for (const auto& e : fs::directory_iterator(folder)) r.insert(e.path().filename().string());
  return r;
}

// A child that leaves the new content of target under its temporary name
// (finished, not in place) and then waits; its process.
pid_t leavesANameAndWaits(const fs::path& target, int& ready) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    AtomicFile f;
    if (f.create(target) && f.write("novo") && f.finish()) (void)!::write(fds[1], "p", 1);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  ready = fds[0];
  return child;
}

std::string leftBeside(const fs::path& folder, const std::set<std::string>& before) {
  for (const std::string& n : names(folder))
    if (!before.count(n)) return n;
  return {};
}

TEST(MadeNames, ARunAtWorkKeepsItsNamesAndAFileThatTookTheNameStays) {
  if (ChildProcess::ranAlone()) return;
  TempDir dir;
  const testsupport::ArquivosAlheios alheios(dir.path(), "Resumo.pdf");
  const fs::path target = dir / "Resumo.pdf";
  testsupport::writeFile(target, "antigo");
  const std::set<std::string> before = names(dir.path());

  // At work: its name stays, whoever starts meanwhile.
  int ready = -1;
  const pid_t child = leavesANameAndWaits(target, ready);
  ASSERT_GT(child, 0);
  char c = 0;
  ASSERT_EQ(::read(ready, &c, 1), 1) << "the child did not get to its temporary name";
  ::close(ready);
  const std::string name = leftBeside(dir.path(), before);
  ASSERT_FALSE(name.empty());
  std::error_code ec;
  ASSERT_TRUE(MadeNames::removeLeftovers(ec)) << ec.message();
  MadeNames::removeLeftoversFor(target);
  EXPECT_TRUE(fs::exists(dir / name));

  // Ended, but another file has the name now (the clerk's, made after; the
  // run's own is kept elsewhere meanwhile, so the new one has a number of
  // its own): it stays.
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  const fs::path kept = dir.path().parent_path() / (dir.path().filename().string() + ".feito");
  fs::rename(dir / name, kept);
  testsupport::writeFile(dir / name, "do escriturário");
  ASSERT_TRUE(MadeNames::removeLeftovers(ec)) << ec.message();
  fs::remove(kept);
  EXPECT_EQ(testsupport::readFile(dir / name), "do escriturário");
  EXPECT_EQ(testsupport::readFile(target), "antigo");
  EXPECT_EQ(alheios.Mudancas(), std::vector<std::string>{});
}

} // namespace
