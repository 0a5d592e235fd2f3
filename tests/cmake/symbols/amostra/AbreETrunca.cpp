// A file opened for writing and cut to nothing.
#include <fcntl.h>
#include <unistd.h>

namespace amostra {

bool esvazia(const char* nome) {
  const int fd = ::open(nome, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::ftruncate(fd, 0) == 0;
  ::close(fd);
  return ok;
}

} // namespace amostra
