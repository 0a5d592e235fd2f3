#include "platform/firebird/FbFilePlace.h"

#include "platform/files/AtomicFile.h"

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

// The whole file into the writer's new content.
int KeptFile::writeInto(platform::AtomicFile& out) const {
  std::vector<char> buffer(std::size_t{1} << 20);
  for (off_t offset = 0;;) {
    const ssize_t n = readFull(fd_, buffer.data(), buffer.size(), offset);
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (!out.write(buffer.data(), static_cast<size_t>(n))) return out.error().value();
    offset += n;
  }
}

int KeptFile::copyTo(const std::string& target) const {
  if (fd_ < 0) return EBADF;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return errno;
  // Through the one writer, as a new file: no name before it is whole, none
  // over a file that took the name meanwhile, and none the disk may not
  // keep; what a kill leaves beside it is recorded and goes at the next
  // start.
  platform::AtomicFile out;
  if (!out.createNew(target, 0600)) return out.error().value();
  // The file's permissions; a file system without them keeps its own.
  static_cast<void>(::fchmod(out.descriptor(), st.st_mode & 07777));
  if (const int error = writeInto(out); error != 0) return error;
  return out.commit() ? 0 : out.error().value();
}

int KeptFile::copyOver(const std::string& target) const {
  if (fd_ < 0) return EBADF;
  platform::AtomicFile out;
  if (!out.create(target, 0600)) return out.error().value();
  if (const int error = writeInto(out); error != 0) return error;
  if (!out.commit()) return out.error().value();
  // In place; a folder that may not keep its new name is said all the same.
  return out.flushError().value();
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
