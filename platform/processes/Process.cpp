#include "platform/processes/Process.h"

#include "platform/processes/Spawn.h"

#include <cerrno>
#include <string>
#include <sys/wait.h>

namespace platform {

bool startAndWait(const std::filesystem::path& program) {
  const std::string path = program.string();
  if (path.empty()) return false;
  pid_t pid = 0;
  // A program that cannot be executed is reported as the spawn's result.
  if (spawnProgram(path, {path}, {}, pid) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

} // namespace platform
