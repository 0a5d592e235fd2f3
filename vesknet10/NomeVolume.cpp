#include "vesknet10/NomeVolume.h"

#include <cctype>

namespace vesknet {

NomeVolume::NomeVolume(std::string_view caminho) {
  auto ponto = caminho.rfind('.');
  auto barra = caminho.rfind('\\');
  if (ponto != std::string_view::npos && caminho.size() - ponto <= 9 && (barra == std::string_view::npos || barra < ponto)) {
    extensao_ = caminho.substr(ponto);
    caminho = caminho.substr(0, ponto);
  }
  // Drop a volume suffix, so a name built from a volume's name gives the same base.
  std::size_t fim = caminho.size();
  std::size_t i = fim;
  while (i > 0 && std::isdigit(static_cast<unsigned char>(caminho[i - 1]))) --i;
  if (i < fim && i >= 2 && (caminho[i - 1] == 'V' || caminho[i - 1] == 'v') && caminho[i - 2] == '-')
    caminho = caminho.substr(0, i - 2);
  base_ = caminho;
}

std::string NomeVolume::nome(int volume) const {
  return base_ + (volume < 10 ? "-V0" : "-V") + std::to_string(volume) + extensao_;
}

} // namespace vesknet
