// The display texts of the reports, case by case: registrations by the
// row's own type, dates, money in cents, counts and masks, and what a value
// that is not what its field holds gets.
#include "gdlumo/data/ExibicaoRelatorios.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace gdlumo;

namespace {

// Passes literal field values to the report display functions and compares the returned text
// exactly. Functions of one argument go through confere as callables; those that need a second
// input, such as a type, a closing date or a mask, loop over a table of their own. The checks are
// non-fatal, so a failing row does not hide the rows after it. Three outcomes are kept apart:
// formatted text, an empty string, and a visible placeholder, which is one blank or a dash.
struct Caso {
  // Must not be null: it becomes a string_view measured up to its terminating zero, so spaces at
  // either end do reach the function under test.
  const char* valor;
  const char* texto;
};

// nome serves only the failure message, which prints it like a call with its argument. The handler
// returns a std::string, so the comparison is by content and not by pointer.
void confere(const char* nome, const std::function<std::string(std::string_view)>& handler,
             std::initializer_list<Caso> casos) {
  for (const Caso& c : casos) EXPECT_EQ(handler(c.valor), c.texto) << nome << "(\"" << c.valor << "\")";
}

} // namespace

// The type picks the length and the mask: "1" takes 14 digits, "3" takes 12 and "4" takes 11.
// Surplus digits in front are dropped only when they are zeros: "00123456789012" as "3" leaves
// 123456789012, while "12345678901234" as "4" gives no text. Both arguments are trimmed, as " 1"
// shows.
TEST(ExibicaoRelatorios, RegistrationsByTheRowsOwnType) {
  const struct {
    const char* valor;
    const char* tipo;
    const char* texto;
  } casos[] = {
      {"11222333000181", "1", "11.222.333/0001-81"},
      {"00123456789012", "3", "12345.67890-12"},  // a CEI as stored, with "00" in front
      {"123456789012", "3", "12345.67890-12"},
      {"00123456789012", "1", "00.123.456/7890-12"},  // the same digits after a type "1" field
      {"00052998224725", "4", "529.982.247-25"},
      {"52998224725", "4", "529.982.247-25"},
      {"11222333000181", "", ""},  // no type recorded: no text
      {"11222333000181", "2", ""},
      {"11222333000181", "3", ""},  // a CNPJ's digits cut to a CEI would be another number
      {"12345678901234", "4", ""},
      {"1122233300018", "1", ""},  // one digit short
      {"1122233300018A", "1", ""},
      {"", "1", ""},
      {" 11222333000181 ", " 1", "11.222.333/0001-81"},
  };
  for (const auto& c : casos) EXPECT_EQ(DisplayCGCCei(c.valor, c.tipo), c.texto) << c.valor << "/" << c.tipo;
  confere("DisplayCPF", DisplayCPF, {{"52998224725", "529.982.247-25"}, {"5299822472", ""}, {"", ""}});
}

// Zeros or nothing but spaces mean "no number" and print one blank; a malformed number gives an
// empty string instead.
TEST(ExibicaoRelatorios, LinkedCeiAndUnionCnpjPrintABlankForZeros) {
  confere("DisplayCeiVinculado", DisplayCeiVinculado,
          {{"00000000000000", " "}, {"", " "}, {"00123456789012", "12345.67890-12"}, {"123456789012", "12345.67890-12"},
           {"11222333000181", ""}, {"0012345678901X", ""}});
  confere("DisplayCNPJ", DisplayCNPJ,
          {{"00000000000000", " "}, {"   ", " "}, {"11222333000181", "11.222.333/0001-81"}, {"112223330001", ""}});
}

// Values are day, month and year without separators. The two closing-date functions differ on bad
// input: "3112200" gives an empty string in the first, "1501201" gives a dash in the second.
// DisplayDatas takes day and month only, and there an empty value is not the same as "0000".
TEST(ExibicaoRelatorios, Dates) {
  confere("DisplayDataEncerramentoProtocolo", DisplayDataEncerramentoProtocolo,
          {{"00000000", " "}, {"", " "}, {" 00000000 ", " "}, {"31122009", "31/12/2009"}, {"3112200", ""},
           {"31-12-09", ""}});
  confere("DisplayDataEncerramento", DisplayDataEncerramento,
          {{"00000000", "-"}, {"", "-"}, {"15012010", "15/01/2010"}, {"1501201", "-"}, {"15/01/10", "-"}});
  confere("DisplayDatas", DisplayDatas,
          {{"0000", "-"}, {"0503", "05/03"}, {"05/3", ""}, {"", ""}, {"053", ""}});
}

