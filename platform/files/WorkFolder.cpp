#include "platform/files/WorkFolder.h"

#include "platform/files/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecord = ".record";
constexpr std::size_t kTag = 16;

std::error_code systemError(int error) { return {error ? error : EIO, std::generic_category()}; }

// Sixteen hexadecimal digits; the names are made only where none is, so a
// clash is tried again.
std::string randomTag() {
  std::uint64_t n = 0;
  if (::getrandom(&n, sizeof n, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof n)) {
    static std::atomic<std::uint64_t> count{0};
    n = (static_cast<std::uint64_t>(::getpid()) << 32) ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^ ++count;
  }
  char text[kTag + 1];
  std::snprintf(text, sizeof text, "%016" PRIx64, n);
  return text;
}

// "<kind>-<tag>.record"
bool recordOf(std::string_view name, std::string_view kind) {
  if (name.size() != kind.size() + 1 + kTag + kRecord.size() || !name.starts_with(kind) ||
      name[kind.size()] != '-' || !name.ends_with(kRecord))
    return false;
  return name.substr(kind.size() + 1, kTag).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// One folder of the records' place made, or judged: 0, or why it is not
// this user's alone (another user's, or one others may write in: what is
// in it may be theirs).
int ownFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return EPERM;
  return 0;
}

// What a record says: the folder's path once its line is whole, then the
// folder's number once that line is.
struct Recorded {
  bool named = false;
  fs::path folder;
  bool numbered = false;
  dev_t device = 0;
  ino_t number = 0;
};

Recorded readRecord(int fd) {
  Recorded r;
  std::string text;
  char buffer[4096];
  for (off_t at = 0; text.size() < 65536;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  const auto first = text.find('\n');
  if (first == std::string::npos || first == 0 || text[0] != '/') return r;
  r.named = true;
  r.folder = text.substr(0, first);
  const std::string rest = text.substr(first + 1);
  std::uintmax_t device = 0, number = 0;
  int used = 0;
  if (std::sscanf(rest.c_str(), "%ju %ju\n%n", &device, &number, &used) == 2 &&
      static_cast<std::size_t>(used) == rest.size() && rest.back() == '\n') {
    r.numbered = true;
    r.device = static_cast<dev_t>(device);
    r.number = static_cast<ino_t>(number);
  }
  return r;
}

// In the folder open as dir, the plain files ours accepts are removed.
// True when nothing else is in it; false too when it could not be listed.
bool removeOurs(int dir, const WorkFolder::Ours& ours) {
  const int listed = ::dup(dir);
  if (listed < 0) return false;
  DIR* d = ::fdopendir(listed);
  if (!d) {
    ::close(listed);
    return false;
  }
  std::vector<std::string> names;
  errno = 0;
  for (const dirent* e; (e = ::readdir(d));) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  bool alone = errno == 0;
  ::closedir(d);
  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) alone = false;
      continue;
    }
    if (!S_ISREG(st.st_mode) || !ours || !ours(name)) {
      alone = false;
      continue;
    }
    if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) alone = false;
  }
  return alone;
}

