#include "platform/processes/SingleInstance.h"

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

std::filesystem::path& folderOverride() {
  static std::filesystem::path folder;
  return folder;
}

// Guard names are free text ("This is a unique string!"): keep letters and
// digits, turn the rest into '_' so the name is a plain file name.
std::string fileNameOf(std::string_view name) {
  std::string out = "guard-";
  for (unsigned char c : name) out += (std::isalnum(c) != 0) ? static_cast<char>(c) : '_';
  return out + ".lock";
}

int openLockFile(std::string_view name) {
  std::filesystem::path file = InstanceGuard::fileOf(name);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

} // namespace

InstanceGuard::InstanceGuard(std::string_view name) {
  int fd = openLockFile(name);
  if (fd < 0) {
    failed_ = true;
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

InstanceGuard::~InstanceGuard() {
  if (fd_ >= 0) ::close(fd_); // closing the file releases the lock
}

bool InstanceGuard::heldElsewhere(std::string_view name) {
  int fd = openLockFile(name);
  if (fd < 0) return false;
  bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return busy;
}

std::filesystem::path InstanceGuard::folder() {
  if (!folderOverride().empty()) return folderOverride();
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
  return std::filesystem::temp_directory_path() / ("suite-" + std::to_string(::getuid()));
}

void InstanceGuard::setFolder(const std::filesystem::path& folder) { folderOverride() = folder; }

std::filesystem::path InstanceGuard::fileOf(std::string_view name) { return folder() / fileNameOf(name); }

} // namespace platform
