#pragma once
// How the proof collections move values across the database boundary:
// amounts as exact currency units with four decimals, empty texts as null,
// texts cut to their column's width (the proof's texts have no limit of
// their own, and a longer one would fail the whole save).

#include "platform/firebird/FbValue.h"
#include "vesk2010/model/valores/Monetario.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk::comprovantes {

inline platform::fb::Value Valor(const TMonetario& m) { return platform::fb::Value::integer(m.Valor(), -4); }

inline std::int64_t LeValor(const platform::fb::Value& v) { return v.isNull() ? 0 : v.asScaled(-4); }

// Widths of the text columns, in characters (single-byte text).
inline constexpr std::size_t kTamanhoNatureza = 100;     // Q2NT, Q4L8DESCR, NAT_RENDIMENTO
inline constexpr std::size_t kTamanhoInformacoes = 4000;  // INFO_COMPL, INFO_COMPL_IN4

inline platform::fb::Value Texto(const std::string& texto, std::size_t tamanho) {
  return platform::fb::Value::text(std::string_view(texto).substr(0, tamanho));
}

inline platform::fb::Value TextoOuNulo(const std::string& texto, std::size_t tamanho) {
  return texto.empty() ? platform::fb::Value::null() : Texto(texto, tamanho);
}

inline std::string LeTexto(const platform::fb::Value& v) {
  if (v.isNull()) return {};
  std::string t = v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

} // namespace vesk::comprovantes
