/*
 * Reads a column's text with its end blanks cut, so all blanks read like null.
 */
#include "vesk2010/model/banco/TextoCampo.h"

namespace vesk {

std::string TextoCampo(const platform::fb::Value& valor) {
  if (valor.isNull()) return {};
  std::string t = valor.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

} // namespace vesk
