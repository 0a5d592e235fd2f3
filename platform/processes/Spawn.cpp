/*
 * Turns the options into posix_spawn file actions and attributes, launches the program and frees
 * both again. The result is posix_spawn's own error number, and after a 0 the child is the
 * caller's to wait for.
 */
#include "platform/processes/Spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

extern char** environ;

namespace platform {

int spawnProgram(const std::string& program, const std::vector<std::string>& arguments, const SpawnOptions& options,
                 pid_t& pid) {
  // A copy, because argv takes writable pointers; args must not change once they are taken.
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order added: with standard {-1, 5, 1}, descriptor 1 becomes a copy of 5
  // first, so 2 then gets 5 as well. Sources above 2 must still be open here, so the closing comes
  // last.
  for (int target = 0; target < 3; ++target) {
    const int source = options.standard[target];
    if (source == SpawnOptions::kNullDevice)
      posix_spawn_file_actions_addopen(&actions, target, "/dev/null", target == 0 ? O_RDONLY : O_WRONLY, 0);
    else if (source >= 0)
      posix_spawn_file_actions_adddup2(&actions, source, target);
  }
  // Closed in the child, in the table it copied at its start: whatever any
  // thread here had open by then goes, close-on-exec or not.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (options.ownGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  if (options.ownSession) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attr, flags);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);

  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(),
                             options.environment ? options.environment : environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc;
}

} // namespace platform
