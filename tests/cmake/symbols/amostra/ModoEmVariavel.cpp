// A file opened with a mode the caller gives.
#include <cstdio>

namespace amostra {

std::FILE* abreComModo(const char* nome, const char* modo) { return std::fopen(nome, modo); }

} // namespace amostra