// Whether the folder's place can be reached now: a folder missing from a
// stick taken out is not known to be gone.
bool parentThere(const fs::path& folder) {
  struct stat st {};
  return ::stat(folder.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder, when it is the one numbered: its files of ours, then itself.
// True when it is gone, false when something stays in it or it could not
// be looked at.
bool removeNumbered(const fs::path& folder, dev_t device, ino_t number, const WorkFolder::Ours& ours) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return errno == ENOENT && parentThere(folder);
  struct stat st {};
  const bool same = ::fstat(dir, &st) == 0 && st.st_dev == device && st.st_ino == number;
  const bool alone = same && removeOurs(dir, ours);
  ::close(dir);
  return alone && (::rmdir(folder.c_str()) == 0 || errno == ENOENT);
}

// The record of an ended run, judged under its lock: its folder cleared,
// then the record. A record a run holds, or one that cannot be locked,
// stays.
void clearRecord(int records, const std::string& name, const WorkFolder::Ours& ours) {
  const int fd = ::openat(records, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat own {}, named {};
  // The name must still be this very file once locked: another run may
  // have cleared it meanwhile.
  const bool ended = ::fstat(fd, &own) == 0 && S_ISREG(own.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                     ::fstatat(records, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                     named.st_dev == own.st_dev && named.st_ino == own.st_ino;
  if (!ended) {
    ::close(fd);
    return;
  }
  const Recorded r = readRecord(fd);
  bool gone = false;
  struct stat st {};
  if (!r.named) {
    gone = true;  // the folder is made only once its path is on the disk
  } else if (::lstat(r.folder.c_str(), &st) != 0) {
    gone = errno == ENOENT && parentThere(r.folder);
  } else if (r.numbered) {
    // Another folder at that path is not the one recorded: the run's went,
    // and that one stays.
    gone = st.st_dev != r.device || st.st_ino != r.number || removeNumbered(r.folder, r.device, r.number, ours);
  } else if (S_ISDIR(st.st_mode)) {
    // Made, but the run was killed before its number was written: nothing
    // of the run can be in it yet, and it goes only while empty. Anything
    // in it is someone else's, and so is the folder then.
    gone = ::rmdir(r.folder.c_str()) == 0 || errno == ENOENT || errno == ENOTEMPTY || errno == EEXIST;
  } else {
    gone = true;  // something else has the name: the run never made its folder
  }
  if (gone) ::unlinkat(records, name.c_str(), 0);
  ::close(fd);
}

} // namespace

fs::path WorkFolder::records(std::error_code& ec) {
  ec.clear();
  std::vector<fs::path> tops;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
    tops.push_back(fs::path(state) / "suite");
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    tops.push_back(fs::path(home) / ".local" / "state" / "suite");
  }
  std::error_code none;
  const fs::path temporary = fs::temp_directory_path(none);
  if (!none) tops.push_back(temporary / ("suite-" + std::to_string(::geteuid())));
  int error = ENOENT;
  for (const fs::path& top : tops) {
    // What is above is the system's or the user's, made the ordinary way.
    std::error_code made;
    fs::create_directories(top.parent_path(), made);
    error = ownFolder(top);
    if (error == 0) error = ownFolder(top / "pastas");
    if (error == 0) return top / "pastas";
  }
  ec = systemError(error);
  return {};
}

WorkFolder::~WorkFolder() { remove(); }

bool WorkFolder::removeLeftovers(std::string_view kind, const Ours& ours, std::error_code& ec) {
  const fs::path place = records(ec);
  if (place.empty()) return false;
  const int dir = ::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int listed = dir >= 0 ? ::dup(dir) : -1;
  DIR* d = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (!d) {
    ec = systemError(errno);
    if (listed >= 0) ::close(listed);
    if (dir >= 0) ::close(dir);
    return false;
  }
  std::vector<std::string> names;
  errno = 0;
  for (const dirent* e; (e = ::readdir(d));)
    if (recordOf(e->d_name, kind)) names.emplace_back(e->d_name);
  const int listing = errno;
  ::closedir(d);
  // A listing cut short may have missed records: those seen go, and the
  // answer says the look was not whole.
  for (const std::string& name : names) clearRecord(dir, name, ours);
  ::close(dir);
  if (listing != 0) {
    ec = systemError(listing);
    return false;
  }
  return true;
}

bool WorkFolder::make(const fs::path& parent, std::string_view kind, Ours ours, std::error_code& ec) {
  remove();
  removeLeftovers(kind, ours, ec);
  ec.clear();
  const fs::path place = records(ec);
  if (place.empty()) return false;
  std::error_code absolute;
  const fs::path base = fs::absolute(parent, absolute);
  if (absolute || base.string().find('\n') != std::string::npos) {
    ec = systemError(absolute ? absolute.value() : EINVAL);
    return false;
  }
  const int dir = ::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    ec = systemError(errno);
    return false;
  }
  // Gives up the record made (and the folder, when made): nothing stays.
  const auto fail = [&](int error, int fd, const std::string& record) {
    ::unlinkat(dir, record.c_str(), 0);
    ::close(fd);
    ::close(dir);
    ec = systemError(error);
    return false;
  };
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string tag = randomTag();
    const fs::path folder = base / ("." + std::string(kind) + "-" + tag);
    const std::string record = std::string(kind) + "-" + tag + std::string(kRecord);
    const int fd = ::openat(dir, record.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      const int error = errno;
      ::close(dir);
      ec = systemError(error);
      return false;
    }
    // Held from now on. Another run clearing leftovers that took it the
    // moment it appeared removes it: this one takes another name.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      continue;
    }
    struct stat own {}, named {};
    if (::fstat(fd, &own) != 0 || ::fstatat(dir, record.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        own.st_dev != named.st_dev || own.st_ino != named.st_ino) {
      ::close(fd);
      continue;
    }
    // The folder's path on the disk before the folder.
    const std::string line = folder.string() + "\n";
    if (::pwrite(fd, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size()) || ::fsync(fd) != 0)
      return fail(errno, fd, record);
    if (!syncFolder(place, ec)) return fail(ec.value(), fd, record);
    if (::mkdir(folder.c_str(), 0700) != 0) {
      const int error = errno;
      if (error != EEXIST) return fail(error, fd, record);
      ::unlinkat(dir, record.c_str(), 0);
      ::close(fd);
      continue;
    }
    // Its number on the disk before it is used.
    struct stat st {};
    std::string number;
    if (::lstat(folder.c_str(), &st) == 0)
      number = std::to_string(static_cast<std::uintmax_t>(st.st_dev)) + " " +
               std::to_string(static_cast<std::uintmax_t>(st.st_ino)) + "\n";
    if (number.empty() ||
        ::pwrite(fd, number.data(), number.size(), static_cast<off_t>(line.size())) !=
            static_cast<ssize_t>(number.size()) ||
        ::fsync(fd) != 0) {
      const int error = errno;
      ::rmdir(folder.c_str());
      return fail(error, fd, record);
    }
    ::close(dir);
    path_ = folder;
    record_ = place / record;
    ours_ = std::move(ours);
    device_ = st.st_dev;
    number_ = st.st_ino;
    lock_ = fd;
    return true;
  }
  ::close(dir);
  ec = systemError(EEXIST);
  return false;
}

