// What CTest starts for a group of cases (cmake/TestGroups.cmake):
//   suite_run_group NAME TIME_LIMIT PROGRAM CASE...
// Runs PROGRAM on those cases with a progress file (support/CaseProgress.h)
// and judges the group by what the file shows, not by the exit status
// alone: a process that ended before its last case ended fails, whatever
// its status. A case that did not pass is named here, in the test's output;
// with SUITE_TEST_RECORDS naming a folder, also in a file there, which
// scripts/run-tests.sh reads to name them all at the end of the run.
// Exit status: 0 every case passed, kSkipStatus some were skipped or
// disabled and none failed (CTest's SKIP_RETURN_CODE), 1 a failure.
#include "support/CaseProgress.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace progress = testsupport::progress;

namespace {

constexpr int kSkipStatus = 77;

// Waits for the child, which leads a process group of its own: at the time
// limit the group is killed, with whatever the cases started in it and left
// behind; an interruption of this runner (Ctrl-C, CTest ending it) goes to
// the group. True when the child ended by itself.
bool waitFor(pid_t child, int limitSeconds, const sigset_t& watched, int& status) {
  timespec until{};
  ::clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += limitSeconds;
  for (;;) {
    const pid_t r = ::waitpid(child, &status, WNOHANG);
    if (r == child) return true;
    if (r < 0 && errno != EINTR) return true;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec > until.tv_sec || (now.tv_sec == until.tv_sec && now.tv_nsec >= until.tv_nsec)) break;
    timespec left{until.tv_sec - now.tv_sec, until.tv_nsec - now.tv_nsec};
    if (left.tv_nsec < 0) {
      left.tv_nsec += 1000000000L;
      --left.tv_sec;
    }
    const int sig = ::sigtimedwait(&watched, nullptr, &left); // a child's end, an interruption or the limit
    if (sig > 0 && sig != SIGCHLD) ::kill(-child, sig);
  }
  ::kill(-child, SIGKILL);
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s NAME TIME_LIMIT PROGRAM CASE...\n", argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  const int limit = std::atoi(argv[2]);
  const std::string program = argv[3];
  const std::vector<std::string> chosen(argv + 4, argv + argc);

  const std::string progressFile = progress::newFile();
  if (progressFile.empty()) {
    std::perror("progress file");
    return 1;
  }

  std::string filter = "--gtest_filter=";
  for (std::size_t i = 0; i < chosen.size(); ++i) filter += (i ? ":" : "") + chosen[i];

  sigset_t watched;
  sigemptyset(&watched);
  for (int sig : {SIGCHLD, SIGINT, SIGTERM, SIGHUP}) sigaddset(&watched, sig);
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &watched, &before);
  const pid_t parent = ::getpid();
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    ::unlink(progressFile.c_str());
    return 1;
  }
  if (child == 0) {
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::setpgid(0, 0);
    // The program ends with this runner, however CTest ends it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    ::setenv(progress::kFileVariable, progressFile.c_str(), 1);
    char* args[] = {const_cast<char*>(program.c_str()), filter.data(), nullptr};
    ::execv(program.c_str(), args);
    std::fprintf(stderr, "%s: %s\n", program.c_str(), std::strerror(errno));
    ::_exit(127);
  }
  ::setpgid(child, child); // as the child does, whichever comes first
  int status = 0;
  const bool byItself = waitFor(child, limit, watched, status);
  const progress::GroupOutcome group =
      progress::judge(chosen, progress::takeFile(progressFile), status, byItself ? 0 : limit);
  const std::string report = progress::report(group);
  if (!report.empty()) {
    const std::string title = name + (group.failed ? ": failed" : ": some cases did not run") + "\n";
    std::fputs(("\n" + title + report).c_str(), stdout);
    std::fflush(stdout);
    if (const char* records = std::getenv("SUITE_TEST_RECORDS"); records && *records) {
      std::string file = name;
      for (char& c : file)
        if (c == '/') c = '_';
      std::ofstream out(std::string(records) + "/" + (group.failed ? "1-" : "2-") + file + ".txt", std::ios::binary);
      out << title << report;
    }
  }
  return group.failed ? 1 : group.skipped ? kSkipStatus : 0;
}
