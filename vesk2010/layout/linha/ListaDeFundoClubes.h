#pragma once
// The fund and club registration numbers met while a declaration text is
// read, in the order met, walked by the header record with a cursor.

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class TListaDeFundoClubes {
public:
  void Adiciona(std::string_view texto) { lista_.emplace_back(texto); }
  // Back before the first entry.
  void Reinicia() { cursor_ = -1; }
  // False at the last entry or on an empty list; otherwise one step on.
  bool Proximo();
  // The entry at the cursor (empty before the first).
  std::string ObtemAtual() const;
  // Its first 8 characters: the CNPJ root.
  std::string ObtemRaiz() const { return ObtemAtual().substr(0, 8); }
  int Cursor() const { return cursor_; }
  std::size_t Quantidade() const { return lista_.size(); }

private:
  std::vector<std::string> lista_;
  int cursor_ = -1;
};

} // namespace vesk
