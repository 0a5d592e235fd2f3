#include "platform/firebird/FbFileLock.h"

#include "platform/text/Cp1252.h"
#include "platform/firebird/FbNormalClose.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

namespace platform::fb {

FileInUse::FileInUse(const std::string& fileName)
    : Error(utf8ToCp1252("O banco de dados " + std::filesystem::path(fileName).filename().string() +
                         " está em uso por outro programa ou por outra execução deste programa. "
                         "Feche-o e tente novamente."),
            0, 0, FileRefusal::InUse) {
  setDatabase(fileName);
}

FileNotWritable::FileNotWritable(const std::string& fileName)
    : Error(utf8ToCp1252("Não é possível gravar no banco de dados " +
                         std::filesystem::path(fileName).filename().string() + ": o arquivo " + fileName +
                         " é somente leitura ou está protegido contra gravação. Permita a gravação do arquivo e "
                         "tente novamente."),
            0, 0, FileRefusal::NotWritable) {
  setDatabase(fileName);
}

FileHeldHere::FileHeldHere(const std::string& fileName)
    : Error(utf8ToCp1252("O banco de dados " + std::filesystem::path(fileName).filename().string() +
                         " continua aberto nesta execução do programa, que não conseguiu fechá-lo. Ele será "
                         "liberado quando o programa for reiniciado: feche o programa e abra-o novamente."),
            0, 0, FileRefusal::HeldHere) {
  setDatabase(fileName);
}

namespace {
// The program's own message keeps the database the failure happened on.
template <class Refusal> [[noreturn]] void throwFor(const Error& e, const std::string& fileName) {
  Refusal refusal(fileName);
  refusal.setDatabase(e.database().empty() ? fileName : e.database());
  throw refusal;
}
} // namespace

void rethrowForFile(const Error& e, const std::string& fileName) {
  switch (e.refusal()) {
  case FileRefusal::InUse: throwFor<FileInUse>(e, fileName);
  case FileRefusal::NotWritable: throwFor<FileNotWritable>(e, fileName);
  case FileRefusal::HeldHere: throwFor<FileHeldHere>(e, fileName);
  case FileRefusal::EngineFolderFull:  // the engine's folder, not the file: its text says so
  case FileRefusal::None: break;
  }
  throw;
}

namespace detail {

namespace {

// One byte far past any page of a database file: the engine and any other
// tool that locks a file's pages never meet it. The lock belongs to the open
// file, not to the process (an engine that opens and closes the file itself
// in this process does not drop it), and it is independent of the whole-file
// lock the engine takes.
constexpr off_t kLockedByte = off_t{1} << 62;

struct flock lockOf(short type) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = kLockedByte;
  l.l_len = 1;
  return l;
}

struct Hold {
  int fd = -1;
  int count = 0;
  int engines = 0;  // of count, the holds of engines
};

// This process's holds, by file (device and inode, whatever name reached it).
struct Holds {
  std::mutex mutex;
  std::map<std::pair<dev_t, ino_t>, Hold> byFile;
};

// Never destroyed: a connection may end while the process's statics go.
Holds& holds() {
  static Holds* h = new Holds;
  return *h;
}

} // namespace

FileLock::FileLock(FileLock&& other) noexcept
    : held_(std::exchange(other.held_, false)), engine_(other.engine_), device_(other.device_),
      inode_(other.inode_) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    held_ = std::exchange(other.held_, false);
    engine_ = other.engine_;
    device_ = other.device_;
    inode_ = other.inode_;
  }
  return *this;
}

FileLock FileLock::take(const std::string& fileName) { return take(fileName, true); }

FileLock FileLock::takeWithoutEngine(const std::string& fileName) { return take(fileName, false); }

FileLock FileLock::take(const std::string& fileName, bool engine) {
  // An engine starts on the file: how a normal close left it no longer
  // counts, whatever happens next.
  if (engine) forgetNormalClose(fileName);
  FileLock lock;
  lock.engine_ = engine;
  // Not inherited by the children this process starts: each takes its own.
  const int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // The engine would refuse it as well, in its own words.
    if (errno == EACCES || errno == EPERM || errno == EROFS) throw FileNotWritable(fileName);
    return lock;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return lock;
  }
  Holds& h = holds();
  std::lock_guard guard(h.mutex);
  const auto key = std::make_pair(st.st_dev, st.st_ino);
  if (const auto it = h.byFile.find(key); it != h.byFile.end()) {
    ::close(fd);
    ++it->second.count;
    if (engine) ++it->second.engines;
  } else {
    struct flock l = lockOf(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
      const int why = errno;
      ::close(fd);
      if (why == EAGAIN || why == EACCES) throw FileInUse(fileName);
      // A file system without locks: the engine's own lock is all there is.
      return lock;
    }
    h.byFile.emplace(key, Hold{fd, 1, engine ? 1 : 0});
  }
  lock.held_ = true;
  lock.device_ = st.st_dev;
  lock.inode_ = st.st_ino;
  return lock;
}

void FileLock::release() {
  if (!held_) return;
  held_ = false;
  Holds& h = holds();
  std::lock_guard guard(h.mutex);
  const auto it = h.byFile.find({device_, inode_});
  if (it == h.byFile.end()) return;
  if (engine_) --it->second.engines;
  if (--it->second.count > 0) return;
  ::close(it->second.fd);
  h.byFile.erase(it);
}

bool FileLock::heldOn(const std::string& fileName) const {
  struct stat st {};
  return held_ && ::stat(fileName.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

bool heldElsewhere(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool elsewhere = false;
  if (::fstat(fd, &st) == 0) {
    Holds& h = holds();
    std::lock_guard guard(h.mutex);
    struct flock l = lockOf(F_WRLCK);
    const bool ours = h.byFile.contains({st.st_dev, st.st_ino});
    elsewhere = !ours && ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    // The database engine locks every file it has open as a whole (flock),
    // whichever program runs it: a tool with an engine of its own holds the
    // file as surely as a process of ours. Asked, then let go at once.
    if (!ours && !elsewhere) {
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) elsewhere = errno == EWOULDBLOCK;
      else ::flock(fd, LOCK_UN);
    }
  }
  ::close(fd);
  return elsewhere;
}

bool engineHoldsHere(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return false;
  Holds& h = holds();
  std::lock_guard guard(h.mutex);
  const auto it = h.byFile.find({st.st_dev, st.st_ino});
  return it != h.byFile.end() && it->second.engines > 0;
}

} // namespace detail

} // namespace platform::fb
