#pragma once
// Synthetic declaration texts for tests and benchmarks: 730-column lines of
// digits, upper-case names and long blank reserved areas, CRLF, the way the
// program writes them.

#include <cstdint>
#include <random>
#include <string>

namespace vesknettest {

inline std::string textoDeclaracao(std::size_t linhas, std::uint32_t semente = 7) {
  static const char* nomes[] = {"MARIA DA SILVA", "JOSE PEREIRA DOS SANTOS", "ANA PAULA OLIVEIRA",
                                "CONSTRUTORA ALFA LTDA", "JOAO BATISTA", "EMPRESA BETA COMERCIO SA"};
  std::mt19937 rng(semente);
  std::string out;
  out.reserve(linhas * 732);
  for (std::size_t n = 0; n < linhas; ++n) {
    std::string l;
    l += static_cast<char>('1' + n % 3);
    for (int k = 0; k < 14; ++k) l += static_cast<char>('0' + rng() % 10);
    std::string nome = nomes[rng() % 6];
    nome.resize(60, ' ');
    l += nome;
    l += "0561";
    for (int m = 0; m < 13; ++m) {
      std::string v(15, '0');
      if (rng() % 4) {
        auto valor = std::to_string(rng() % 5000000);
        v.replace(15 - valor.size(), valor.size(), valor);
      }
      l += v;
    }
    l.resize(729, ' ');
    l += '9';
    l += "\r\n";
    out += l;
  }
  return out;
}

} // namespace vesknettest
