/*
 * Adds monthly amounts as integers and formats them as text; both sums go through one overflow
 * check, which throws TErroTotalizacao.
 */
#include "vesk2010/reports/comum/ValoresRelato.h"

#include "platform/text/Cp1252.h"

namespace vesk {

std::int64_t SomaValores(std::int64_t a, std::int64_t b) {
  std::int64_t soma = 0;
  if (__builtin_add_overflow(a, b, &soma)) throw TErroTotalizacao();
  return soma;
}

std::int64_t SomaMeses(const std::function<const TMonetario&(int)>& serie, int de, int ate) {
  std::int64_t soma = 0;
  // With de above ate nothing is added and the sum is zero.
  for (int mes = de; mes <= ate; ++mes) soma = SomaValores(soma, serie(mes).Valor());
  return soma;
}

QString TextoValor(std::int64_t valor) {
  return platform::cp1252ToQString(TMonetario::FormataValor(valor, 2, true));
}

} // namespace vesk
