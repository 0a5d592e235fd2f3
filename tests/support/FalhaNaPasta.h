#pragma once
// What a child program is preloaded with to make one file operation in a
// folder fail (FalhaNaPastaPreload.cpp; FALHA_NA_PASTA names the library):
// the sanitizers' runtime this process runs with goes first, since the
// library calls on through it.

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string PreloadFalhaNaPasta() {
  std::ifstream mapa("/proc/self/maps");
  for (std::string linha; std::getline(mapa, linha);) {
    const auto barra = linha.find('/');
    if (barra != std::string::npos && linha.find("/libasan.so", barra) != std::string::npos)
      return linha.substr(barra) + ":" + FALHA_NA_PASTA;
  }
  return FALHA_NA_PASTA;
}

// The key the preload gives an operation on a path below its folder:
// a random part of a name (eight or more lower-case hexadecimal digits) as
// one '#', then every other run of digits as one '#'.
inline std::string ChaveDaFalha(const std::string& tipo, const std::string& abaixo) {
  return tipo + " " + std::regex_replace(abaixo, std::regex("[0-9a-f]{8,}|[0-9]+"), "#");
}

// The lines of a text the preload or a child program wrote, empty ones
// left out.
inline std::vector<std::string> LinhasDaLista(const std::string& texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) linhas.push_back(l);
  return linhas;
}

} // namespace testsupport
