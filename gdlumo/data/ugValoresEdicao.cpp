/*
 * Carries an amount between its stored digits and the edited text, and turns a padded counter into
 * a plain number; no state is kept between calls.
 */
#include "gdlumo/data/ugValoresEdicao.h"

#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/data/ugTextos.h"

namespace gdlumo {

std::string FormataValorExibicao(std::string_view centavos) { return FormataValorCampo(centavos); }

std::string PreparaValorEdicao(std::string_view texto) {
  if (Apara(texto).empty()) return {};
  return RetiraPontos(texto);
}

namespace {

std::string centavos(std::string_view texto, size_t largura) {
  std::string digitos;
  // The separators are dropped without regard to their place: "1.234,56" becomes "123456" and, at
  // width 9, "000123456".
  for (char c : Apara(texto))
    if (c != '.' && c != ',') digitos += c;
  if (digitos.size() >= largura) return digitos;
  return std::string(largura - digitos.size(), '0') + digitos;
}

} // namespace

std::string ConverteValorCentavos(std::string_view texto) { return centavos(texto, 9); }

std::string ConverteValorCentavosOito(std::string_view texto) { return centavos(texto, 8); }

std::string NormalizaNumero(std::string_view valor, std::string_view zeros) {
  if (valor.empty() || valor == zeros) return {};
  if (!EhNumerico(valor)) return std::string(valor);
  // Zeros of another length than the pattern also end up empty here.
  return RetiraZerosEsquerda(Apara(valor));
}

} // namespace gdlumo
