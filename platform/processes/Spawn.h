#pragma once
// How the suite starts every other program (outside programs, the desktop's
// opener and its queries, the database layer's helpers): the child gets its
// standard input, output and error and no other descriptor of this process,
// whoever opened it and however. The database engine opens its files
// without close-on-exec, and a child that kept one (a browser stays open for
// hours) would keep the file and its locks: the program could not open its
// declaration again until that child ended. The child also gets every
// signal back at its default and none blocked, since the programs hold some
// back while their databases open.

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

struct SpawnOptions {
  static constexpr int kSameStream = -1;  // this process's own
  static constexpr int kNullDevice = -2;  // /dev/null
  // What the child gets as its descriptors 0, 1 and 2: a descriptor of this
  // process (a pipe's end), or one of the two above.
  int standard[3] = {kSameStream, kSameStream, kSameStream};
  // A process group of its own, so that ending the group ends all it starts.
  bool ownGroup = false;
  // A session of its own: the child outlives the program, its terminal and
  // its session alike.
  bool ownSession = false;
  // "NAME=value" entries ending in a null; null: this process's environment.
  char* const* environment = nullptr;
};

// Starts program (a path, not looked up) with arguments, the program's name
// first. Answers 0 with pid set, or the reason it could not be started (an
// errno value: missing, not executable, ...).
int spawnProgram(const std::string& program, const std::vector<std::string>& arguments, const SpawnOptions& options,
                 pid_t& pid);

} // namespace platform
