/*
 * Computes and checks the two modulo-11 check digits of three kinds of number. The calculators
 * differ in base length and highest weight, which they hand to DigitosModulo11; that runs Digito
 * over the base and again with the first digit appended. A wrong length or a non-digit comes back
 * as an empty text, which Valida turns into 84.
 */
#include "vesk2010/layout/linha/NumeroRecibo.h"

namespace vesk {

namespace {

// One check digit over digits; -1 for a non-digit.
int Digito(std::string_view digitos, int pesoMaximo) {
  int soma = 0;
  int peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    if (*it < '0' || *it > '9') return -1;
    soma += (*it - '0') * peso;
    peso = peso == pesoMaximo ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto <= 1 ? 0 : 11 - resto;
}

} // namespace

std::string DigitosModulo11(std::string_view base, std::size_t tamanhoBase, int pesoMaximo) {
  if (base.size() != tamanhoBase) return {};
  const int primeiro = Digito(base, pesoMaximo);
  if (primeiro < 0) return {};
  std::string comPrimeiro(base);
  comPrimeiro += static_cast<char>('0' + primeiro);
  // Base 0000000001 with top weight 12: 1*2 = 2 gives 9, then 9*2 + 1*3 = 21 leaves 10 and gives
  // 1, so the digits are 91.
  const int segundo = Digito(comPrimeiro, pesoMaximo);
  return {static_cast<char>('0' + primeiro), static_cast<char>('0' + segundo)};
}

std::uint16_t TNumeroRecibo::Valida(std::string_view numero) {
  // Zeros sum to 0 and yield check digits 00, so the all-zero number would pass the comparison
  // below without this test.
  if (numero.size() != 12 || numero == "000000000000") return 84;
  std::string digitos;
  CalculaDV(numero.substr(0, 10), digitos);
  if (digitos.empty() || numero.substr(10) != digitos) return 84;
  return 0;
}

void TNumeroRecibo::CalculaDV(std::string_view base, std::string& digitos) {
  digitos = DigitosModulo11(base, 10, 12);
}

void TNumeroRecibo::Formata(std::string& texto) {
  if (texto.size() != 12) return;
  texto = texto.substr(0, 2) + "." + texto.substr(2, 2) + "." + texto.substr(4, 2) + "." + texto.substr(6, 2) + "." +
          texto.substr(8, 2) + "-" + texto.substr(10, 2);
}

void TNumeroNotificacao::CalculaDV(std::string_view base, std::string& digitos) {
  digitos = DigitosModulo11(base, 12, 14);
}

void TNumeroIntimacao::CalculaDV(std::string_view base, std::string& digitos) {
  digitos = DigitosModulo11(base, 12, 14);
}

} // namespace vesk
