#include "platform/Process.h"

#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace platform {

bool startAndWait(const std::filesystem::path& program) {
  std::string path = program.string();
  if (path.empty()) return false;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = 0;
  // posix_spawn reports a program that cannot be executed as its result.
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

} // namespace platform
