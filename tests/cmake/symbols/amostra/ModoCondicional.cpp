// A file opened for reading or, when asked, for writing over what it holds.
#include <cstdio>

namespace amostra {

std::FILE* abre(const char* caminho, bool escrita) { return std::fopen(caminho, escrita ? "r+b" : "rb"); }

} // namespace amostra
