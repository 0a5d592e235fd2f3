/*
 * Finds the last line of a file by walking it backwards from the end in blocks of up to 4096
 * bytes, and takes the record count out of such a line.
 */
#include "gdlumo/file/UltimaLinha.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace gdlumo {

std::optional<std::string> UltimaLinha(const std::filesystem::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff tamanho = in.tellg();
  if (tamanho < 0) return std::nullopt;
  std::string linha; // reversed while it is gathered
  bool inicio = true;
  std::streamoff fim = tamanho;
  std::vector<char> bloco;
  while (fim > 0) {
    const std::streamoff n = std::min<std::streamoff>(fim, 4096);
    fim -= n;
    bloco.resize(static_cast<size_t>(n));
    in.seekg(fim);
    if (!in.read(bloco.data(), n)) return std::nullopt;
    for (std::streamoff i = n - 1; i >= 0; --i) {
      const char c = bloco[static_cast<size_t>(i)];
      if (c == '\n' || c == '\r') {
        // Breaks are passed over only until the first other character is met. "A\r\nB\r\n" skips
        // the final LF and CR, gathers B and stops at the LF before it.
        if (inicio) continue;
        std::reverse(linha.begin(), linha.end());
        return linha;
      }
      inicio = false;
      linha.push_back(c);
    }
  }
  // Reached when no break precedes the text: a one-line file gives that line, a file of breaks
  // alone an empty text.
  std::reverse(linha.begin(), linha.end());
  return linha;
}

std::optional<long> TotalRegistrosTrailer(const std::string& linha) {
  if (linha.size() <= 35) return std::nullopt;
  long n = 0;
  for (size_t i = 29; i < 35; ++i) {
    const char c = linha[i];
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

} // namespace gdlumo
