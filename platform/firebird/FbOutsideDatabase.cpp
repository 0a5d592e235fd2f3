#include "platform/firebird/FbOutsideDatabase.h"


#include "platform/Text.h"
#include "platform/Cp1252.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

extern char** environ;

namespace platform::fb {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The validation of a sound file needs far less; a child that grows past
// this is treated as hung (a damaged counter can make the engine allocate
// without end).
constexpr long long kMemoryLimitBytes = 1536ll * 1024 * 1024;
// The engine's start, then ten megabytes a second, which any disk reads and
// the validation of a sound file keeps up with several times over.
constexpr std::int64_t kBaseTime = 4000;
constexpr std::int64_t kTimePerMegabyte = 100;
constexpr size_t kMaxReport = 16 * 1024;

OutsideDatabaseCheck result(OutsideDatabaseCheck::Result r, std::string detailCp1252) {
  OutsideDatabaseCheck c;
  c.result = r;
  c.detail = std::move(detailCp1252);
  return c;
}

fs::path verifierBesideExecutable() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path() / kVerifierProgram;
}

fs::path verifierBesideLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&verifyOutsideDatabase), &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  const fs::path lib = fs::canonical(info.dli_fname, ec);
  return ec ? fs::path() : lib.parent_path() / kVerifierProgram;
}

fs::path findVerifier() {
  for (const fs::path& p : {verifierBesideExecutable(), verifierBesideLibrary()})
    if (!p.empty() && ::access(p.c_str(), X_OK) == 0) return p;
  return {};
}

long long residentBytes(pid_t pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  long long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * ::sysconf(_SC_PAGESIZE);
}

std::string trimmed(std::string_view s) { return std::string(platform::trimRight(s)); }

struct Child {
  pid_t pid = -1;
  int output = -1;
};

// Starts the verifier in a process group of its own, its output (both
// streams) into a pipe; stdin from /dev/null.
bool spawnVerifier(const fs::path& program, const std::string& database, Child& child, std::string& why) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    why = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  // Signals the program may block or ignore go back to their defaults.
  sigset_t none, reset;
  sigemptyset(&none);
  sigemptyset(&reset);
  for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&reset, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &reset);

  std::string programText = program.string();
  std::string databaseText = database;
  char* argv[] = {programText.data(), databaseText.data(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, programText.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    why = std::error_code(rc, std::generic_category()).message();
    return false;
  }
  child.pid = pid;
  child.output = fds[0];
  return true;
}

// Reads what is there (up to kMaxReport kept); false at end of output.
bool drain(int fd, std::string& report) {
  char buf[4096];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) {
    if (report.size() < kMaxReport) report.append(buf, std::min(static_cast<size_t>(n), kMaxReport - report.size()));
    return true;
  }
  return n < 0 && errno == EINTR;
}

void killGroup(pid_t pid) {
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
}

} // namespace

std::chrono::milliseconds verificationTimeFor(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  const std::uint64_t megabytes = ec ? 0 : size / (1024 * 1024);
  return std::chrono::milliseconds(kBaseTime + kTimePerMegabyte * static_cast<std::int64_t>(megabytes));
}

OutsideDatabaseCheck verifyOutsideDatabase(const std::string& path, std::chrono::milliseconds timeout,
                                           const std::function<bool()>& stop) {
  using R = OutsideDatabaseCheck::Result;
  // The header first, here: a page-buffer bomb never reaches any engine.
  const HeaderCheck header = checkHeaderPage(path);
  const auto answer = [&](R r, std::string detailCp1252) {
    OutsideDatabaseCheck c = result(r, std::move(detailCp1252));
    c.header = header.header;
    return c;
  };
  switch (header.result) {
  case HeaderCheck::Result::Sound:
    break;
  case HeaderCheck::Result::Unreadable:
    return answer(R::Unreadable, header.problem);
  case HeaderCheck::Result::OtherVersion:
    return answer(R::OtherVersion, header.problem);
  case HeaderCheck::Result::Damaged:
    return answer(R::Damaged, header.problem);
  }

  const fs::path program = findVerifier();
  if (program.empty())
    return answer(R::NotVerified, utf8ToCp1252("O programa de validação do banco de dados (") + kVerifierProgram +
                                      utf8ToCp1252(") não foi encontrado. Instale o programa novamente."));
  Child child;
  std::string why;
  if (!spawnVerifier(program, path, child, why))
    return answer(R::NotVerified, utf8ToCp1252("Não foi possível executar o programa de validação do banco de dados: ") + why);

  std::string report;
  bool outputOpen = true;
  int status = 0;
  bool ended = false;
  bool overMemory = false;
  bool cancelled = false;
  const auto deadline = Clock::now() + timeout;
  while (!ended) {
    if (outputOpen) {
      pollfd p{child.output, POLLIN, 0};
      const int ready = ::poll(&p, 1, 20);
      if (ready > 0) outputOpen = drain(child.output, report);
    } else {
      ::usleep(20000);
    }
    const pid_t w = ::waitpid(child.pid, &status, WNOHANG);
    if (w == child.pid) {
      ended = true;
      break;
    }
    if (w < 0 && errno == ECHILD) {
      // Someone else collected it: how it ended is unknown.
      ::close(child.output);
      return answer(R::Crashed, utf8ToCp1252("A validação do banco de dados terminou sem informar o resultado."));
    }
    if (Clock::now() >= deadline) break;
    if (residentBytes(child.pid) > kMemoryLimitBytes) {
      overMemory = true;
      break;
    }
    if (stop && stop()) {
      cancelled = true;
      break;
    }
  }
  if (!ended) {
    killGroup(child.pid);
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(child.output);
    if (cancelled) return answer(R::Cancelled, utf8ToCp1252("A verificação do banco de dados foi cancelada."));
    return answer(R::Hung, overMemory ? utf8ToCp1252("A validação do banco de dados consumiu memória sem limite e foi interrompida.")
                                      : utf8ToCp1252("A validação do banco de dados não terminou no tempo previsto e foi interrompida."));
  }
  // The rest of the output, for a moment at most.
  const auto lastWords = Clock::now() + std::chrono::seconds(1);
  while (outputOpen && Clock::now() < lastWords) {
    pollfd p{child.output, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) break;
    outputOpen = drain(child.output, report);
  }
  ::close(child.output);
  report = trimmed(report);

  if (WIFSIGNALED(status))
    return answer(R::Crashed, utf8ToCp1252("A validação do banco de dados terminou de forma anormal (sinal ") +
                                  std::to_string(WTERMSIG(status)) + ").");
  switch (WEXITSTATUS(status)) {
  case verifier::kSound:
    return answer(R::Sound, {});
  case verifier::kUnreadable:
    return answer(R::Unreadable, report);
  case verifier::kOtherVersion:
    return answer(R::OtherVersion, report);
  case verifier::kDamaged:
    return answer(R::Damaged, report);
  default:
    return answer(R::Crashed, utf8ToCp1252("A validação do banco de dados terminou de forma anormal (código ") +
                                  std::to_string(WEXITSTATUS(status)) + ")." + (report.empty() ? "" : "\n" + report));
  }
}

} // namespace platform::fb
