#pragma once
// The slip's 44-digit code, its digit line and its Interleaved 2 of 5 bars.

#include "bolk32cb/DadosBolk.h"

#include <string>
#include <string_view>
#include <vector>

namespace bolk {

// Date field of the code from a text with 8 digits DDMMYYYY: the last digit
// of the year and the day of the year (001-366). Days and months beyond their
// range roll over as on a calendar (day 32 of January is 1 February).
// Empty when the text does not have exactly 8 digits.
std::string formataDataCodigoBarras(std::string_view data);

// Modulo-10 check digit: weights 2, 1, 2, ... from the leftmost digit, the
// digits of each product added; 0 when the sum is a multiple of 10.
int calculaDVModulo10(std::string_view digitos);

// How many reasons the data give for printing the slip without its bar code.
int motivosSemCodigoBarras(const DadosBolk& dados);

// The 44 digits (the data must have passed argumentosValidos and have no
// reason against a bar code).
std::string codigoBarrasBolk(const DadosBolk& dados);

// The 64-character digit line: four blocks of 11 digits, each followed by
// "-" and its own check digit, separated by four blanks.
std::string linhaDigitavel(std::string_view codigo);

// One bar of the symbol, in units of 0.1 mm from the symbol's left edge.
struct Barra {
  double inicio;
  double largura;
};

inline constexpr double kElementoEstreito = 2.5;  // 0.25 mm
inline constexpr double kElementoLargo = 7.5;     // 0.75 mm
// The stop pattern (wide bar, narrow space, narrow bar) prints as one
// element 1.3 mm wide, its parts in 3 : 1 : 1.
inline constexpr double kLarguraParada = 13;

// The bars of an Interleaved 2 of 5 symbol for an even count of digits: the
// start pattern, the interleaved pairs and the stop pattern.
std::vector<Barra> barrasIntercalado2de5(std::string_view digitos);
// Width of the whole symbol in units.
double larguraIntercalado2de5(std::string_view digitos);

} // namespace bolk