bool WorkFolder::makeFile(std::string_view name, std::error_code& ec) {
  ec.clear();
  const fs::path file = path_ / std::string(name);
  const int fd = path_.empty() ? -1 : ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    ec = systemError(path_.empty() ? ENOENT : errno);
    return false;
  }
  ::close(fd);
  return true;
}

bool WorkFolder::keep(std::string_view name, const fs::path& target, std::error_code& ec) {
  ec.clear();
  if (path_.empty()) {
    ec = systemError(ENOENT);
    return false;
  }
  const fs::path file = path_ / std::string(name);
  // A new link never replaces a file; where the file system makes none, a
  // rename told not to replace.
  if (::link(file.c_str(), target.c_str()) == 0) {
    ::unlink(file.c_str());
  } else if (errno == EEXIST ||
             ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    ec = systemError(errno);
    return false;
  }
  std::error_code ignored;
  syncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."), ignored);
  return true;
}

bool WorkFolder::remove() {
  if (path_.empty()) return true;
  const bool gone = removeNumbered(path_, device_, number_, ours_);
  if (gone) ::unlink(record_.c_str());
  // Let go: what stays is the next look's, under its record.
  ::close(lock_);
  lock_ = -1;
  path_.clear();
  record_.clear();
  ours_ = nullptr;
  return gone;
}

} // namespace platform
