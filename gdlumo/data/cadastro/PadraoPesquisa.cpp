/*
 * Turns typed text into an escaped "begins with" LIKE pattern: "5%_a" becomes "5\%\_a%".
 */
#include "gdlumo/data/cadastro/PadraoPesquisa.h"

namespace gdlumo {

std::string PadraoComecaCom(std::string_view texto) {
  std::string padrao;
  padrao.reserve(texto.size() + 2);
  for (char c : texto) {
    // The escape sign is escaped too, or a typed one would act on the character after it.
    if (c == '%' || c == '_' || c == '\\') padrao += '\\';
    padrao += c;
  }
  padrao += '%';
  return padrao;
}

} // namespace gdlumo
