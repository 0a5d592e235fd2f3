/*
 * Converts amounts between text, fixed-width digit fields and a count of ten-thousandths. Typed
 * text is filtered, parsed and checked against the maximum before AtribuiValor stores it, so a
 * rejected text changes nothing. Fixed fields take the same last two steps but return an error
 * number instead of throwing. Both output forms go through FormataValor, which works on integers
 * throughout.
 */
#include "vesk2010/model/valores/Monetario.h"

namespace vesk {

std::string TMonetario::FormataValor(std::int64_t valor, int casas, bool milhares) {
  const std::int64_t divisor = casas == 2 ? 100 : kEscala;
  const bool negativo = valor < 0;
  // Magnitude rounded half away from zero.
  const std::uint64_t magnitude = negativo ? 0 - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
  // Adding half the divisor rounds the magnitude: with two decimals 12350 gives 12400 / 100 = 124,
  // shown as "1,24", and 12349 gives 123.
  const std::uint64_t arredondado = (magnitude + divisor / 2) / divisor;
  std::string inteiro = std::to_string(casas == 2 ? arredondado / 100 : arredondado);
  // Works from the right, so positions still to come do not shift: "1234567", "1234.567",
  // "1.234.567".
  if (milhares)
    for (std::size_t i = inteiro.size(); i > 3; i -= 3) inteiro.insert(i - 3, 1, '.');
  // Added after the grouping, which would count the sign as a digit and turn "-123" into "-.123".
  // An amount that rounds to zero gets no sign.
  if (negativo && arredondado != 0) inteiro.insert(0, 1, '-');
  if (casas == 0) return inteiro;
  const int centavos = static_cast<int>(arredondado % 100);
  return inteiro + ',' + static_cast<char>('0' + centavos / 10) + static_cast<char>('0' + centavos % 10);
}

std::string TMonetario::ObtemTextoFormatado() const { return FormataValor(Valor(), 2, true); }

std::string TMonetario::ObtemTexto() const { return FormataValor(Valor(), 2, false); }

void TMonetario::FiltraTexto(std::string& texto) {
  std::string r;
  bool separador = false;
  int decimais = 0;
  for (char c : texto) {
    if (c >= '0' && c <= '9') {
      if (!separador)
        r.push_back(c);
      else if (decimais < 3) {
        // Further decimals are cut, not rounded, and points are dropped anywhere: "1.234,5678"
        // becomes "1234,567".
        r.push_back(c);
        ++decimais;
      }
    } else if (c == ',' && !separador) {
      separador = true;
      r.push_back(c);
    }
  }
  texto = std::move(r);
}

bool TMonetario::Converte(std::string_view filtrado, std::int64_t& valor) {
  std::int64_t inteiro = 0, fracao = 0;
  bool algum = false, separador = false, grande = false;
  int decimais = 0;
  for (char c : filtrado) {
    if (c == ',') {
      separador = true;
      continue;
    }
    algum = true;
    const int d = c - '0';
    if (separador) {
      fracao = fracao * 10 + d;
      ++decimais;
    } else if (!grande) {
      inteiro = inteiro * 10 + d;
      // Accumulation stops here, so a text of any length cannot overflow the integer part.
      grande = inteiro > kMaximo / kEscala;  // above the maximum whatever follows
    }
  }
  if (!algum) return false;
  if (grande) {
    valor = kMaximo + kEscala;
    return true;
  }
  // Scales the fraction to four places: "1,5" has fracao 5, then 5000, giving 15000. Relies on the
  // filter's limit of three decimals.
  for (; decimais < 4; ++decimais) fracao *= 10;
  valor = inteiro * kEscala + fracao;
  return true;
}

void TMonetario::AtribuiTexto(std::string_view texto) {
  std::string filtrado(texto);
  FiltraTexto(filtrado);
  if (filtrado.empty()) {
    Limpa();
    return;
  }
  std::int64_t valor = 0;
  // Reached by a lone ",", which passes the filter but holds no digit.
  if (!Converte(filtrado, valor)) throw EMonetarioInvalido(TErro::Create(188, filtrado));
  ValidaMaximo(valor);
  AtribuiValor(valor);
}

void TMonetario::AtribuiValor(std::int64_t valor) {
  if (valor == valor_) return;
  valor_ = valor;
  NotificaAlteracao();
}

void TMonetario::ValidaMaximo(std::int64_t valor) const {
  if (valor > kMaximo) throw EMonetarioInvalido(TErro::Create(188));
}

void TMonetario::Limpa() {
  valor_ = 0;
  NotificaAlteracao();
}

std::uint16_t TMonetario::LeCampoFixo(std::string_view texto) {
  if (texto.empty()) return 132;
  for (char c : texto)
    if (c < '0' || c > '9') return 132;
  // Cents: more than 13 significant digits is above the maximum anyway.
  const std::size_t inicio = std::min(texto.find_first_not_of('0'), texto.size());
  // Starts above the maximum, so a field with too many digits fails in ValidaMaximo like any other
  // excess.
  std::int64_t valor = kMaximo + kEscala;
  if (texto.size() - inicio <= 13) {
    std::int64_t centavos = 0;
    for (char c : texto.substr(inicio)) centavos = centavos * 10 + (c - '0');
    // Cents to ten-thousandths: "000000000012345" is 12345 cents, stored as 1234500. A field of
    // zeros leaves an empty substring and gives 0.
    valor = centavos * 100;
  }
  try {
    ValidaMaximo(valor);
  } catch (const EMonetarioInvalido& e) {
    // 188, or the ceiling of a kind of amount with one of its own.
    return e.Numero();
  }
  AtribuiValor(valor);
  return 0;
}

std::string TMonetario::FormataCampoFixo(const TMonetario& valor) {
  std::string texto = FormataValor(valor.Valor(), 2, false);
  // Takes out the comma, third from the end: "1234,56" becomes "123456" and is then padded to
  // "000000000123456".
  texto.erase(texto.size() - 3, 1);
  if (texto.size() < 15) texto.insert(0, 15 - texto.size(), '0');
  return texto.substr(texto.size() - 15);
}

} // namespace vesk
