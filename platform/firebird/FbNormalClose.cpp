#include "platform/firebird/FbNormalClose.h"

#include "platform/firebird/FbFileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::fb {

namespace {

struct Record {
  off_t size = 0;
  timespec modified{};
  timespec changed{};  // status change: a time put back by hand still moves it
  std::vector<unsigned char> header;
};

using Key = std::pair<dev_t, ino_t>;

struct Records {
  std::mutex mutex;
  std::map<Key, Record> byFile;
};

// Never destroyed: a connection may end while the process's statics go.
Records& records() {
  static Records* r = new Records;
  return *r;
}

bool same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The file as it is now: its identity, size and times, and its header page
// whole (its page size is in its first bytes). False when it cannot be read.
bool readNow(const std::string& path, Key& key, Record& now) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    key = {st.st_dev, st.st_ino};
    now.size = st.st_size;
    now.modified = st.st_mtim;
    now.changed = st.st_ctim;
    unsigned char start[18];
    ok = ::pread(fd, start, sizeof start, 0) == static_cast<ssize_t>(sizeof start);
    const unsigned pageSize = ok ? start[16] | (start[17] << 8) : 0;
    ok = ok && (pageSize == 4096 || pageSize == 8192 || pageSize == 16384 || pageSize == 32768);
    if (ok) {
      now.header.resize(pageSize);
      ok = ::pread(fd, now.header.data(), pageSize, 0) == static_cast<ssize_t>(pageSize);
    }
  }
  ::close(fd);
  return ok;
}

} // namespace

void rememberNormalClose(const std::string& path) {
  // Any engine's hold of this process on it (another connection, a
  // service, or a connection whose end was refused, which keeps its hold)
  // means the close was not the file's last.
  if (detail::engineHoldsHere(path)) return;
  Key key;
  Record now;
  if (!readNow(path, key, now)) return;
  Records& r = records();
  std::lock_guard guard(r.mutex);
  r.byFile[key] = std::move(now);
}

bool unchangedSinceNormalClose(const std::string& path) {
  Key key;
  Record now;
  if (!readNow(path, key, now)) return false;
  Records& r = records();
  std::lock_guard guard(r.mutex);
  const auto it = r.byFile.find(key);
  if (it == r.byFile.end()) return false;
  const Record& then = it->second;
  return then.size == now.size && same(then.modified, now.modified) && same(then.changed, now.changed) &&
         then.header == now.header;
}

void forgetNormalClose(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  Records& r = records();
  std::lock_guard guard(r.mutex);
  r.byFile.erase({st.st_dev, st.st_ino});
}

} // namespace platform::fb
