/*
 * Recognises the year form of a header record by its opening tag and keeps a copy cut or padded to
 * that form's length. tipoDaTag picks the form, which then decides the length, the volume
 * indicator's position and the bytes the constructor normalises. The comparisons between forms
 * rely on the enum being declared in year order.
 */
#include "vesknet10/CabecalhoDeclaracao.h"
#include "vesknet10/LeiauteCabecalho.h"

#include <cstdlib>

namespace vesknet {

std::optional<CabecalhoDeclaracao::Tipo> CabecalhoDeclaracao::tipoDaTag(std::string_view s) {
  if (s.starts_with("VESK9")) return Tipo::V9x;
  if (s.starts_with("VESK2000")) return Tipo::V2000;
  if (s.starts_with("VESK2001")) return Tipo::V2001;
  // The year sits at bytes 8 to 11, after the tag and four spaces, so a shorter text cannot be
  // told apart.
  if (s.size() < 12 || !s.starts_with("VESK    ")) return std::nullopt;
  static const struct {
    const char* ano;
    Tipo tipo;
  } anos[] = {{"2002", Tipo::V2002}, {"2003", Tipo::V2003}, {"2004", Tipo::V2004}, {"2005", Tipo::V2005},
              {"2006", Tipo::V2006}, {"2007", Tipo::V2007}, {"2008", Tipo::V2008}, {"2009", Tipo::V2009},
              {"2010", Tipo::V2010}};
  for (const auto& a : anos)
    if (s.substr(8, 4) == a.ano) return a.tipo;
  return std::nullopt;
}

std::size_t CabecalhoDeclaracao::tamanhoDe(Tipo t) {
  switch (t) {
  case Tipo::V9x: return 217;
  case Tipo::V2000: return 221;
  case Tipo::V2001: return 223;
  case Tipo::V2002:
  case Tipo::V2003:
  case Tipo::V2004:
  case Tipo::V2005: return 250;
  default: return registroCabecalho::Tamanho;
  }
}

Forma CabecalhoDeclaracao::formaDe(Tipo t) {
  return t == Tipo::V9x || t == Tipo::V2000 || t == Tipo::V2001 || t == Tipo::V2002 ? Forma::Curta : Forma::Longa;
}

CabecalhoDeclaracao::CabecalhoDeclaracao(Tipo tipo, std::string_view buffer) : tipo_(tipo) {
  const std::size_t n = tamanhoDe(tipo);
  registro_.assign(buffer.substr(0, n));
  registro_.resize(n, ' ');
  // Control characters are blanked before the line end is written, or its CR and LF would be
  // blanked too. With 223 bytes they land at 221 and 222.
  if (tipo == Tipo::V2001) {
    for (auto& c : registro_)
      if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  if (tipo >= Tipo::V2001) {
    registro_[n - 2] = '\r';
    registro_[n - 1] = '\n';
  }
  // The two state bytes are set aside here for restauraBytesSalvos to put back.
  if (tipo >= Tipo::V2003) {
    salvos_[0] = registro_[registroCabecalho::Estado];
    salvos_[1] = registro_[registroCabecalho::Estado + 1];
    registro_[registroCabecalho::Estado] = registro_[registroCabecalho::Estado + 1] = ' ';
  }
}

int CabecalhoDeclaracao::ano() const {
  auto numero = [&](std::size_t pos, std::size_t len) { return std::atoi(registro_.substr(pos, len).c_str()); };
  switch (tipo_) {
  // Two digits count from 1900: "98" gives 1998.
  case Tipo::V9x: return numero(6, 2) + 1900;
  case Tipo::V2000:
  case Tipo::V2001: return numero(8, 4);
  default: return numero(12, 4);
  }
}

void CabecalhoDeclaracao::restauraBytesSalvos() {
  if (tipo_ < Tipo::V2003) return;
  registro_[registroCabecalho::Estado] = salvos_[0];
  registro_[registroCabecalho::Estado + 1] = salvos_[1];
}

// Takes the bytes as they come, without the constructor's line end or blanking; salvos_ keeps its
// earlier values.
void CabecalhoDeclaracao::substitui(std::string_view buffer) {
  registro_.assign(buffer.substr(0, tamanho()));
  registro_.resize(tamanhoDe(tipo_), ' ');
}

void CabecalhoDeclaracao::defineIndicadorVolume(char c) {
  switch (tipo_) {
  case Tipo::V9x: return;
  case Tipo::V2000:
  case Tipo::V2001: registro_[138] = c; return;
  case Tipo::V2002:
  case Tipo::V2003:
  case Tipo::V2004: registro_[124] = c; return;
  default: registro_[registroCabecalho::IndicadorVolumes] = c; return;
  }
}

} // namespace vesknet
