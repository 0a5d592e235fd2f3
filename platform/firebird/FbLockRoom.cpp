#include "platform/firebird/FbLockRoom.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <cstdlib>
#include <cstring>

namespace platform::fb::detail {

namespace {

// The lock folder learnt, written once before `held` is set.
std::atomic<bool> held{false};
dev_t heldDevice = 0;
ino_t heldNumber = 0;
std::string* heldPath = nullptr;
std::mutex holding;

// Whether fd is a regular file directly in the lock folder learnt. Only
// calls of the system and no memory of the heap: the maps of the allocator
// itself may come here.
bool inLockFolder(int fd) {
  if (!held.load(std::memory_order_acquire)) return false;
  struct stat file {};
  if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) return false;
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  char* slash = std::strrchr(path, '/');
  if (!slash) return false;
  *(slash == path ? slash + 1 : slash) = '\0';
  struct stat there {};
  return ::stat(path, &there) == 0 && there.st_dev == heldDevice && there.st_ino == heldNumber;
}

// The disk's room for the part of the file the map covers, taken now: 0, or
// the error of a disk without it. Any other answer (a file system that
// cannot be asked) lets the map be made as before. The part past the file's
// end too: the engine maps some of its files before it sizes them.
int giveRoom(int fd, off_t offset, size_t length) {
  while (::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, static_cast<off_t>(length)) != 0) {
    if (errno == EINTR) continue;
    return CausaDoErro(errno) == TCausaSistema::DiscoCheio ? errno : 0;
  }
  return 0;
}

void* guardedMap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  if (fd >= 0 && (flags & MAP_SHARED) && (protection & PROT_WRITE) && inLockFolder(fd)) {
    const int saved = errno;
    if (const int error = giveRoom(fd, offset, length); error != 0) {
      errno = error;
      return MAP_FAILED;
    }
    errno = saved;
  }
  return reinterpret_cast<void*>(::syscall(SYS_mmap, address, length, protection, flags, fd, offset));
}

} // namespace

void holdLockFolder() {
  if (held.load(std::memory_order_acquire)) return;
  const std::lock_guard<std::mutex> lock(holding);
  if (held.load(std::memory_order_relaxed)) return;
  const char* folder = std::getenv("FIREBIRD_LOCK");
  struct stat st {};
  // A folder not there yet is learnt at the next connection, once the
  // engine made it.
  if (!folder || !*folder || ::stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return;
  heldDevice = st.st_dev;
  heldNumber = st.st_ino;
  heldPath = new std::string(folder);  // kept for the process's life
  held.store(true, std::memory_order_release);
}

std::string lockFolder() {
  if (held.load(std::memory_order_acquire)) return *heldPath;
  const char* folder = std::getenv("FIREBIRD_LOCK");
  return folder ? folder : "";
}

std::string lockRoomText() {
  return utf8ToCp1252("Não há espaço no disco da pasta " + lockFolder() +
                      ", onde o banco de dados guarda seus arquivos de controle. Libere espaço nesse disco e tente "
                      "novamente.");
}

} // namespace platform::fb::detail

// The process's maps, the engine's among them, go through the guard. The
// sanitizers' runtime, where there is one, maps through here too.
extern "C" __attribute__((visibility("default"))) void* mmap(void* address, size_t length, int protection, int flags,
                                                            int fd, off_t offset) noexcept {
  return platform::fb::detail::guardedMap(address, length, protection, flags, fd, offset);
}

extern "C" __attribute__((visibility("default"))) void* mmap64(void* address, size_t length, int protection,
                                                              int flags, int fd, off64_t offset) noexcept {
  return platform::fb::detail::guardedMap(address, length, protection, flags, fd, offset);
}
