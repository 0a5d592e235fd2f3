// Preloaded into a process (LD_PRELOAD), it refuses to list the folder named
// by PASTA_ILEGIVEL, as a folder this user may pass through but not read
// (or a disk that fails to read it) answers: opening it as a folder fails
// with EACCES. Files in it still open by name.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/types.h>

namespace {

bool recusada(const char* caminho) {
  const char* alvo = std::getenv("PASTA_ILEGIVEL");
  if (!alvo || !*alvo || !caminho) return false;
  char real[PATH_MAX];
  return ::realpath(caminho, real) && std::strcmp(real, alvo) == 0;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) DIR* opendir(const char* caminho) {
  if (recusada(caminho)) {
    errno = EACCES;
    return nullptr;
  }
  using Original = DIR* (*)(const char*);
  static const auto original = reinterpret_cast<Original>(::dlsym(RTLD_NEXT, "opendir"));
  return original(caminho);
}

__attribute__((visibility("default"))) int openat(int pasta, const char* caminho, int modo, ...) {
  mode_t permissoes = 0;
  if (modo & (O_CREAT | O_TMPFILE)) {
    va_list a;
    va_start(a, modo);
    permissoes = va_arg(a, mode_t);
    va_end(a);
  }
  if ((modo & O_DIRECTORY) && pasta == AT_FDCWD && recusada(caminho)) {
    errno = EACCES;
    return -1;
  }
  using Original = int (*)(int, const char*, int, ...);
  static const auto original = reinterpret_cast<Original>(::dlsym(RTLD_NEXT, "openat"));
  return original(pasta, caminho, modo, permissoes);
}

} // extern "C"
