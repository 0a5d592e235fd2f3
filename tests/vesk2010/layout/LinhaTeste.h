#pragma once
// Hand-edited lines of the declaration text for the reader tests.

#include "tests/support/TestSupport.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace linhateste {

// A line of tamanho blanks.
inline std::string Branca(std::size_t tamanho = 730) { return std::string(tamanho, ' '); }

// Writes texto (UTF-8 in the test source) from the 1-based column on, growing
// the line when needed.
inline std::string& Poe(std::string& linha, int coluna, std::string_view texto) {
  const std::string cp1252 = testsupport::cp(texto);
  const auto ini = static_cast<std::size_t>(coluna - 1);
  if (linha.size() < ini + cp1252.size()) linha.resize(ini + cp1252.size(), ' ');
  linha.replace(ini, cp1252.size(), cp1252);
  return linha;
}

// Fifteen digits of cents.
inline std::string Valor(std::int64_t centavos) {
  std::string s = std::to_string(centavos);
  return std::string(15 - s.size(), '0') + s;
}

// Every amount field of the 13 month blocks starting at column base + 45
// (type 2: 58, process-form type 8: 61) set to zeros.
inline void ZeraValores(std::string& linha, int base) {
  for (int m = 1; m <= 13; ++m)
    for (int c = 0; c < 3; ++c) Poe(linha, base + 45 * m + 15 * c, std::string(15, '0'));
}

inline void PoeValor(std::string& linha, int base, int mes, int coluna, std::int64_t centavos) {
  Poe(linha, base + 45 * mes + 15 * (coluna - 1), Valor(centavos));
}

} // namespace linhateste
