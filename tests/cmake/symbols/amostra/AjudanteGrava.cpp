/*
 * Loops over write until a short write leaves nothing behind, and gives up at the first zero or
 * negative result.
 */
#include "tests/cmake/symbols/amostra/AjudanteGrava.h"

#include <unistd.h>

namespace amostra {

bool gravaTudo(int fd, const char* dados, std::size_t tamanho) {
  while (tamanho > 0) {
    const ssize_t n = ::write(fd, dados, tamanho);
    if (n <= 0) return false;
    dados += n;
    tamanho -= static_cast<std::size_t>(n);
  }
  return true;
}

} // namespace amostra
