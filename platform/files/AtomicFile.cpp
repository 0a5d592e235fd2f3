#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBuffer = std::size_t{256} << 10;
// What was written is sent on to the disk in steps of this size while the
// rest is still coming, so that the flush at the end waits for little.
constexpr std::uint64_t kStep = std::uint64_t{8} << 20;

fs::path folderOf(const fs::path& target) {
  const fs::path folder = target.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

std::string descriptorLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool allDigits(std::string_view s) {
  return !s.empty() && s.size() < 10 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// ".<name>.<process>-<random digits>": the temporary names given here.
std::string temporaryPrefix(const fs::path& target) { return "." + target.filename().string() + "."; }

// What a process that no longer runs left beside the target under a
// temporary name of ours (it was killed, or the power went). A name of any
// other pattern, or of a process that runs, is never touched.
void removeLeftovers(const fs::path& target) {
  const std::string prefix = temporaryPrefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || !allDigits(rest.substr(0, dash)) || !allDigits(rest.substr(dash + 1)))
      continue;
    const pid_t process = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
    if (process == ::getpid() || ::kill(process, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    if (fs::is_regular_file(fs::symlink_status(it->path(), ignored))) fs::remove(it->path(), ignored);
  }
}

// Where the system gives no random number, a count of this process's
// names; the name is made only where none is, so a clash is tried again.
std::string randomDigits() {
  std::uint32_t n = 0;
  static std::atomic<std::uint32_t> counter{0};
  if (::getrandom(&n, sizeof n, 0) != static_cast<ssize_t>(sizeof n)) n = ++counter;
  return std::to_string(n % 1000000000u);
}

fs::path temporaryName(const fs::path& target) {
  return folderOf(target) / (temporaryPrefix(target) + std::to_string(::getpid()) + "-" + randomDigits());
}

// Whether a temporary name is taken (by anything, a link too): 0 when it
// is, -1 when it is free, the system's error when the folder cannot tell.
int takenName(const fs::path& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) == 0) return 0;
  return errno == ENOENT ? -1 : errno;
}

std::mutex watchLock;
AtomicFile::NameWatch* watching = nullptr;  // under watchLock

// Two spellings of one path (a drive's folder found without regard to case,
// say) are one target.
bool sameTarget(const fs::path& a, const fs::path& b) {
  std::error_code ec1, ec2;
  const fs::path x = fs::weakly_canonical(fs::absolute(a, ec1), ec1);
  const fs::path y = fs::weakly_canonical(fs::absolute(b, ec2), ec2);
  return !ec1 && !ec2 ? x == y : a == b;
}

// A file system that cannot make a file without a name says so with one of
// these; the file is then made under a temporary name.
bool noUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// What a descriptor's flush answers when the file system has nothing to
// flush: no failure.
bool nothingToFlush(int error) { return error == EINVAL || error == ENOTSUP || error == ENOSYS; }

} // namespace

bool syncFolder(const fs::path& folder, std::error_code& ec) {
  ec.clear();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder this process may write in but not read cannot be flushed by it;
  // what was renamed there stands.
  if (fd < 0 && (errno == EACCES || errno == EPERM)) return true;
  if (fd < 0) {
    ec.assign(errno, std::generic_category());
    return false;
  }
  const bool ok = ::fsync(fd) == 0 || nothingToFlush(errno);
  if (!ok) ec.assign(errno, std::generic_category());
  ::close(fd);
  return ok;
}

AtomicFile::~AtomicFile() { discard(); }

AtomicFile::NameWatch::NameWatch(fs::path target, Told told) : target_(std::move(target)), told_(std::move(told)) {
  const std::lock_guard<std::mutex> lock(watchLock);
  watching = this;
}

AtomicFile::NameWatch::~NameWatch() {
  const std::lock_guard<std::mutex> lock(watchLock);
  if (watching == this) watching = nullptr;
}

bool AtomicFile::tell(const fs::path& name, std::optional<ino_t> number) {
  NameWatch::Told told;
  {
    const std::lock_guard<std::mutex> lock(watchLock);
    if (!watching || !sameTarget(watching->target_, target_)) return true;
    told = watching->told_;
  }
  return told(name, number) || fail(ECANCELED);
}

bool AtomicFile::createNamed(mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path name = temporaryName(target_);
    if (const int taken = takenName(name); taken >= 0) {
      if (taken == 0) continue;
      return fail(taken);
    }
    // Told before it is made: a kill right after leaves a name already
    // recorded. One made meanwhile by another (the name is random) is
    // never opened: the next name is told in its place.
    if (!tell(name, std::nullopt)) return false;
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ < 0 && errno == EEXIST) continue;
    if (fd_ < 0) return fail(errno);
    temporary_ = name;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return fail(errno);
    return tell(name, st.st_ino);
  }
  return fail(EEXIST);
}

bool AtomicFile::fail(int error) {
  if (!error_) error_.assign(error ? error : EIO, std::generic_category());
  return false;
}

bool AtomicFile::create(const fs::path& target, mode_t mode) {
  discard();
  target_ = target;
  temporary_.clear();
  buffer_.clear();
  size_ = sent_ = 0;
  finished_ = false;
  error_.clear();
  removeLeftovers(target);
  // No name while it is written, where the file system and /proc allow it:
  // a run killed meanwhile leaves nothing behind.
  static const bool procLinks = ::access("/proc/self/fd", X_OK) == 0;
  if (procLinks) {
    fd_ = ::open(folderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd_ >= 0) return true;
    if (!noUnnamedFiles(errno)) return fail(errno);
  }
  if (createNamed(mode)) return true;
  discard();
  return false;
}

