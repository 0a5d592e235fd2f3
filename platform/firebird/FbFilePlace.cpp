#include "platform/firebird/FbFilePlace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

namespace platform::fb {

namespace {

std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool sameFile(const struct stat& st, dev_t device, ino_t inode) {
  return S_ISREG(st.st_mode) && st.st_dev == device && st.st_ino == inode;
}

// Written whole, over short writes and interruptions.
int writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

} // namespace

KeptFile::~KeptFile() {
  if (fd_ >= 0) ::close(fd_);
}

KeptFile::KeptFile(KeptFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

KeptFile& KeptFile::operator=(KeptFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

KeptFile KeptFile::reopen(int descriptor) {
  // Through the descriptor's link, which reaches the file even when it has
  // no name left; a new open file of its own, so that closing it takes no
  // lock from the descriptor's holder.
  if (descriptor < 0) return {};
  return KeptFile(::open(descriptorPath(descriptor).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
}

int KeptFile::copyTo(const std::string& target) const {
  if (fd_ < 0) return EBADF;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return errno;
  std::filesystem::path folder = std::filesystem::path(target).parent_path();
  if (folder.empty()) folder = ".";

  // Unnamed in the target's folder where the file system allows it: a copy
  // broken off leaves nothing behind.
  std::string temporary;
  int out = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (out < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    for (int i = 0; out < 0; ++i) {
      temporary = target + ".copia~" + (i > 0 ? std::to_string(i) : std::string());
      out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
      if (out < 0 && (errno != EEXIST || i >= 99)) return errno;
    }
  }
  // The copy's descriptor closed and its temporary name gone.
  const auto drop = [&](int error) {
    ::close(out);
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return error;
  };

  std::vector<char> buffer(std::size_t{1} << 20);
  for (off_t offset = 0;;) {
    const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return drop(errno);
    if (n == 0) break;
    if (const int error = writeAll(out, buffer.data(), static_cast<size_t>(n))) return drop(error);
    offset += n;
  }
  // A file system without permissions keeps its own.
  static_cast<void>(::fchmod(out, st.st_mode & 07777));
  if (::fsync(out) != 0) return drop(errno);
  const int named = temporary.empty()
                        ? ::linkat(AT_FDCWD, descriptorPath(out).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW)
                        : ::link(temporary.c_str(), target.c_str());
  if (named != 0) return drop(errno);
  drop(0);
  // The new name on the disk as well.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    static_cast<void>(::fsync(dir));
    ::close(dir);
  }
  return 0;
}

namespace detail {

int descriptorOf(dev_t device, ino_t inode) {
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (const dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == ::dirfd(dir)) continue;
    struct stat st {};
    if (::fstat(static_cast<int>(fd), &st) == 0 && sameFile(st, device, inode)) {
      found = static_cast<int>(fd);
      break;
    }
  }
  ::closedir(dir);
  return found;
}

FilePlace placeOf(const std::string& name, dev_t device, ino_t inode) {
  FilePlace place;
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) {
    if (sameFile(st, device, inode)) return place;
    place.nameTaken = true;
  } else if (errno != ENOENT && errno != ENOTDIR) {
    place.state = FilePlace::State::Unknown;
    return place;
  }
  const int fd = descriptorOf(device, inode);
  struct stat held {};
  if (fd < 0 || ::fstat(fd, &held) != 0) {
    place.state = FilePlace::State::Unknown;
    return place;
  }
  if (held.st_nlink == 0) {
    place.state = FilePlace::State::Removed;
    return place;
  }
  place.state = FilePlace::State::Moved;
  // The name the system gives the open file: the one it was moved to. One
  // that no longer leads to it (another of its names was removed) says
  // nothing.
  char link[PATH_MAX];
  const ssize_t n = ::readlink(descriptorPath(fd).c_str(), link, sizeof link);
  if (n > 0 && static_cast<size_t>(n) < sizeof link) {
    const std::string now(link, static_cast<size_t>(n));
    struct stat there {};
    if (::stat(now.c_str(), &there) == 0 && sameFile(there, device, inode)) place.movedTo = now;
  }
  return place;
}

} // namespace detail

} // namespace platform::fb
