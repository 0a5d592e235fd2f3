// Opened as if to read, and written.
#include <cstdio>

namespace amostra {

bool marca(const char* nome) {
  std::FILE* f = std::fopen(nome, "r+b");
  if (!f) return false;
  const bool ok = std::fwrite("X", 1, 1, f) == 1;
  std::fclose(f);
  return ok;
}

} // namespace amostra
