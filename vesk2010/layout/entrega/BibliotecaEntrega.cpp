/*
 * Puts the compression library's three free functions behind IBibliotecaEntrega, through one
 * shared object that forwards each call and keeps no state.
 */
#include "vesk2010/layout/entrega/BibliotecaEntrega.h"

#include "vesknet10/Vesknet10.h"

namespace vesk {

namespace {

class BibliotecaLigada : public IBibliotecaEntrega {
public:
  // The leading :: reaches the library's function; without it the method would call itself.
  std::int32_t AdicionaArquivo(char* caminho) override { return ::AdicionaArquivo(caminho); }
  std::int32_t ComprimirVesk(char* caminho, Progresso progresso, const char* cabecalho) override {
    return ::ComprimirVesk(caminho, progresso, cabecalho);
  }
  std::int32_t ObtemCRCDeclaracao() override { return static_cast<std::int32_t>(::ObtemCRCDeclaracao()); }
};

} // namespace

IBibliotecaEntrega& BibliotecaVesknet() {
  static BibliotecaLigada biblioteca;
  return biblioteca;
}

} // namespace vesk
