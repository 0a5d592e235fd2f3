/*
 * Walks the list with a cursor that starts before the first entry, so Proximo must precede
 * ObtemAtual.
 */
#include "vesk2010/layout/linha/ListaDeFundoClubes.h"

namespace vesk {

bool TListaDeFundoClubes::Proximo() {
  // With two entries the third call fails and the cursor stays at 1.
  if (lista_.empty() || cursor_ + 1 >= static_cast<int>(lista_.size())) return false;
  ++cursor_;
  return true;
}

std::string TListaDeFundoClubes::ObtemAtual() const {
  if (cursor_ < 0 || cursor_ >= static_cast<int>(lista_.size())) return {};
  return lista_[static_cast<std::size_t>(cursor_)];
}

} // namespace vesk
