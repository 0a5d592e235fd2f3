#pragma once
// A piece of a test run in a forked child, to be killed where it says so
// (SIGKILL: what a power cut or the task manager leaves behind) or to run
// under limits of its own (a file-size limit standing for a full device).
//
// The embedded database engine runs threads inside the process, and a fork
// copies only the calling thread: the engine must not have started in the
// test process before the fork. A case that forks first and uses the engine
// only in the child (and in itself after the child ended) is sound in a
// process where nothing ran before it; CTest runs the cases of a suite in
// groups, one process per group, so such a case starts with ranAlone(),
// which runs it again in a new process when an earlier case left threads.

#include "support/CaseProgress.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// Waits for a child to end, at most limit; one still running then is killed.
// True when it ended by itself, with its status in status.
inline bool endsWithin(pid_t child, int& status, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (::waitpid(child, &status, WNOHANG) == child) return true;
    if (std::chrono::steady_clock::now() > until) {
      ::kill(child, SIGKILL);
      while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
      return false;
    }
    ::usleep(20000);
  }
}

class ChildProcess {
public:
  struct End {
    bool killed = false;    // killed by the parent where the child asked for it
    bool signalled = false; // ended by any signal
    int exitCode = -1;      // the child's exit code when it ended by itself
    bool reachedStop = false;
  };

  // Runs body in a child. When body calls stopHere(), the child tells the
  // parent and waits; the parent kills it. When body returns, the child ends
  // with its result as exit code, without the process's exit handlers.
  static End run(const std::function<int()>& body) {
    int fds[2];
    End end;
    if (::pipe(fds) != 0) return end;
    const pid_t child = ::fork();
    if (child < 0) return end;
    if (child == 0) {
      ::close(fds[0]);
      signalFd() = fds[1];
      const int code = body();
      ::_exit(code);
    }
    ::close(fds[1]);
    char c = 0;
    end.reachedStop = ::read(fds[0], &c, 1) == 1;
    if (end.reachedStop) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    end.signalled = WIFSIGNALED(status);
    end.killed = end.reachedStop && end.signalled && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    return end;
  }

  // In the child: tells the parent to kill it now, and waits for that.
  [[noreturn]] static void stopHere() {
    const char c = 'k';
    (void)!::write(signalFd(), &c, 1);
    for (;;) ::pause();
  }

  // True when this process runs one thread only, so that a fork is sound.
  static bool singleThreaded() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8)) == 1;
    return false;
  }

  // A case that forks calls this first: in a process that already runs other
  // threads (an earlier case of its group started the engine, say), the case
  // runs again alone, in a new process of this test program, whose progress
  // file (support/CaseProgress.h) must show exactly that case passed; true
  // then, and the caller returns at once. A case skipped there is skipped
  // here with its reason. That process runs the case where it is, threads or
  // not (a platform plugin may start its own): a second generation would
  // meet the same threads and start a third.
  static bool ranAlone() {
    if (singleThreaded() || runsOneCaseAlone()) return false;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string caso = std::string(info->test_suite_name()) + "." + info->name();
    std::string programa(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", programa.data(), programa.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= programa.size()) {
      ADD_FAILURE() << "this test program's own file could not be read: " << std::strerror(errno);
      return true;
    }
    programa.resize(static_cast<std::size_t>(n));
    const std::string arquivo = progress::newFile();
    if (arquivo.empty()) {
      ADD_FAILURE() << "no progress file for the case's own process: " << std::strerror(errno);
      return true;
    }
    std::string filtro = "--gtest_filter=" + caso;
    char* argumentos[] = {programa.data(), filtro.data(), nullptr};
    std::vector<std::string> ambiente;
    const std::string progresso = std::string(progress::kFileVariable) + "=";
    const std::string sozinho = std::string(progress::kAloneVariable) + "=";
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, progresso.c_str(), progresso.size()) != 0 &&
          std::strncmp(*e, sozinho.c_str(), sozinho.size()) != 0)
        ambiente.emplace_back(*e);
    ambiente.push_back(progresso + arquivo);
    ambiente.push_back(sozinho + "1");
    std::vector<char*> variaveis;
    for (std::string& v : ambiente) variaveis.push_back(v.data());
    variaveis.push_back(nullptr);
    pid_t filho = 0;
    if (const int erro = ::posix_spawn(&filho, programa.c_str(), nullptr, nullptr, argumentos, variaveis.data())) {
      ::unlink(arquivo.c_str());
      ADD_FAILURE() << "the case could not run in a process of its own: " << std::strerror(erro);
      return true;
    }
    int status = 0;
    while (::waitpid(filho, &status, 0) < 0 && errno == EINTR) {
    }
    const progress::GroupOutcome fim = progress::judge({caso}, progress::takeFile(arquivo), status);
    if (fim.failed) {
      ADD_FAILURE() << "the case failed in a process of its own (its report is above):\n" << progress::report(fim);
    } else if (fim.skipped) {
      GTEST_MESSAGE_(fim.cases.front().reason.c_str(), ::testing::TestPartResult::kSkip);
    }
    return true;
  }

  // True in the process ranAlone() started for one case (support/TestMain.cpp).
  static bool runsOneCaseAlone();

private:
  static int& signalFd() {
    static int fd = -1;
    return fd;
  }
};

} // namespace testsupport
