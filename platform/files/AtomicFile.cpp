#include "platform/files/AtomicFile.h"

#include "platform/files/MadeNames.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

// Where the system gives no random number, a count of this process's
// names; the name is made only where none is, so a clash is tried again.
std::string randomDigits() {
  std::uint32_t n = 0;
  static std::atomic<std::uint32_t> counter{0};
  if (::getrandom(&n, sizeof n, 0) != static_cast<ssize_t>(sizeof n)) n = ++counter;
  return std::to_string(n % 1000000000u);
}

// ".<name>.<process>-<random digits>" beside the file: recorded before it
// appears, and removed by that record alone.
fs::path temporaryName(const fs::path& target) {
  return folderOf(target) /
         ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" + randomDigits());
}

// Whether a temporary name is taken (by anything, a link too): 0 when it
// is, -1 when it is free, the system's error when the folder cannot tell.
int takenName(const fs::path& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) == 0) return 0;
  return errno == ENOENT ? -1 : errno;
}

// The file a name leads to, its links followed (a link to where nothing is
// yet leads to the file to make there). 0, or the system's error.
int followLinks(const fs::path& target, fs::path& file) {
  fs::path p = target;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      file = p;
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      file = p;
      return 0;
    }
    char to[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), to, sizeof to);
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) >= sizeof to) return ENAMETOOLONG;
    const fs::path next(std::string(to, static_cast<std::size_t>(n)));
    p = next.is_absolute() ? next : folderOf(p) / next;
  }
  return ELOOP;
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

// A file system that gives a file no second name (FAT, exFAT, some network
// and FUSE ones) refuses a link with one of these.
bool noHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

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

// temporary takes the name target where none is, never replacing: by a
// hard link (the temporary name then goes), else by a rename told not to
// replace, else, where the file system cannot be told so, by a rename once
// the name was found free. 0, or the system's error (EEXIST: taken).
int nameWithoutReplacing(const fs::path& temporary, const fs::path& target) {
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

bool takeModeAndOwnerOf(const fs::path& replaced, const fs::path& file) {
  struct stat old {};
  if (::lstat(replaced.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
  if (::lchown(file.c_str(), old.st_uid, old.st_gid) != 0)
    (void)::lchown(file.c_str(), static_cast<uid_t>(-1), old.st_gid);
  if (::chmod(file.c_str(), old.st_mode & 07777) == 0) return true;
  // A disk that keeps no permissions of its own files (FAT) gives both the
  // same and may refuse any change: then there is nothing to give.
  const int refused = errno;
  struct stat now {};
  if (::lstat(file.c_str(), &now) == 0 && (now.st_mode & 07777) == (old.st_mode & 07777)) return true;
  errno = refused;
  return false;
}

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

AtomicFile::~AtomicFile() {
  discard();
  if (kept_ >= 0) ::close(kept_);
}

AtomicFile::NameWatch::NameWatch(fs::path target, Told told) : target_(std::move(target)), told_(std::move(told)) {
  const std::lock_guard<std::mutex> lock(watchLock);
  watching = this;
}

AtomicFile::NameWatch::NameWatch(fs::path folder, ToldInFolder told)
    : target_(std::move(folder)), toldInFolder_(std::move(told)) {
  const std::lock_guard<std::mutex> lock(watchLock);
  watching = this;
}

AtomicFile::NameWatch::~NameWatch() {
  const std::lock_guard<std::mutex> lock(watchLock);
  if (watching == this) watching = nullptr;
}

bool AtomicFile::tell(const fs::path& name, const struct stat* made, bool before) {
  std::error_code ec;
  if (before ? !MadeNames::record(name, final_, made, ec) : !MadeNames::identify(name, *made, ec))
    return fail(ec.value());
  const std::optional<ino_t> number = made ? std::optional<ino_t>(made->st_ino) : std::nullopt;
  NameWatch::Told told;
  NameWatch::ToldInFolder toldInFolder;
  {
    const std::lock_guard<std::mutex> lock(watchLock);
    if (!watching) return true;
    if (watching->toldInFolder_) {
      if (!sameTarget(watching->target_, folderOf(final_))) return true;
      toldInFolder = watching->toldInFolder_;
    } else {
      if (!sameTarget(watching->target_, target_)) return true;
      told = watching->told_;
    }
  }
  if (toldInFolder ? toldInFolder(final_, name, number) : told(name, number)) return true;
  if (before) MadeNames::forget(name);
  return fail(ECANCELED);
}

bool AtomicFile::createNamed() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path name = temporaryName(final_);
    if (const int taken = takenName(name); taken >= 0) {
      if (taken == 0) continue;
      return fail(taken);
    }
    // Recorded before it is made: a kill right after leaves a name already
    // recorded. One made meanwhile by another (the name is random) is
    // never opened, and no longer recorded: the next name is tried.
    if (!tell(name, nullptr, true)) return false;
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, had_ ? 0600 : mode_);
    if (fd_ < 0) {
      const int error = errno;
      MadeNames::forget(name);
      if (error == EEXIST) continue;
      return fail(error);
    }
    temporary_ = name;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return fail(errno);
    if (!tell(name, &st, false)) return false;
    keepWhatItWas();
    return true;
  }
  return fail(EEXIST);
}

