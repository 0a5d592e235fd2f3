/*
 * Checks the texts made from raw fields: registration numbers, dates, month names, telephones and
 * amounts. Amounts come in two forms, typed with a decimal comma or stored as bare digits in
 * cents. Both end in a text with leading blanks that depend on its length, so the expected values
 * spell out the blank count.
 */
#include "gdlumo/data/ugFormatos.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace gdlumo;
using testsupport::cp;

// The type decides the mask: 1 for CNPJ, 3 for CEI and 4 for CPF, the last in FormataCnpjCeiCpf
// alone. Other types return the digits unchanged. Blanks around number and type are ignored, and a
// short number still gets the mask's separators.
TEST(ugFormatos, Registrations) {
  const struct { const char* numero; const char* tipo; const char* cnpjCei; const char* comCpf; } casos[] = {
      {"11222333000181", "1", "11.222.333/0001-81", "11.222.333/0001-81"},
      {"00123456789012", "3", "12345.67890-12", "12345.67890-12"},
      {"123456789012", "3", "12345.67890-12", "12345.67890-12"},     // bare CEI gets "00"
      {" 123456789012 ", " 3", "12345.67890-12", "12345.67890-12"},
      {"52998224725", "4", "52998224725", "529.982.247-25"},          // bare CPF gets "000"
      {"00052998224725", "4", "00052998224725", "529.982.247-25"},
      {"11222333000181", "2", "11222333000181", "11222333000181"},
      {"11222333000181", "", "11222333000181", "11222333000181"},
      {"1122", "1", "11.22./-", "11.22./-"},                          // short text: what is there
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormataCnpjCei(c.numero, c.tipo), c.cnpjCei) << c.numero << "/" << c.tipo;
    EXPECT_EQ(FormataCnpjCeiCpf(c.numero, c.tipo), c.comCpf) << c.numero << "/" << c.tipo;
  }
  EXPECT_EQ(FormataPis("12056412545"), "120.56412.54.5");
  EXPECT_EQ(FormataData("29022024"), "29/02/2024");
}

// A month may lack its leading zero, and 99 is the totals row. Telephones lose their leading zeros
// before the hyphen is set ahead of the last four digits, so "00011" leaves "11" without one.
TEST(ugFormatos, MonthsAndTelephones) {
  const struct { const char* mes; std::string nome; } meses[] = {
      {"01", "Janeiro"}, {"1", "Janeiro"},    {"03", cp("Março")},        {"12", "Dezembro"},
      {"99", cp("Totalização")}, {"0", ""}, {"00", ""}, {"13", ""}, {"ab", ""}, {"", ""},
  };
  for (const auto& m : meses) EXPECT_EQ(ObtemNomeMes(m.mes), m.nome) << m.mes;

  const struct { const char* digitos; const char* texto; } fones[] = {
      {"0032345678", "3234-5678"}, {"12345", "1-2345"}, {"1234", "1234"}, {"00011", "11"}, {"0000", ""},
  };
  for (const auto& f : fones) EXPECT_EQ(FormataTelefone(f.digitos), f.texto) << f.digitos;
}

// FormataValorTotal fills up to 12 characters. FormataValor doesn't keep a fixed width: 4
// characters get 14 blanks, 8 get 7 and 12 get none. The length is taken after rounding, so
// "999,995" is padded as "1.000,00".
TEST(ugFormatos, AmountsArePaddedByTheirFormattedLength) {
  // Puts n blanks before s; b(0, s) is s itself.
  auto b = [](int n, const char* s) { return std::string(static_cast<size_t>(n), ' ') + s; };
  const struct { const char* valor; std::string texto; std::string total; } casos[] = {
      {"1234,56", b(7, "1.234,56"), b(4, "1.234,56")},
      {" 1.234,56 ", b(7, "1.234,56"), b(4, "1.234,56")},
      {"0", b(14, "0,00"), b(8, "0,00")},
      {"12,3", b(12, "12,30"), b(7, "12,30")},
      {"123", b(11, "123,00"), b(6, "123,00")},            // digits alone are reais
      {"123,456", b(11, "123,46"), b(6, "123,46")},        // half away from zero
      {"0,005", b(14, "0,01"), b(8, "0,01")},
      {"999,995", b(7, "1.000,00"), b(4, "1.000,00")},
      {"12345,67", b(5, "12.345,67"), b(3, "12.345,67")},
      {"123456,78", b(3, "123.456,78"), b(2, "123.456,78")},
      {"1234567,89", "1.234.567,89", "1.234.567,89"},
      {"12345678,9", "12.345.678,90", "12.345.678,90"},
      {"1234567,", b(0, "1.234.567,00"), "1.234.567,00"},
      {"-5", b(12, "-5,00"), b(7, "-5,00")},
      {"abc", "Erro", "Erro"},
      {"", "Erro", "Erro"},
      {"1,2,3", "Erro", "Erro"},
      {"12.34a", "Erro", "Erro"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormataValor(c.valor), c.texto) << '"' << c.valor << '"';
    EXPECT_EQ(FormataValorTotal(c.valor), c.total) << '"' << c.valor << '"';
  }
}

// The nine and eight digit functions fit the text to their width from the left. "000123456" cut to
// eight is 00012345, or 123,45, and "00123456" filled to nine is 001234560, or 12.345,60.
// FormataValorCampo instead reads eight or nine digits as they are, so both give 1.234,56.
TEST(ugFormatos, AmountsInCents) {
  auto b = [](int n, const char* s) { return std::string(static_cast<size_t>(n), ' ') + s; };
  const struct { const char* digitos; std::string nove; std::string oito; std::string campo; } casos[] = {
      {"000123456", b(7, "1.234,56"), b(11, "123,45"), b(7, "1.234,56")},
      {"000000000", b(14, "0,00"), b(14, "0,00"), b(14, "0,00")},
      {"00123456", b(5, "12.345,60"), b(7, "1.234,56"), b(7, "1.234,56")},
      {" 000000100 ", b(14, "1,00"), b(14, "0,10"), b(14, "1,00")},
      {"999999999", "9.999.999,99", b(3, "999.999,99"), "9.999.999,99"},
      {"", "", "", b(14, "0,00")},
      {"12345678A", "12345678A", "12345678A", "Erro"},
      {" abc ", "abc", "abc", "Erro"},
      {"1234567890", "1.234.567,89", b(3, "123.456,78"), "1.234.567,89"},  // cut to the field
  };
  // The functions part ways on bad input: the fixed-width ones return the trimmed text,
  // FormataValorCampo answers "Erro". Empty input stays empty in the first two and becomes 0,00 in
  // the third.
  for (const auto& c : casos) {
    EXPECT_EQ(FormataValorNoveDigitos(c.digitos), c.nove) << '"' << c.digitos << '"';
    EXPECT_EQ(FormataValorOitoDigitos(c.digitos), c.oito) << '"' << c.digitos << '"';
    EXPECT_EQ(FormataValorCampo(c.digitos), c.campo) << '"' << c.digitos << '"';
  }
}
