// Opened as if to read, and written through a helper of another file.
#include "tests/cmake/symbols/amostra/AjudanteGrava.h"

#include <fcntl.h>
#include <unistd.h>

namespace amostra {

bool marca(const char* nome) {
  const int fd = ::open(nome, O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = gravaTudo(fd, "X", 1);
  ::close(fd);
  return ok;
}

} // namespace amostra
