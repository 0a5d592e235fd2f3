#pragma once
// A free text (memo fields, free texts of income proofs).

#include "vesk2010/model/valores/DadoBasico.h"

class QString;

namespace vesk {

class TTexto : public TDadoBasico {
public:
  // Stores the text without leading and trailing blanks and control
  // characters, and notifies.
  void AtribuiTexto(std::string_view texto) override;
  std::string ObtemTexto() const override { return texto_; }
  // Empties the text and notifies.
  void Limpa();

  // The text without leading and trailing blanks and control characters.
  static std::string Apara(std::string_view texto);
  // Text typed in a window, in CP1252. A character the code page lacks
  // becomes kForaDoCp1252, which no name or e-mail rule accepts, so that it
  // is refused instead of passing as a look-alike such as "?".
  static std::string DaTela(const QString& texto);
  static constexpr char kForaDoCp1252 = '\x7F';

private:
  std::string texto_;
};

} // namespace vesk
