#pragma once
// The header record that opens every volume of a delivery file, in the form
// of its year: the tag at its start decides its length, the record forms of
// the container and which bytes the library touches.

#include "vesknet10/Registros.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesknet {

class CabecalhoDeclaracao {
public:
  enum class Tipo { V9x, V2000, V2001, V2002, V2003, V2004, V2005, V2006, V2007, V2008, V2009, V2010 };

  static std::optional<Tipo> tipoDaTag(std::string_view inicio);
  static std::size_t tamanhoDe(Tipo tipo);
  static Forma formaDe(Tipo tipo);

  // Copies the record from the buffer (tamanhoDe(tipo) bytes) and puts it in
  // the shape the container keeps: line end, blanked state bytes.
  CabecalhoDeclaracao(Tipo tipo, std::string_view buffer);

  Tipo tipo() const { return tipo_; }
  std::size_t tamanho() const { return registro_.size(); }
  Forma forma() const { return formaDe(tipo_); }
  const std::string& registro() const { return registro_; }
  std::string& registro() { return registro_; }
  int ano() const;

  void restauraBytesSalvos();
  void substitui(std::string_view buffer);
  void defineIndicadorVolume(char c);

private:
  Tipo tipo_;
  std::string registro_;
  char salvos_[2] = {' ', ' '};
};

} // namespace vesknet
