#pragma once
// Named guards against a second running copy of a program. A guard is a lock
// on a file named after it in the user's runtime folder: the lock belongs to
// the open file and goes with the process however it ends, so a crashed copy
// never leaves a stale guard behind.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class InstanceGuard {
public:
  // Takes the guard of that name; held() tells whether it was free.
  explicit InstanceGuard(std::string_view name);
  // Gives the guard back (a program keeps its guards until it ends).
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  bool held() const { return fd_ >= 0; }
  // True when the lock file could not be made at all (the guard is then not
  // in force; the caller goes on without it).
  bool failed() const { return failed_; }

  // Whether another holder has the guard of that name, without taking it.
  static bool heldElsewhere(std::string_view name);

  // Folder of the lock files: $XDG_RUNTIME_DIR, else the temporary folder
  // (one per user). Tests set their own.
  static std::filesystem::path folder();
  static void setFolder(const std::filesystem::path& folder);
  static std::filesystem::path fileOf(std::string_view name);

private:
  int fd_ = -1;
  bool failed_ = false;
};

} // namespace platform
