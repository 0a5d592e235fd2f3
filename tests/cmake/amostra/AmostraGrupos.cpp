// Material of TestRunTest, never run by the test run itself: each suite is
// a group whose cases do what a case may do to the run of its group.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

// A thread that lasts as long as the process, as a platform plugin's may.
void threadThatStays() {
  std::thread([] {
    for (;;) ::pause();
  }).detach();
}

// Which process of a chain of ranAlone() this is for the current case: 1 in
// the group's own (the count goes down the chain in the environment).
int generation() {
  const std::string variavel =
      std::string("AMOSTRA_GERACAO_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const char* g = std::getenv(variavel.c_str());
  const int here = (g ? std::atoi(g) : 0) + 1;
  ::setenv(variavel.c_str(), std::to_string(here).c_str(), 1);
  return here;
}

} // namespace

// A skip between passing cases.
TEST(Pulados, Antes) {}
TEST(Pulados, Pula) { GTEST_SKIP() << "nenhuma impressora aqui"; }
TEST(Pulados, Depois) {}

// The third case ends the process with status 0, as platform::endProgram()
// does when no event loop runs.
TEST(SaiCedo, Primeiro) {}
TEST(SaiCedo, Segundo) {}
TEST(SaiCedo, Sai) {
  EXPECT_EQ(1, 2);
  std::exit(0);
}
TEST(SaiCedo, Quarto) {}
TEST(SaiCedo, Quinto) {}

// A case set aside.
TEST(Desligados, Passa) {}
TEST(Desligados, DISABLED_Parado) { FAIL() << "a disabled case ran"; }

// Cases that fork, in processes that have threads from before the case and
// keep them: the group's own, and the one ranAlone() starts.
TEST(Sozinho, ComFios) {
  const int aqui = generation();
  ASSERT_LE(aqui, 2) << "ranAlone() started a process for the case from the one it had started for it";
  threadThatStays();
  if (testsupport::ChildProcess::ranAlone()) return;
  EXPECT_EQ(aqui, 2);
}
TEST(Sozinho, PulaSozinho) {
  const int aqui = generation();
  ASSERT_LE(aqui, 2) << "ranAlone() started a process for the case from the one it had started for it";
  threadThatStays();
  if (testsupport::ChildProcess::ranAlone()) return;
  GTEST_SKIP() << "sem montagens aqui";
}