bool AtomicFile::fail(int error) {
  if (!error_) error_.assign(error ? error : EIO, std::generic_category());
  return false;
}

// Whether the file to replace may be: a plain file of one name that this
// process, and its permissions, allow to be written. At the start, what it
// is is kept for the new file; at the commit, it is looked at again (it may
// have changed meanwhile).
bool AtomicFile::judgeTarget(bool atCommit) {
  struct stat st {};
  if (::lstat(final_.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    return fail(errno);
  }
  if (!replace_) return fail(EEXIST);
  if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  if (!S_ISREG(st.st_mode)) return fail(kTargetNotPlain);
  if (st.st_nlink > 1) return fail(kTargetLinked);
  // No write permission for anyone is the file's "read-only": kept even
  // from a process the system would let write (the administrator's).
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return fail(kTargetReadOnly);
  if (::faccessat(AT_FDCWD, final_.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno == EACCES || errno == EPERM) return fail(kTargetReadOnly);
    return fail(errno);
  }
  if (had_) return true;
  had_ = true;
  oldMode_ = st.st_mode & 07777;
  oldOwner_ = st.st_uid;
  oldGroup_ = st.st_gid;
  if (atCommit && !temporary_.empty()) {
    // It appeared while the content was written: what it is goes on too.
    if (::lchown(temporary_.c_str(), oldOwner_, oldGroup_) != 0)
      (void)::lchown(temporary_.c_str(), static_cast<uid_t>(-1), oldGroup_);
    (void)::chmod(temporary_.c_str(), oldMode_);
  }
  return true;
}

// The new content takes the replaced file's owner and group where this
// process may give them (the group alone, often, as the file's owner
// could), then its permissions (a change of owner drops some).
void AtomicFile::keepWhatItWas() {
  if (!had_ || fd_ < 0) return;
  if (::fchown(fd_, oldOwner_, oldGroup_) != 0) (void)::fchown(fd_, static_cast<uid_t>(-1), oldGroup_);
  (void)::fchmod(fd_, oldMode_);
}

void AtomicFile::keepAs(uid_t owner, gid_t group, mode_t mode) {
  if (fd_ < 0) return;
  if (::fchown(fd_, owner, group) != 0) (void)::fchown(fd_, static_cast<uid_t>(-1), group);
  (void)::fchmod(fd_, mode & 07777);
}

bool AtomicFile::create(const fs::path& target, mode_t mode) { return start(target, mode, true); }

bool AtomicFile::createNew(const fs::path& target, mode_t mode) { return start(target, mode, false); }

bool AtomicFile::start(const fs::path& target, mode_t mode, bool replace) {
  discard();
  if (kept_ >= 0) ::close(kept_);
  kept_ = -1;
  target_ = target;
  final_ = target;
  temporary_.clear();
  buffer_.clear();
  size_ = sent_ = 0;
  finished_ = false;
  replace_ = replace;
  mode_ = mode;
  had_ = false;
  error_.clear();
  flushError_.clear();
  if (replace) {
    if (const int error = followLinks(target, final_); error != 0) return fail(error);
  }
  if (!judgeTarget(false)) return false;
  MadeNames::removeLeftoversFor(final_);
  // No name while it is written, where the file system and /proc allow it:
  // a run killed meanwhile leaves nothing behind.
  static const bool procLinks = ::access("/proc/self/fd", X_OK) == 0;
  if (procLinks) {
    fd_ = ::open(folderOf(final_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, had_ ? 0600 : mode);
    if (fd_ >= 0) {
      keepWhatItWas();
      return true;
    }
    if (!noUnnamedFiles(errno)) return fail(errno);
  }
  if (createNamed()) return true;
  discard();
  return false;
}

bool AtomicFile::flushBuffer() {
  if (buffer_.empty()) return true;
  const bool ok = writeAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  if (ok) seeContent();
  return (ok && sendOn()) || fail(errno);
}

// The content under a temporary name changed: its record says what it is
// now, so that a kill leaves a file the next start can still tell as this
// run's on a disk mounted again meanwhile. Not written down, a kill leaves
// the file in place, never takes another: no failure of the write.
void AtomicFile::seeContent() {
  struct stat st {};
  std::error_code ec;
  if (!temporary_.empty() && fd_ >= 0 && ::fstat(fd_, &st) == 0) (void)MadeNames::seen(temporary_, st, ec);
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
      seeContent();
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
  if (stream_) {
    if (std::fflush(stream_) != 0) return fail(errno);
    seeContent();
  }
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
  seeContent();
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

int AtomicFile::release() {
  const int fd = kept_;
  kept_ = -1;
  return fd;
}

// The content, made without a name on a file system that then gives it
// none by a link, copied under a temporary name: the only way left to give
// it one.
bool AtomicFile::nameCopied() {
  const int nameless = fd_;
  fd_ = -1;
  bool ok = createNamed();
  // What the content was given (the replaced file's, or the caller's).
  struct stat st {};
  if (ok && ::fstat(nameless, &st) == 0) {
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0) (void)::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
    (void)::fchmod(fd_, st.st_mode & 07777);
  }
  std::vector<char> block(std::size_t{1} << 16);
  for (off_t at = 0; ok;) {
    const ssize_t n = ::pread(nameless, block.data(), block.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = fail(errno);
    if (n <= 0) break;
    if (!writeAll(fd_, block.data(), static_cast<std::size_t>(n))) ok = fail(errno);
    at += n;
  }
  if (ok && ::fsync(fd_) != 0 && !nothingToFlush(errno)) ok = fail(errno);
  if (ok) seeContent();
  ::close(nameless);
  return ok;
}

bool AtomicFile::giveName() {
  if (!temporary_.empty()) return true;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fail(errno);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path name = temporaryName(final_);
    if (const int taken = takenName(name); taken >= 0) {
      if (taken == 0) continue;
      return fail(taken);
    }
    if (!tell(name, &st, true)) return false;
    if (::linkat(AT_FDCWD, descriptorLink(fd_).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)) {
      temporary_ = name;
      return true;
    }
    const int error = errno;
    MadeNames::forget(name);
    if (error == EEXIST) continue;
    if (noHardLinks(error)) return nameCopied();
    return fail(error);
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
  if (ok) seeContent();
  // A new file without a name takes its own at once at the commit.
  if (ok && replace_) ok = giveName();
  if (ok && (keepOpen_ || (!replace_ && temporary_.empty()))) {
    finished_ = true;
    return true;
  }
  if (::close(fd_) != 0 && errno != EINTR && ok) ok = fail(errno);
  fd_ = -1;
  finished_ = ok;
  if (!ok) discard();
  return ok;
}

void AtomicFile::forgetTemporary() {
  MadeNames::forget(temporary_);
  temporary_.clear();
}

// A new file's name given where none is; taken back when the folder cannot
// be flushed, since nothing was replaced.
bool AtomicFile::placeNew() {
  struct stat st {};
  if (temporary_.empty()) {
    if (::fstat(fd_, &st) != 0) return fail(errno);
    if (::linkat(AT_FDCWD, descriptorLink(fd_).c_str(), AT_FDCWD, final_.c_str(), AT_SYMLINK_FOLLOW) != 0 &&
        (errno != ENOENT || ::linkat(fd_, "", AT_FDCWD, final_.c_str(), AT_EMPTY_PATH) != 0)) {
      if (!noHardLinks(errno)) return fail(errno);
      if (!nameCopied()) return false;
    }
  }
  if (!temporary_.empty()) {
    if (::lstat(temporary_.c_str(), &st) != 0) return fail(errno);
    if (const int error = nameWithoutReplacing(temporary_, final_); error != 0) return fail(error);
    forgetTemporary();
  }
  std::error_code ec;
  if (!syncFolder(folderOf(final_), ec)) {
    struct stat now {};
    if (::lstat(final_.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
      ::unlink(final_.c_str());
    return fail(ec.value());
  }
  return true;
}

bool AtomicFile::commit() {
  if (!finish()) return false;
  bool placed = false;
  if (!replace_) {
    placed = placeNew();
  } else if (judgeTarget(true)) {
    placed = ::rename(temporary_.c_str(), final_.c_str()) == 0 || fail(errno);
    if (placed) forgetTemporary();
  }
  if (!placed) {
    discard();
    return false;
  }
  finished_ = false;
  if (fd_ >= 0) {
    if (keepOpen_) kept_ = fd_;
    else ::close(fd_);
    fd_ = -1;
  }
  if (replace_) syncFolder(folderOf(final_), flushError_);
  return true;
}

void AtomicFile::discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // One whose name stays (its removal refused) stays recorded, for the next
  // start to remove.
  if (!temporary_.empty() && (::unlink(temporary_.c_str()) == 0 || errno == ENOENT)) MadeNames::forget(temporary_);
  temporary_.clear();
  buffer_.clear();
  finished_ = false;
}

bool copyFileAtomically(const fs::path& from, const fs::path& to, std::error_code& ec, mode_t mode,
                        bool* failedReading, std::error_code* flushError) {
  ec.clear();
  if (flushError) flushError->clear();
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
  if (ok && flushError) *flushError = out.flushError();
  if (!ok) out.discard();
  return ok;
}

} // namespace platform
