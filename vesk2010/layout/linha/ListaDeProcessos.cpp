/*
 * Keeps numbers and their pairs in two vectors that must grow together, since the index links
 * them. Lookups compare the exact text, blanks included.
 */
#include "vesk2010/layout/linha/ListaDeProcessos.h"

#include <algorithm>

namespace vesk {

void TListaDeProcessos::Adiciona(std::string_view numero, std::string_view numeroPareado) {
  numeros_.emplace_back(numero);
  pareados_.emplace_back(numeroPareado);
}

bool TListaDeProcessos::Contem(std::string_view numero) const {
  return std::find(numeros_.begin(), numeros_.end(), numero) != numeros_.end();
}

bool TListaDeProcessos::Confere(std::string_view numero, std::string_view numeroPareado) const {
  // Duplicates are stored but only the first counts: after A with 1 and A with 2, Confere of A
  // with 2 is false.
  const auto it = std::find(numeros_.begin(), numeros_.end(), numero);
  if (it == numeros_.end()) return false;
  return pareados_[static_cast<std::size_t>(it - numeros_.begin())] == numeroPareado;
}

} // namespace vesk
