#include "platform/firebird/FbFilePlace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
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

// Read from offset until size bytes or the end, over short reads and
// interruptions; -1 on failure (errno says why).
ssize_t readFull(int fd, char* data, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// The file system gives a file no second name (FAT, exFAT, some network
// and FUSE file systems): a hard link is refused.
bool noHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

// The folder's new name on the disk as well: 0, or the system's error. A
// file system that has no folder of its own to write answers EINVAL.
int syncFolder(const std::filesystem::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return errno;
  const int error = ::fsync(dir) == 0 || errno == EINVAL ? 0 : errno;
  ::close(dir);
  return error;
}

// A name this process gave to the file it wrote (st), taken back: one the
// disk may not keep is no copy. A file that took the name meanwhile stays.
void takeNameBack(const std::string& target, const struct stat& st) {
  struct stat now {};
  if (::lstat(target.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
    ::unlink(target.c_str());
}

// The temporary file gets the name target, replacing nothing: by a hard
// link (the temporary name then goes), else by a rename told not to
// replace, else, on a file system that cannot be told so, by a rename once
// the name was found free.
int nameWithoutReplacing(const std::string& temporary, const std::string& target) {
  if (::link(temporary.c_str(), target.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return 0;
  }
  if (!noHardLinks(errno)) return errno;
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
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

// The whole file into out, with the file's permissions, on the disk.
int KeptFile::writeInto(int out) const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return errno;
  std::vector<char> buffer(std::size_t{1} << 20);
  for (off_t offset = 0;;) {
    const ssize_t n = readFull(fd_, buffer.data(), buffer.size(), offset);
    if (n < 0) return errno;
    if (n == 0) break;
    if (const int error = writeAll(out, buffer.data(), static_cast<size_t>(n))) return error;
    offset += n;
  }
  // A file system without permissions keeps its own.
  static_cast<void>(::fchmod(out, st.st_mode & 07777));
  return ::fsync(out) == 0 ? 0 : errno;
}

int KeptFile::copyTo(const std::string& target) const {
  if (fd_ < 0) return EBADF;
  std::filesystem::path folder = std::filesystem::path(target).parent_path();
  if (folder.empty()) folder = ".";

  // Unnamed in the target's folder where the file system allows it: a copy
  // broken off leaves nothing behind.
  if (const int out = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); out >= 0) {
    int error = writeInto(out);
    struct stat st {};
    if (error == 0 && ::fstat(out, &st) != 0) error = errno;
    if (error == 0 &&
        ::linkat(AT_FDCWD, descriptorPath(out).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
      error = errno;
    ::close(out);
    if (error == 0 && (error = syncFolder(folder)) != 0) takeNameBack(target, st);
    // One that can be made but given no name goes by a temporary name.
    if (!noHardLinks(error)) return error;
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return errno;
  }
  return copyNamed(target, false);
}

int KeptFile::copyOver(const std::string& target) const {
  if (fd_ < 0) return EBADF;
  return copyNamed(target, true);
}

int KeptFile::copyNamed(const std::string& target, bool replace) const {
  std::filesystem::path folder = std::filesystem::path(target).parent_path();
  if (folder.empty()) folder = ".";
  std::string temporary;
  int out = -1;
  for (int i = 0; out < 0; ++i) {
    temporary = target + ".copia~" + (i > 0 ? std::to_string(i) : std::string());
    out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (out < 0 && (errno != EEXIST || i >= 99)) return errno;
  }
  int error = writeInto(out);
  struct stat st {};
  if (error == 0 && ::fstat(out, &st) != 0) error = errno;
  ::close(out);
  if (error == 0) {
    error = replace ? (::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno)
                    : nameWithoutReplacing(temporary, target);
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  // What it replaced is gone either way: the copy keeps the name.
  error = syncFolder(folder);
  if (error != 0 && !replace) takeNameBack(target, st);
  return error;
}

int KeptFile::compareWith(const std::string& path) const {
  if (fd_ < 0) return EBADF;
  const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (other < 0) return errno;
  std::vector<char> mine(std::size_t{1} << 20), theirs(mine.size());
  int result = 0;
  for (off_t offset = 0;;) {
    const ssize_t n = readFull(fd_, mine.data(), mine.size(), offset);
    // As much there; a byte more there after the end is a difference too.
    const ssize_t m = n < 0 ? 0 : readFull(other, theirs.data(), n > 0 ? static_cast<size_t>(n) : 1, offset);
    if (n < 0 || m < 0) {
      result = errno;
      break;
    }
    if (m != n || std::memcmp(mine.data(), theirs.data(), static_cast<size_t>(n)) != 0) {
      result = EIO;
      break;
    }
    if (n == 0) break;
    offset += n;
  }
  ::close(other);
  return result;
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
  }
  const int fd = descriptorOf(device, inode);
  struct stat held {};
  if (fd < 0 || ::fstat(fd, &held) != 0) {
    place.state = FilePlace::State::Unknown;
    return place;
  }
  // A file with no name left is removed, whether or not its name can be
  // looked up.
  if (held.st_nlink == 0) {
    place.state = FilePlace::State::Removed;
    return place;
  }
  if (place.state == FilePlace::State::Unknown) return place;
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
