#pragma once
// Writes the bytes whole into a descriptor opened elsewhere.
#include <cstddef>

namespace amostra {

bool gravaTudo(int fd, const char* dados, std::size_t tamanho);

} // namespace amostra