bool AtomicFile::flushBuffer() {
  if (buffer_.empty()) return true;
  const bool ok = writeAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  return (ok && sendOn()) || fail(errno);
}

bool AtomicFile::sendOn() {
  const std::uint64_t written = size_ - buffer_.size();
  if (written < sent_ + kStep) return true;
  const std::uint64_t upTo = written / kStep * kStep;
  // A file system that cannot do this writes the file at the flush.
  ::sync_file_range(fd_, static_cast<off_t>(sent_), static_cast<off_t>(upTo - sent_), SYNC_FILE_RANGE_WRITE);
  sent_ = upTo;
  return true;
}

bool AtomicFile::write(std::string_view bytes) {
  if (error_) return false;
  if (fd_ < 0 || finished_) return fail(EBADF);
  if (stream_) return std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size() || fail(errno);
  if (buffer_.size() + bytes.size() > kBuffer) {
    if (!flushBuffer()) return false;
    if (bytes.size() >= kBuffer) {
      if (!writeAll(fd_, bytes.data(), bytes.size())) return fail(errno);
      size_ += bytes.size();
      return sendOn();
    }
  }
  buffer_.append(bytes);
  size_ += bytes.size();
  return true;
}

bool AtomicFile::flush() {
  if (error_) return false;
  if (fd_ < 0 || finished_) return fail(EBADF);
  if (stream_ && std::fflush(stream_) != 0) return fail(errno);
  return flushBuffer();
}

bool AtomicFile::writeAt(std::uint64_t offset, std::string_view bytes) {
  if (!flush()) return false;
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  auto at = static_cast<off_t>(offset);
  while (left > 0) {
    const ssize_t n = ::pwrite(fd_, data, left, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(n == 0 ? ENOSPC : errno);
    data += n;
    left -= static_cast<std::size_t>(n);
    at += n;
  }
  if (offset + bytes.size() > size_) size_ = offset + bytes.size();
  return true;
}

std::uint64_t AtomicFile::size() {
  struct stat st {};
  if (stream_ && std::fflush(stream_) == 0 && ::fstat(fd_, &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
  return size_;
}

std::FILE* AtomicFile::stream() {
  if (stream_ || error_ || fd_ < 0 || finished_) return stream_;
  if (!flushBuffer()) return nullptr;
  // A descriptor of its own: closing the stream leaves this one open (a file
  // without a name would be gone with its last descriptor).
  const int own = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (own < 0) {
    fail(errno);
    return nullptr;
  }
  stream_ = ::fdopen(own, "w+b");
  if (!stream_) {
    fail(errno);
    ::close(own);
    return nullptr;
  }
  // The stream starts where this file's writing stands.
  std::fseek(stream_, 0, SEEK_END);
  return stream_;
}

fs::path AtomicFile::contentPath() const {
  if (!temporary_.empty()) return temporary_;
  return fd_ >= 0 ? fs::path(descriptorLink(fd_)) : fs::path();
}

bool AtomicFile::giveName() {
  if (!temporary_.empty()) return true;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fail(errno);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path name = temporaryName(target_);
    if (const int taken = takenName(name); taken >= 0) {
      if (taken == 0) continue;
      return fail(taken);
    }
    if (!tell(name, st.st_ino)) return false;
    if (::linkat(AT_FDCWD, descriptorLink(fd_).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)) {
      temporary_ = name;
      return true;
    }
    if (errno != EEXIST) return fail(errno);
  }
  return fail(EEXIST);
}

bool AtomicFile::finish() {
  if (finished_) return true;
  if (error_) return false;
  if (fd_ < 0) return fail(EBADF);
  bool ok = flush();
  if (stream_) {
    if (std::fclose(stream_) != 0) ok = fail(errno);
    stream_ = nullptr;
  }
  if (ok && ::fsync(fd_) != 0 && !nothingToFlush(errno)) ok = fail(errno);
  if (ok) ok = giveName();
  if (::close(fd_) != 0 && errno != EINTR && ok) ok = fail(errno);
  fd_ = -1;
  finished_ = ok;
  if (!ok) discard();
  return ok;
}

bool AtomicFile::commit() {
  if (!finish()) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    fail(errno);
    discard();
    return false;
  }
  temporary_.clear();
  finished_ = false;
  std::error_code ec;
  if (!syncFolder(folderOf(target_), ec)) return fail(ec.value());
  return true;
}

void AtomicFile::discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  buffer_.clear();
  finished_ = false;
}

bool copyFileAtomically(const fs::path& from, const fs::path& to, std::error_code& ec, mode_t mode,
                        bool* failedReading) {
  ec.clear();
  if (failedReading) *failedReading = true;
  const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) {
    ec.assign(errno, std::generic_category());
    return false;
  }
  if (failedReading) *failedReading = false;
  AtomicFile out;
  bool ok = out.create(to, mode);
  std::vector<char> block(std::size_t{1} << 16);
  while (ok) {
    const ssize_t n = ::read(source, block.data(), block.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ec.assign(errno, std::generic_category());
      if (failedReading) *failedReading = true;
      ok = false;
      break;
    }
    ok = out.write(block.data(), static_cast<std::size_t>(n));
  }
  ::close(source);
  if (ok) ok = out.commit();
  if (!ok && !ec) ec = out.error();
  if (!ok) out.discard();
  return ok;
}

} // namespace platform
