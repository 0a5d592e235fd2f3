// A file read, and nothing written.
#include <cstdio>
#include <string>

namespace amostra {

std::string leInicio(const char* nome) {
  std::FILE* f = std::fopen(nome, "rb");
  if (!f) return {};
  char bloco[64];
  const std::size_t n = std::fread(bloco, 1, sizeof bloco, f);
  std::fclose(f);
  return std::string(bloco, n);
}

} // namespace amostra
