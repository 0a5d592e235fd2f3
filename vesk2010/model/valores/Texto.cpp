#include "vesk2010/model/valores/Texto.h"

#include "platform/Cp1252.h"

#include <QList>
#include <QString>

namespace vesk {

std::string TTexto::Apara(std::string_view texto) {
  auto branco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::size_t inicio = 0, fim = texto.size();
  while (inicio < fim && branco(texto[inicio])) ++inicio;
  while (fim > inicio && branco(texto[fim - 1])) --fim;
  return std::string(texto.substr(inicio, fim - inicio));
}

std::string TTexto::DaTela(const QString& texto) {
  std::string r;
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
