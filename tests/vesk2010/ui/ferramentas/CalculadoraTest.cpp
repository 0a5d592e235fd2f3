// The calculator's arithmetic without its window: key sequences against the
// text on the display, the tape lines and the memory mark.
#include "vesk2010/ui/ferramentas/Calculadora.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vesk::TCalculadora;

namespace {

using Casas = TCalculadora::TCasasDecimais;

std::string Junta(const std::vector<std::string>& linhas) {
  std::string r;
  for (const std::string& l : linhas) r += (r.empty() ? "" : "|") + l;
  return r;
}

struct Caso {
  const char* teclas;  // as typed: '\b' backspace, '\r' Enter, '\x1b' Esc
  Casas casas;
  const char* visor;   // what the display shows
  const char* fita;    // tape lines joined by '|'
  bool memoria;        // the mark "M"
};

TEST(Calculadora, KeySequencesShowTheirDisplayTapeAndMemoryMark) {
  const Caso casos[] = {
      // Left to right, no precedence.
      {"2+3*4=", Casas::Fixa2, "20,00", "2+|3+|5,00=|5,00x|4 |20,00=", false},
      {"2+3*4\r", Casas::Fixa2, "20,00", "2+|3+|5,00=|5,00x|4 |20,00=", false},
      // A second operation key replaces the pending one.
      {"2+-3=", Casas::Fixa2, "-1,00", "2+|2,00-|3 |-1,00=", false},
      // "=" repeats the pending operation on the same value.
      {"2+=", Casas::Fixa2, "4,00", "2+|2,00 |4,00=", false},
      // Errors: division by zero, a result past the maximum.
      {"1/0=", Casas::Fixa2, "Erro", "1/|0 |** Erro **", false},
      {"1/0=5", Casas::Fixa2, "5", "1/|0 |** Erro **", false},
      {"99999999999+1=", Casas::Fixa2, "Erro", "99.999.999.999+|1 |** Erro **", false},
      {"99999999999=", Casas::Fixa2, "99.999.999.999,00", "99.999.999.999=", false},
      // AC leaves "Erro" on the display until the next redisplay.
      {"1/0=\x1b", Casas::Fixa2, "Erro", "1/|0 |** Erro **|0C", false},
      {"1/0=\x1b" "7", Casas::Fixa2, "7", "1/|0 |** Erro **|0C", false},
      // Typing: 11 integer digits at most; decimals as typed.
      {"123456789012", Casas::Fixa2, "12.345.678.901", "", false},
      {"1,51234", Casas::Fixa2, "1,51234", "", false},
      {"1.50", Casas::Fixa2, "1,50", "", false},
      {"1,", Casas::Fixa2, "1,", "", false},
      {",5", Casas::Fixa2, "0,5", "", false},
      {"1,12345678901234", Casas::Fixa2, "1,123456789", "", false},
      {"2+3=,5", Casas::Fixa2, "0,5", "2+|3 |5,00=", false},
      // Decimal places of a result: cut, not rounded.
      {"10/3=", Casas::Fixa2, "3,33", "10/|3 |3,33=", false},
      {"10/3=", Casas::Fixa4, "3,3333", "10/|3 |3,3333=", false},
      {"10/3=", Casas::Livre, "3,333333333", "10/|3 |3,333333333=", false},
      {"2/3=", Casas::Fixa2, "0,66", "2/|3 |0,66=", false},
      {"2,5=", Casas::Livre, "2,5", "2,5=", false},
      // The decimals shrink as the integer digits grow (13 cells).
      {"1/1000000000=", Casas::Livre, "0,000000001", "1/|1.000.000.000 |0,000000001=", false},
      {"12345,123456789=", Casas::Livre, "12.345,12345678", "12.345,12345678=", false},
      {"1234567890,123=", Casas::Fixa4, "1.234.567.890,123", "1.234.567.890,123=", false},
      {"12345678*1000=", Casas::Livre, "12.345.678.000", "12.345.678x|1.000 |12.345.678.000=", false},
      // Backspace takes the last character and shows the rest as a result.
      {"123\b", Casas::Fixa2, "12,00", "", false},
      // CE after an operation key cancels the operation.
      {"2+\b3=", Casas::Fixa2, "3,00", "2+|3=", false},
      // Sign change.
      {"5S", Casas::Fixa2, "-5", "-5=", false},
      {"3-5=", Casas::Fixa2, "-2,00", "3-|5 |-2,00=", false},
      // Memory: M+ and M-, MR, MC; MR and AC twice clear it.
      {"5M+", Casas::Fixa2, "5", "", true},
      {"5M+3M-", Casas::Fixa2, "53", "", true},
      {"5M+\x1bMR", Casas::Fixa2, "5,00", "0C|5,00M", true},
      {"5M+\x1bMRMR", Casas::Fixa2, "5,00", "0C|5,00M|5,00M", false},
      {"5M+MC", Casas::Fixa2, "5", "", false},
      {"5M+\x1b", Casas::Fixa2, "0", "0C", true},
      {"5M+\x1b\x1b", Casas::Fixa2, "0", "0C|0C", false},
      // The memory prefix takes the next key whatever it is.
      {"M5", Casas::Fixa2, "0", "", false},
      {"7x", Casas::Fixa2, "7", "", false},
  };
  for (const Caso& c : casos) {
    TCalculadora calc;
    calc.DefineCasasDecimais(c.casas);
    calc.RetiraFita();
    calc.LimpaTudo();
    calc.RetiraFita();
    for (const char* t = c.teclas; *t; ++t) calc.Tecla(*t);
    EXPECT_EQ(calc.TextoVisivel(), c.visor) << c.teclas;
    EXPECT_EQ(Junta(calc.RetiraFita()), c.fita) << c.teclas;
    EXPECT_EQ(calc.MarcaMemoria(), c.memoria) << c.teclas;
  }
}

TEST(Calculadora, DisplayMaskMarksAndSign) {
  TCalculadora calc;
  calc.Tecla('3');
  calc.Tecla('-');
  EXPECT_EQ(calc.MarcaOperacao(), '-');
  EXPECT_EQ(calc.OperacaoPendente(), '-');
  calc.Tecla('5');
  calc.Tecla('=');
  EXPECT_EQ(calc.MarcaOperacao(), 0);
  // Thirteen digit cells: blanks where the mask has no digit, the sign in
  // the first place.
  EXPECT_EQ(calc.Visor(), "-" + std::string(13, ' ') + "2,00");
  EXPECT_TRUE(calc.VisorNegativo());
  std::string texto;
  EXPECT_FALSE(calc.TextoTransporte(texto));  // a negative value cannot be carried off

  // A negative value past 11 integer digits shows "Erro" and keeps the state.
  TCalculadora grande;
  for (char t : std::string("99999999999S-99999999999=")) grande.Tecla(t);
  EXPECT_EQ(grande.TextoVisivel(), "Erro");
  EXPECT_EQ(grande.Valor(), -199999999998.0L);
  EXPECT_TRUE(grande.NovaEntrada());

  // Points stay only between digits; blanks fill the mask's empty places.
  TCalculadora livre;
  livre.DefineCasasDecimais(Casas::Livre);
  for (char t : std::string("1234,5=")) livre.Tecla(t);
  EXPECT_EQ(livre.Visor(), std::string(10, ' ') + "1.234,5");
}

TEST(Calculadora, EntryTextIsPlainAndCarriesOffWhatIsShown) {
  EXPECT_EQ(TCalculadora::TextoNumero(10.0L / 3), "3,33333333333333");
  EXPECT_EQ(TCalculadora::TextoNumero(0.000001L), "0,000001");
  EXPECT_EQ(TCalculadora::TextoNumero(-2), "-2");
  EXPECT_EQ(TCalculadora::TextoNumero(100000000000.0L), "100000000000");
  EXPECT_EQ(TCalculadora::TextoNumero(0.1L + 0.2L), "0,3");
  long double v = 0;
  EXPECT_TRUE(TCalculadora::LeNumero("-12,5", v));
  EXPECT_EQ(v, -12.5L);
  for (const char* ruim : {"", ",", "-", "1,2,3", "1e5", "1-2"}) EXPECT_FALSE(TCalculadora::LeNumero(ruim, v)) << ruim;

  TCalculadora calc;
  for (char t : std::string("10/4=")) calc.Tecla(t);
  std::string texto;
  ASSERT_TRUE(calc.TextoTransporte(texto));
  EXPECT_EQ(texto, "2,5");

  // A value dropped on the display becomes the entry as well: the next
  // transport carries what the display shows.
  calc.RecebeValor(123456000, "12345,60");
  EXPECT_EQ(calc.TextoVisivel(), "12.345,60");
  ASSERT_TRUE(calc.TextoTransporte(texto));
  EXPECT_EQ(texto, "12345,60");
  EXPECT_EQ(calc.Valor(), 12345.6L);
}

} // namespace
