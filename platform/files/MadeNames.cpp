#include "platform/files/MadeNames.h"

#include "platform/files/PrivateFolder.h"
#include "platform/processes/ThisBoot.h"

#include <fcntl.h>
#include <sys/random.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "feitos\t1";
constexpr std::string_view kSuffix = ".feitos";
// A record that names nothing any more is started anew past this size.
constexpr off_t kRenewAt = off_t{64} << 10;

// Bytes that would end a field or a line, and the escape itself, as %XX.
std::string escaped(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '%') {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const std::string two(text.substr(i + 1, 2));
    if (two.find_first_not_of("0123456789ABCDEF") != std::string::npos) return std::nullopt;
    out += static_cast<char>(std::stoi(two, nullptr, 16));
    i += 2;
  }
  return out;
}

// A line's own check: a line cut short by a power loss, or run into the
// next, is not read.
std::string checkOf(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

std::string line(std::string_view text) { return std::string(text) + "\t" + checkOf(text) + "\n"; }

// The fields of each whole line whose check holds, in order.
std::vector<std::vector<std::string>> linesOf(const std::string& content) {
  std::vector<std::vector<std::string>> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string_view l(content.data() + start, end - start);
    const auto tab = l.rfind('\t');
    if (tab == std::string_view::npos || checkOf(l.substr(0, tab)) != l.substr(tab + 1)) continue;
    std::vector<std::string> fields;
    std::size_t from = 0;
    const std::string_view body = l.substr(0, tab);
    for (std::size_t t; (t = body.find('\t', from)) != std::string_view::npos; from = t + 1)
      fields.emplace_back(body.substr(from, t - from));
    fields.emplace_back(body.substr(from));
    lines.push_back(std::move(fields));
  }
  return lines;
}

std::string normal(const fs::path& p) {
  std::error_code ec;
  const fs::path a = fs::absolute(p, ec);
  return (ec ? p : a).lexically_normal().string();
}

bool writeWhole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string readAll(int fd) {
  std::string content;
  char block[1 << 14];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    content.append(block, static_cast<std::size_t>(n));
    at += n;
  }
  return content;
}

void syncDirectory(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

bool noLocks(int error) { return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP; }

std::vector<std::pair<fs::path, fs::path>> places() {
  std::vector<std::pair<fs::path, fs::path>> p;  // (folder, its first folder of ours)
  const auto under = [&](const fs::path& base) {
    if (base.is_absolute()) p.emplace_back(base / "suite" / "feitos", base / "suite");
  };
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) under(state);
  if (const char* home = std::getenv("HOME"); home && *home) under(fs::path(home) / ".local" / "state");
  const char* tmp = std::getenv("TMPDIR");
  const fs::path temporary = fs::path(tmp && *tmp ? tmp : "/tmp") / ("suite-" + std::to_string(::geteuid()));
  if (temporary.is_absolute()) p.emplace_back(temporary / "feitos", temporary);
  return p;
}

// This run's own record.
struct Own {
  pid_t process = 0;
  int fd = -1;
  dev_t device = 0;
  ino_t number = 0;
  fs::path file;
  std::set<std::string> live;
};

std::mutex ownLock;
Own own;  // under ownLock

void dropOwn() {
  if (own.fd >= 0) ::close(own.fd);
  own = Own{};
}

