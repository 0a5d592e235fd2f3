#pragma once
// How the proof collections move values across the database boundary:
// amounts as exact currency units with four decimals, empty texts as null.

#include "platform/firebird/FbValue.h"
#include "vesk2010/model/valores/Monetario.h"

#include <string>

namespace vesk::comprovantes {

inline platform::fb::Value Valor(const TMonetario& m) { return platform::fb::Value::integer(m.Valor(), -4); }

inline std::int64_t LeValor(const platform::fb::Value& v) { return v.isNull() ? 0 : v.asScaled(-4); }

inline platform::fb::Value TextoOuNulo(const std::string& texto) {
  return texto.empty() ? platform::fb::Value::null() : platform::fb::Value::text(texto);
}

inline std::string LeTexto(const platform::fb::Value& v) {
  if (v.isNull()) return {};
  std::string t = v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

} // namespace vesk::comprovantes
