#pragma once
// The printed page: two copies of the slip, one under the other.

#include "bolk32cb/DadosBolk.h"

#include <QString>
#include <string>
#include <string_view>

class QPainter;

namespace bolk {

// Field 01: a name of up to 40 characters fills the first line and the
// telephone (at most 35 characters) the second. A longer name breaks at its
// last blank within characters 11 to 40 (or after character 40), and its
// rest shares the second line with the telephone, cut so that both fit in
// about 39 characters, at a blank where one allows it.
struct NomeQuebrado {
  std::string primeiraLinha;
  std::string segundaLinha;
  std::string telefone;
  // The telephone starts after the width of this text (the second line with
  // the character before it).
  std::string recuoTelefone;
};
NomeQuebrado quebraNome(std::string_view nome, std::string_view telefone);

// Texts of the headings that are ours to word.
QString nomeMinisterio();
QString tituloBolkPreto();
// The three lines of the simplified slip's title.
QString tituloBolkVerde(int linha);

// Draws both copies with the painter's origin at the top-left corner of the
// printable area. The page is laid out in units of 0.1 mm; pixelsPorPolegada
// is the device's resolution. codigo holds the 44 digits, or is empty when
// the slip goes without a bar code.
void desenhaBolk(QPainter& painter, double pixelsPorPolegada, const DadosBolk& dados,
                 const std::string& codigo);

} // namespace bolk