bool openOwn(std::error_code& ec) {
  if (own.fd >= 0 && own.process == ::getpid()) return true;
  // A child this process forked holds its parent's record too: it makes
  // one of its own.
  dropOwn();
  fs::path folder;
  for (const auto& [place, from] : places()) {
    if (privateFolder(place, ec, from)) {
      folder = place;
      break;
    }
  }
  if (folder.empty()) {
    if (!ec) ec.assign(ENOENT, std::generic_category());
    return false;
  }
  const std::string head =
      line(std::string(kHeader) + "\t" + std::to_string(::getpid()) + "\t" + escaped(hostName()) + "\t" +
           escaped(bootId()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint32_t random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
      random = static_cast<std::uint32_t>(attempt);
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x", random);
    const fs::path file = folder / (std::to_string(::getpid()) + "-" + tag + std::string(kSuffix));
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      ec.assign(errno, std::generic_category());
      return false;
    }
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    struct stat st {};
    const bool locked = ::fcntl(fd, F_OFD_SETLK, &l) == 0 || noLocks(errno);
    if (!locked || ::fstat(fd, &st) != 0 || !writeWhole(fd, head) || ::fdatasync(fd) != 0) {
      ec.assign(errno ? errno : EIO, std::generic_category());
      ::close(fd);
      ::unlink(file.c_str());
      return false;
    }
    // The record's own name on the disk is no condition: without it a power
    // loss leaves a leftover in place, never removes a file.
    syncDirectory(folder);
    own.process = ::getpid();
    own.fd = fd;
    own.device = st.st_dev;
    own.number = st.st_ino;
    own.file = file;
    return true;
  }
  ec.assign(EEXIST, std::generic_category());
  return false;
}

bool append(const std::string& text, bool onDisk, std::error_code& ec) {
  if (!openOwn(ec)) return false;
  if (!writeWhole(own.fd, text) || (onDisk && ::fdatasync(own.fd) != 0)) {
    ec.assign(errno ? errno : EIO, std::generic_category());
    return false;
  }
  return true;
}

// What a made file was at one moment: its size and its time (nanoseconds).
struct Look {
  off_t size = 0;
  std::int64_t time = 0;
};

std::int64_t timeOf(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string lookLine(const std::string& name, const struct stat& st) {
  return line("=\t" + escaped(name) + "\t" + std::to_string(st.st_size) + "\t" + std::to_string(timeOf(st)));
}

struct Entry {
  std::string target;
  std::optional<ino_t> number;
  std::vector<Look> looks;
  bool live = false;
};

std::optional<ino_t> numberOf(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 20)
    return std::nullopt;
  return static_cast<ino_t>(std::strtoull(text.c_str(), nullptr, 10));
}

std::optional<std::int64_t> signedOf(const std::string& text) {
  const bool minus = text.starts_with('-');
  const std::optional<ino_t> n = numberOf(minus ? text.substr(1) : text);
  if (!n || *n > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return minus ? -static_cast<std::int64_t>(*n) : static_cast<std::int64_t>(*n);
}

// Whether the file is as the run last saw it, at any of the moments it
// wrote down: the same size, and the same time or that time as a disk that
// keeps coarser times (FAT: two seconds) gives it back after a mount.
bool seenAs(const struct stat& st, const std::vector<Look>& looks) {
  const std::int64_t now = timeOf(st);
  for (const Look& l : looks) {
    if (st.st_size != l.size) continue;
    for (const std::int64_t grain : {std::int64_t{1}, std::int64_t{10000000}, std::int64_t{1000000000},
                                     std::int64_t{2000000000}}) {
      const std::int64_t rest = l.time % grain;
      if (now == l.time - (rest < 0 ? rest + grain : rest)) return true;
    }
  }
  return false;
}

struct Read {
  bool header = false;
  pid_t process = 0;
  std::string machine, boot;
  std::map<std::string, Entry> entries;
};

Read readRecord(const std::string& content) {
  Read r;
  const auto lines = linesOf(content);
  if (lines.empty()) return r;
  const auto& h = lines.front();
  if (h.size() != 5 || h[0] + "\t" + h[1] != kHeader) return r;
  const std::optional<ino_t> process = numberOf(h[2]);
  const auto machine = unescaped(h[3]);
  const auto booted = unescaped(h[4]);
  if (!process || !machine || !booted) return r;
  r.header = true;
  r.process = static_cast<pid_t>(*process);
  r.machine = *machine;
  r.boot = *booted;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto& f = lines[i];
    if (f.size() >= 3 && f.size() <= 4 && f[0] == "+") {
      const auto target = unescaped(f[1]);
      const auto name = unescaped(f[2]);
      const std::optional<ino_t> number = f.size() == 4 ? numberOf(f[3]) : std::nullopt;
      if (!target || !name || name->empty() || (f.size() == 4 && !number)) continue;
      r.entries[*name] = Entry{*target, number, {}, true};
    } else if (f.size() == 4 && f[0] == "=") {
      const auto name = unescaped(f[1]);
      const std::optional<ino_t> size = numberOf(f[2]);
      const std::optional<std::int64_t> time = signedOf(f[3]);
      if (!name || !size || !time || *size > static_cast<std::uint64_t>(INT64_MAX)) continue;
      if (auto it = r.entries.find(*name); it != r.entries.end())
        it->second.looks.push_back(Look{static_cast<off_t>(*size), *time});
    } else if (f.size() == 3 && f[0] == "#") {
      const auto name = unescaped(f[1]);
      const std::optional<ino_t> number = numberOf(f[2]);
      if (!name || !number) continue;
      if (auto it = r.entries.find(*name); it != r.entries.end()) it->second.number = number;
    } else if (f.size() == 2 && f[0] == "-") {
      if (const auto name = unescaped(f[1]))
        if (auto it = r.entries.find(*name); it != r.entries.end()) it->second.live = false;
    }
  }
  return r;
}

