#pragma once
// The three calls of the compression library that make a delivery file, as
// one object, so that a delivery can be checked against a library that
// answers otherwise.

#include <cstdint>

namespace vesk {

class IBibliotecaEntrega {
public:
  using Progresso = void (*)(std::int32_t percentual);
  virtual ~IBibliotecaEntrega() = default;
  // Appends a path to the library's file list (the buffer may be rewritten).
  virtual std::int32_t AdicionaArquivo(char* caminho) = 0;
  // 1 done, 2 cancelled, anything else failed; the final path of volume 1
  // comes back in caminho (a buffer of at least 377 bytes).
  virtual std::int32_t ComprimirVesk(char* caminho, Progresso progresso, const char* cabecalho) = 0;
  // CRC-32 of the packed text, as a signed 32-bit number.
  virtual std::int32_t ObtemCRCDeclaracao() = 0;
};

// The library the program links.
IBibliotecaEntrega& BibliotecaVesknet();

} // namespace vesk