// The stored dismissal has no year, so it is the base year, 2009 here, unless the closing's year
// is exactly one more: 15012010 gives 2010, but 15012011 stays at 2009.
TEST(ExibicaoRelatorios, DismissalYearFollowsAClosingInTheNextYearOnly) {
  const struct {
    const char* desligamento;
    const char* encerramento;
    const char* texto;
  } casos[] = {
      {"3112", "15012010", "31/12/2010"},  // closing in January of the year after the base year
      {"3112", "15122009", "31/12/2009"},
      {"3112", "00000000", "31/12/2009"},
      {"3112", "15012011", "31/12/2009"},
      {"3112", "", "31/12/2009"},
      {"0000", "15012010", "-"},
      {"31AB", "15012010", "-"},
      {"312", "15012010", "-"},
      {"", "", "-"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(DisplayDataDeslig(c.desligamento, c.encerramento, 2009), c.texto) << c.desligamento << "/" << c.encerramento;
}

// The last two digits are the cents and at least one digit stays before the comma: "000000005"
// becomes 0,05. Outer spaces are trimmed first, so "0000100 " counts as 100 cents. A sign, a
// letter or existing separators give an empty string.
TEST(ExibicaoRelatorios, MoneyInCents) {
  confere("DisplayRemuneracao", DisplayRemuneracao,
          {{"123456789", "1.234.567,89"}, {"000090000", "900,00"}, {"000000000", "0,00"}, {"000000005", "0,05"},
           {"100000000", "1.000.000,00"}, {"00009000A", ""}, {"", ""}, {"-00009000", ""}});
  confere("DisplayValorTotal", DisplayValorTotal,
          {{"00000000", "0,00"}, {"12345678", "123.456,78"}, {"00001000", "10,00"}, {"0000100 ", "1,00"},
           {"1.000,00", ""}});
}

TEST(ExibicaoRelatorios, CountsPercentagesAndCodes) {
  // Leading zeros go without a check that the rest is numeric, hence "12A".
  confere("DisplayTrim", DisplayTrim, {{"000123", "123"}, {"000000", "-"}, {"12", "12"}, {"0012A", "12A"}, {"", ""}});
  confere("DisplayTrimPAT", DisplayTrimPAT, {{"050", "50%"}, {"000", "0%"}, {"100", "100%"}, {"5  ", "5%"}, {"5x", ""}});
  confere("DisplayCodMunicipio", DisplayCodMunicipio,
          {{"0000000", " "}, {"", " "}, {"3550308", "35-50308"}, {"355030", ""}, {"35503O8", ""}});
  // Not every run of zeros counts: four or eleven print a blank, three give an empty string.
  confere("DisplayBranco", DisplayBranco,
          {{"0000", " "}, {"00000000000", " "}, {"PADARIA", ""}, {"000", ""}});
}

// With 0 in the mask's second part the literals are inserted between the digits; with 1 the value
// already holds them and comes back as it is. Unfilled positions print as spaces, not as the
// mask's "_", so "1" becomes "(1 )". A blank value gives an empty string, not bare punctuation.
TEST(ExibicaoRelatorios, EditMasks) {
  const struct {
    const char* valor;
    const char* mascara;
    const char* texto;
  } casos[] = {
      {"01001000", "99999-999;0;_", "01001-000"},
      {"11", "(99);0;_", "(11)"},
      {"1", "(99);0;_", "(1 )"},
      {"12056412545", "999.99999.99.9;0;_", "120.56412.54.5"},
      {"01022005", "99/99/9999;0;_", "01/02/2005"},
      {"1122233300018100", "99.999.999/9999-99(99);0;_", "11.222.333/0001-81(00)"},
      {"3550308", "99-99999;0;", "35-50308"},
      {"32223333", "0000.0000;0;_", "3222.3333"},
      {"", "99999-999;0;_", ""},
      {"  ", "(99);0;_", ""},
      {"1.234,56", "#,###,##0.00;1;_", "1.234,56"},
  };
  for (const auto& c : casos) EXPECT_EQ(AplicaMascaraExibicao(c.valor, c.mascara), c.texto) << c.valor << " " << c.mascara;
}
