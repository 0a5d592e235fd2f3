#pragma once
// What a child program is preloaded with to make one file operation in a
// folder fail (FalhaNaPastaPreload.cpp; FALHA_NA_PASTA names the library):
// the sanitizers' runtime this process runs with goes first, since the
// library calls on through it.

#include <fstream>
#include <string>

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

} // namespace testsupport
