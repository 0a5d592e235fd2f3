// Preloaded into a process (LD_PRELOAD), it refuses every hard link as a
// FAT or exFAT file system does: link and linkat answer EPERM.
#include <cerrno>

extern "C" {

__attribute__((visibility("default"))) int link(const char*, const char*) {
  errno = EPERM;
  return -1;
}

__attribute__((visibility("default"))) int linkat(int, const char*, int, const char*, int) {
  errno = EPERM;
  return -1;
}

} // extern "C"
