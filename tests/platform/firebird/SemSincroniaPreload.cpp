// Preloaded into a process (LD_PRELOAD), it fails every write of a folder
// to the disk, as a disk failing under it does: fsync of a folder answers
// EIO. Files are written and flushed as before.
#include <cerrno>

#include <dlfcn.h>
#include <sys/stat.h>

extern "C" {

__attribute__((visibility("default"))) int fsync(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EIO;
    return -1;
  }
  static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}

} // extern "C"
