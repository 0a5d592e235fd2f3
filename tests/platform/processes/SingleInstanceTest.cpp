/*
 * Checks a guard that one holder at a time can have per name, backed by a lock file in a folder
 * set for the whole class. SetUp points that folder into a temporary directory before a guard is
 * made, and TearDown resets it. The tests cover refusal within one process, release by a killed
 * one, and a folder that cannot be made.
 */
#include "platform/processes/SingleInstance.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using platform::InstanceGuard;

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
  void SetUp() override { InstanceGuard::setFolder(dir_.path() / "run"); }
  void TearDown() override { InstanceGuard::setFolder({}); }
  testsupport::TempDir dir_;
};

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  {
    InstanceGuard primeiro("This is a unique string!");
    ASSERT_TRUE(primeiro.held());
    InstanceGuard segundo("This is a unique string!");
    EXPECT_FALSE(segundo.held());
    // held() is false both when another has the guard and when it could not be set up; failed()
    // tells the two apart.
    EXPECT_FALSE(segundo.failed());
    EXPECT_TRUE(InstanceGuard::heldElsewhere("This is a unique string!"));
    // Another name is another guard.
    InstanceGuard outro("GDLumo");
    EXPECT_TRUE(outro.held());
  }
  EXPECT_FALSE(InstanceGuard::heldElsewhere("This is a unique string!"));
  InstanceGuard depois("This is a unique string!");
  EXPECT_TRUE(depois.held());
}

// A process that ends without letting go (a crash) leaves no stale guard:
// the lock file stays, the lock does not.
TEST_F(SingleInstanceTest, GuardGoesWithAProcessThatDies) {
  int canal[2];
  ASSERT_EQ(::pipe(canal), 0);
  pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    auto* guarda = new InstanceGuard("GDLumo"); // never freed: the process dies holding it
    char sinal = guarda->held() ? 'S' : 'N';
    (void)!::write(canal[1], &sinal, 1);
    ::pause();
    ::_exit(0);
  }
  char sinal = 0;
  // read blocks until the child has tried for the guard, so the checks below cannot run ahead of
  // it.
  ASSERT_EQ(::read(canal[0], &sinal, 1), 1);
  EXPECT_EQ(sinal, 'S');
  EXPECT_TRUE(InstanceGuard::heldElsewhere("GDLumo"));
  ::kill(filho, SIGKILL);
  ::waitpid(filho, nullptr, 0);
  ::close(canal[0]);
  ::close(canal[1]);
  EXPECT_TRUE(std::filesystem::exists(InstanceGuard::fileOf("GDLumo")));
  InstanceGuard depois("GDLumo");
  EXPECT_TRUE(depois.held());
}

TEST_F(SingleInstanceTest, UnwritableFolderLeavesTheGuardOutOfForce) {
  testsupport::writeFile(dir_.path() / "arquivo", "x");
  // A regular file stands as the parent, so the folder cannot be created whatever the user's
  // permissions, root included.
  InstanceGuard::setFolder(dir_.path() / "arquivo" / "sub");
  InstanceGuard guarda("GDLumo");
  EXPECT_FALSE(guarda.held());
  EXPECT_TRUE(guarda.failed());
}

} // namespace
