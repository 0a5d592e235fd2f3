/*
 * Stores free text trimmed, notifying on each change, and converts window text to CP1252.
 */
#include "vesk2010/model/valores/Texto.h"

#include "platform/text/Text.h"

#include "platform/text/Cp1252.h"

#include <QList>
#include <QString>

namespace vesk {

std::string TTexto::Apara(std::string_view texto) { return std::string(platform::trim(texto)); }

std::string TTexto::DaTela(const QString& texto) {
  std::string r;
  // Goes by whole code points, so a character that takes two QChar units becomes one replacement
  // byte, not two.
  for (const uint c : texto.toUcs4()) {
    const int b = platform::unicodeToCp1252(c);
    r.push_back(b < 0 ? kForaDoCp1252 : static_cast<char>(b));
  }
  return r;
}

void TTexto::AtribuiTexto(std::string_view texto) {
  texto_ = Apara(texto);
  NotificaAlteracao();
}

void TTexto::Limpa() {
  texto_.clear();
  NotificaAlteracao();
}

} // namespace vesk
