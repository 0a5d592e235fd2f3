#pragma once
// The court-annex sources met while a declaration text is read: each source
// number with the lawyer number paired with it, at the same position.

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class TListaDeProcessos {
public:
  void Adiciona(std::string_view numero, std::string_view numeroPareado);
  bool Contem(std::string_view numero) const;
  // True when the number is listed and its first occurrence is paired with
  // numeroPareado.
  bool Confere(std::string_view numero, std::string_view numeroPareado) const;
  std::size_t Quantidade() const { return numeros_.size(); }

private:
  std::vector<std::string> numeros_;
  std::vector<std::string> pareados_;
};

} // namespace vesk