// Whether the disk a folder is on keeps its files' numbers from one mount
// to the next. FAT and exFAT number them anew at each mount, and so may
// drivers that run as programs and disks of another machine; one that
// cannot be asked is taken for such a disk.
bool keepsNumbers(const fs::path& folder) {
  struct statfs disk {};
  if (::statfs(folder.c_str(), &disk) != 0) return false;
  switch (static_cast<unsigned long>(disk.f_type)) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
      return false;
    default:
      return true;
  }
}

// Whether the file at name is still the one the run made: the same number
// on a disk that keeps numbers (its content may have grown since it was
// last seen), else as the run last saw it; recorded before its number, still
// empty.
bool stillMade(const std::string& name, const struct stat& st, const Entry& entry) {
  if (!S_ISREG(st.st_mode)) return false;
  if (entry.number && st.st_ino == *entry.number && keepsNumbers(fs::path(name).parent_path())) return true;
  if (!entry.looks.empty()) return seenAs(st, entry.looks);
  return !entry.number && st.st_size == 0;
}

// Whether the file at name is settled: removed when it is still the one
// the run made, left alone when it is another (it was replaced, or made by
// someone else meanwhile). Not settled when it cannot be looked at now.
bool settle(const std::string& name, const Entry& entry) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) == 0) {
    const bool made = stillMade(name, st, entry);
    if (!made) return true;
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) return false;
    syncDirectory(fs::path(name).parent_path());
    return true;
  }
  if (errno == ENOTDIR) return true;
  if (errno != ENOENT) return false;
  // Gone, or its folder is not there now (a disk taken out): only a look
  // into the folder says which.
  struct stat folder {};
  return ::lstat(fs::path(name).parent_path().c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
}

// An ended run's record in folder, taken and cleared: its names for target
// (every name, when target is empty).
void clearRecord(const fs::path& file, const std::string& target) {
  const int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_dev == own.device && st.st_ino == own.number)) {
    ::close(fd);
    return;
  }
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  const bool locks = ::fcntl(fd, F_OFD_SETLK, &l) == 0;
  if (!locks && !noLocks(errno)) {  // a run at work holds it
    ::close(fd);
    return;
  }
  const std::string content = readAll(fd);
  Read r = readRecord(content);
  if (!r.header) {
    // Cut off while its first line was written: it names nothing.
    if (locks && content.find('\n') == std::string::npos) ::unlink(file.c_str());
    ::close(fd);
    return;
  }
  // Another machine's run may be at work there, under a lock this one does
  // not see; without locks, only a run this machine can tell has ended.
  const bool ended = r.machine == hostName() &&
                     (locks || r.boot != bootId() || (::kill(r.process, 0) != 0 && errno == ESRCH));
  if (!ended) {
    ::close(fd);
    return;
  }
  std::string settled;
  std::size_t left = 0;
  for (const auto& [name, entry] : r.entries) {
    if (!entry.live) continue;
    if (!target.empty() && entry.target != target) {
      ++left;
      continue;
    }
    if (settle(name, entry)) settled += line("-\t" + escaped(name));
    else ++left;
  }
  if (left == 0) {
    ::unlink(file.c_str());
    syncDirectory(file.parent_path());
  } else if (!settled.empty()) {
    // A line the run was cut off in the middle of ends here, unread.
    if (!content.empty() && content.back() != '\n') settled.insert(0, "\n");
    (void)writeWhole(fd, settled);
  }
  ::close(fd);
}

