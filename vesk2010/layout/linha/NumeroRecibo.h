#pragma once
// Numbers the revenue authority issues with two modulo-11 check digits: the
// receipt of a delivered declaration (10 + 2 digits), and the notification
// and summons of a fine notice (12 + 2 digits each).

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

class TNumeroRecibo {
public:
  // 0 for a 12-character number whose last two characters are the check
  // digits of its first ten and which is not all zeros; else 84.
  static std::uint16_t Valida(std::string_view numero);
  // The two check digits of a 10-digit base, or an empty text.
  static void CalculaDV(std::string_view base, std::string& digitos);
  // "12.34.56.78.90-91" from a 12-character text; any other length stays.
  static void Formata(std::string& texto);
};

class TNumeroNotificacao {
public:
  static void CalculaDV(std::string_view base, std::string& digitos);
};

class TNumeroIntimacao {
public:
  static void CalculaDV(std::string_view base, std::string& digitos);
};

// The rule the three share: weights 2, 3, ... from the rightmost digit,
// back to 2 after pesoMaximo; digit 11 - (sum mod 11), 0 for remainders 0
// and 1; the second digit over the base and the first. Empty when the base
// has another length or holds a non-digit.
std::string DigitosModulo11(std::string_view base, std::size_t tamanhoBase, int pesoMaximo);

} // namespace vesk
