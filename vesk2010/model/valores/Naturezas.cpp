/*
 * Builds the fixed table of natures and answers lookups by code. A code is simply the position of
 * its description in the literal list, so reordering that list renumbers the natures.
 */
#include "vesk2010/model/valores/Naturezas.h"

#include "platform/text/Cp1252.h"

namespace vesk {

TNaturezas::TNaturezas() {
  static const char* const descricoes[] = {
      "Pessoa jurídica de direito privado",
      "Órgão, autarquia ou fundação da administração pública federal",
      "Órgão, autarquia ou fundação da administração pública estadual, do Distrito Federal ou municipal",
      "Pessoa jurídica de direito privado da administração pública federal",
      "Pessoa jurídica de direito privado da administração pública estadual, do Distrito Federal ou municipal",
      "Pessoa Física",
      "Pessoa Jurídica",
      "Entidade com alteração de natureza jurídica (uso restrito)",
      "",
  };
  todas_.reserve(std::size(descricoes));
  for (std::uint8_t codigo = 0; codigo < std::size(descricoes); ++codigo)
    todas_.emplace_back(codigo, platform::utf8ToCp1252(descricoes[codigo]));
}

// Searches only the allowed list: a code that is in Todas but was not passed to AdicionaPermitida
// gives nullptr.
TNatureza* TNaturezas::BuscaNatureza(std::uint8_t codigo) const {
  for (TNatureza* n : permitidas_)
    if (n->Codigo() == codigo) return n;
  return nullptr;
}

} // namespace vesk
