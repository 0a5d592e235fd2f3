#include "platform/windows/EventPump.h"
#include "platform/end/ProcessEnd.h"
#include "platform/windows/Dialogs.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs passo in a child process of its own; true when the child ended by
// itself within limite (its status in estado), else it is killed.
bool FilhoTerminaEm(const std::function<void()>& passo, std::chrono::seconds limite, int& estado) {
  const pid_t filho = ::fork();
  if (filho == 0) {
    passo();
    ::_exit(0);
  }
  if (filho < 0) return false;
  return testsupport::endsWithin(filho, estado, limite);
}

// What a busy machine may add to a bound.
constexpr int kMargem = 10;

void Espera() {
  for (;;) ::pause();
}

} // namespace

// An exit handler that never returns (as the database engine's shutdown
// was seen doing) leaves a process bounded this way ending all the same,
// cut short; so does a process that never gets to end, however often the
// bound is asked for again with a longer while.
TEST(ProcessEnd, AProcessWhoseEndIsBoundedEndsWithinTheBoundCutShort) {
  struct Caso {
    const char* nome;
    std::function<void()> passo;
  };
  const Caso casos[] = {
      {"exit handler that never returns",
       [] {
         std::atexit(Espera);
         platform::boundExit(1);
         platform::boundTheExit();
         std::exit(0);
       }},
      {"end that never comes",
       [] {
         platform::boundEnd(1);
         platform::boundEnd(1000);
         Espera();
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    int estado = 0;
    ASSERT_TRUE(FilhoTerminaEm(caso.passo, std::chrono::seconds(1 * kMargem), estado)) << "still running";
    ASSERT_TRUE(WIFEXITED(estado)) << "ended by signal " << WTERMSIG(estado);
    EXPECT_EQ(WEXITSTATUS(estado), platform::kEndCutShort);
  }
}

// A failure the program cannot go on after ends it through its own end,
// wherever it comes from: with no event loop running (the start, before
// the main loop), the process goes on to that end instead of exiting on
// the spot; the end is requested (boxes answer nothing, loops return at
// once) with the first status given.
TEST(ProcessEnd, EndProgramRequestsTheProgramsOwnEndWithItsStatus) {
  int estado = 0;
  ASSERT_TRUE(FilhoTerminaEm(
      [] {
        platform::endProgram(3);
        platform::endProgram(5);
        const bool pedido = platform::endRequested() && platform::requestedEndStatus() == 3;
        ::_exit(pedido ? 42 : 43);
      },
      std::chrono::seconds(kMargem), estado));
  ASSERT_TRUE(WIFEXITED(estado)) << "ended by signal " << WTERMSIG(estado);
  EXPECT_EQ(WEXITSTATUS(estado), 42);
}