bool clearAll(const std::string& target, std::error_code& ec) {
  ec.clear();
  for (const auto& [place, from] : places()) {
    struct stat st {};
    if (::lstat(place.c_str(), &st) != 0) {
      if (errno != ENOENT) ec.assign(errno, std::generic_category());
      continue;
    }
    std::error_code judged;
    if (!privateFolder(place, judged, from)) {
      ec = judged;
      continue;
    }
    std::vector<fs::path> records;
    std::error_code listing;
    for (fs::directory_iterator it(place, listing), end; !listing && it != end; it.increment(listing))
      if (it->path().filename().string().ends_with(kSuffix)) records.push_back(it->path());
    if (listing) {
      ec = listing;
      continue;
    }
    for (const fs::path& record : records) clearRecord(record, target);
  }
  return !ec;
}

} // namespace

bool MadeNames::record(const fs::path& name, const fs::path& target, const struct stat* made,
                       std::error_code& ec) {
  ec.clear();
  const std::lock_guard<std::mutex> lock(ownLock);
  const std::string n = normal(name);
  std::string text = "+\t" + escaped(normal(target)) + "\t" + escaped(n);
  if (made) text += "\t" + std::to_string(made->st_ino);
  text = line(text);
  if (made) text += lookLine(n, *made);
  if (!append(text, true, ec)) return false;
  own.live.insert(n);
  return true;
}

bool MadeNames::identify(const fs::path& name, const struct stat& now, std::error_code& ec) {
  ec.clear();
  const std::lock_guard<std::mutex> lock(ownLock);
  const std::string n = normal(name);
  // Without it on the disk, a power loss leaves the file in place, never
  // takes another. The number is for the version before, which reads no
  // more.
  return append(line("#\t" + escaped(n) + "\t" + std::to_string(now.st_ino)) + lookLine(n, now), false, ec);
}

bool MadeNames::seen(const fs::path& name, const struct stat& now, std::error_code& ec) {
  ec.clear();
  const std::lock_guard<std::mutex> lock(ownLock);
  // As identify's: a line lost to a power loss leaves the file in place.
  return append(lookLine(normal(name), now), false, ec);
}

void MadeNames::forget(const fs::path& name) {
  const std::lock_guard<std::mutex> lock(ownLock);
  if (own.fd < 0 || own.process != ::getpid()) return;
  const std::string n = normal(name);
  if (own.live.erase(n) == 0) return;
  std::error_code ec;
  append(line("-\t" + escaped(n)), false, ec);
  struct stat st {};
  if (own.live.empty() && ::fstat(own.fd, &st) == 0 && st.st_size > kRenewAt) {
    // Nothing named: the next name starts a new record.
    ::unlink(own.file.c_str());
    dropOwn();
  }
}

bool MadeNames::removeLeftovers(std::error_code& ec) {
  const std::lock_guard<std::mutex> lock(ownLock);
  return clearAll({}, ec);
}

void MadeNames::removeLeftoversFor(const fs::path& target) {
  const std::lock_guard<std::mutex> lock(ownLock);
  std::error_code ec;
  clearAll(normal(target), ec);
}

fs::path MadeNames::folder() {
  const std::lock_guard<std::mutex> lock(ownLock);
  if (own.fd >= 0 && own.process == ::getpid()) return own.file.parent_path();
  for (const auto& [place, from] : places()) {
    std::error_code ec;
    if (privateFolder(place, ec, from)) return place;
  }
  return {};
}

} // namespace platform
