// The 44-digit code, its digit line, the cases without a bar code and the
// bars of the symbol.
#include "ArgumentosBolk.h"
#include "bolk32cb/CodigoBarrasBolk.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using namespace bolktest;

TEST(DigitosBolk, CountAndCopy) {
  struct Case {
    const char* texto;
    // In these rows the count is 0 wherever the text holds a blank or a letter, while separators
    // and % do no harm. Copying still takes the digits: "R$ 150,00" counts 0 but copies 15000.
    int conta;
    const char* digitos;
    // Counts digits other than 0, whatever else the text holds: 01/02/2010 has 1, 2, 2 and 1,
    // which makes 4.
    int naoZero;
  } cases[] = {
      {"1.234,56", 6, "123456", 6}, {"01/02/2010", 8, "01022010", 4}, {"123.456.789-09", 11, "12345678909", 10},
      {"5,47%", 3, "547", 3},       {"0,00", 3, "000", 0},            {"", 0, "", 0},
      {"1 2", 0, "12", 2},          {" 1", 0, "1", 1},                {"R$ 150,00", 0, "15000", 2},
      {"AB0C7", 0, "07", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(bolk::contaDigitos(c.texto), c.conta);
    EXPECT_EQ(bolk::copiaDigitos(c.texto), c.digitos);
    EXPECT_EQ(bolk::digitosNaoZero(c.texto), c.naoZero);
  }
}

// The field is one digit of the year and three of the day's number in it: 30/04/2010 is day 31 +
// 28 + 31 + 30 = 120 of a year ending in 0, so 0120. Rolling over can change the year as well, as
// 00/01/2010 becomes 31/12/2009 and gives 9365. The two empty results come from a text of seven
// digits and from one with blanks for slashes.
TEST(CodigoBarrasBolk, DateFieldIsLastDigitOfYearAndDayOfYear) {
  struct Case {
    const char* data;
    const char* campo;
  } cases[] = {
      {"31/12/2010", "0365"}, {"29/02/2008", "8060"}, {"31/12/2008", "8366"}, {"01/01/2001", "1001"},
      {"30/04/2010", "0120"}, {"32/01/2010", "0032"},  // day beyond the month rolls over
      {"01/13/2010", "1001"},                          // month 13 is January of the next year
      {"00/01/2010", "9365"},                          // day 0 is the last of the previous month
      {"29/02/2010", "0060"},                          // 1 March
      {"3112201", ""},        {"31 12 2010", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(bolk::formataDataCodigoBarras(c.data), c.campo);
  }
}

TEST(CodigoBarrasBolk, CheckDigitModulo10) {
  // "91": 18 adds 1 + 8, plus 1, is 10: the digit is 0, never 10.
  struct Case {
    const char* digitos;
    int dv;
  } cases[] = {{"91", 0}, {"7", 5}, {"19", 9}, {"55", 4}, {"0", 0}};
  // These rows fit weight 2 on the leftmost digit, so even lengths can differ from dvModulo10:
  // "91" gives 0 here, but 9 by that helper (2 + 9 = 11). With an odd length both ends have weight
  // 2 and the two rules meet.
  for (const auto& c : cases) EXPECT_EQ(bolk::calculaDVModulo10(c.digitos), c.dv) << c.digitos;
  // Odd lengths agree with the usual right-to-left rule.
  for (const std::string s : {"8560000001500006401200123456789090217009365", "12345678901", "00000000000",
                              "9999999999999999999999999999999999999999999"})
    EXPECT_EQ(bolk::calculaDVModulo10(s), dvModulo10(s)) << s;
}

// The 40 digits are, in order, the total in 11 places, 0064 for kind 1 or 0153 for kind 2, the
// date field of 30/04/2010, 0 for a CPF or 1 for a CNPJ, the taxpayer's number in 12 places, the
// code 2170, and the date field of the period 31/12/2009. The CPF's eleven digits are filled with
// a 0 on the right, while the CNPJ fits by losing its last two.
TEST(CodigoBarrasBolk, CompositionOfTheOrdinarySlip) {
  struct Case {
    const char* nome;
    std::function<void(Preto&)> muda;
    std::string campos;  // positions 5 to 44
  } cases[] = {
      {"CPF, kind 1", [](Preto&) {}, "00000015000" "0064" "0120" "0" "123456789090" "2170" "9365"},
      {"kind 2", [](Preto& p) { p[P::Tipo] = "2"; }, "00000015000" "0153" "0120" "0" "123456789090" "2170" "9365"},
      {"CNPJ drops its check digits",
       [](Preto& p) { p[P::CpfCnpj] = "12.345.678/0001-95"; },
       "00000015000" "0064" "0120" "1" "123456780001" "2170" "9365"},
      {"eleven-digit total",
       [](Preto& p) { p[P::Total] = "987.654.321,09"; },
       "98765432109" "0064" "0120" "0" "123456789090" "2170" "9365"},
      {"general check digit 0 (sum a multiple of 10)",
       [](Preto& p) { p[P::Principal] = p[P::Total] = "150,02"; },
       "00000015002" "0064" "0120" "0" "123456789090" "2170" "9365"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.nome);
    // A fresh slip for each row, so one row's change does not reach the next.
    Preto p;
    c.muda(p);
    const auto d = p.dados();
    // 0 means that nothing speaks against a bar code. Being an ASSERT, a failure here ends the
    // whole test, and later rows do not run.
    ASSERT_EQ(bolk::motivosSemCodigoBarras(d), 0);
    EXPECT_EQ(bolk::codigoBarrasBolk(d), codigoCompleto(c.campos));
  }
  // Makes sure that the last row reaches the case it names: with 150,02 the weighted sum is 120
  // and the digit 0, while the sample's 150,00 gives 118 and the digit 2.
  EXPECT_EQ(codigoCompleto("00000015002" "0064" "0120" "0" "123456789090" "2170" "9365").substr(0, 4), "8560");
}

// After the total and 0154 come day 110 for 20/04/2010, the first eight digits of the CNPJ, the
// gross revenue in nine places (123.456,78 as 012345678) and the percentage in four (5,47 as
// 0547). Neither the period nor the code 6106 appears.
TEST(CodigoBarrasBolk, CompositionOfTheSimplifiedSlip) {
  Verde v;
  EXPECT_EQ(bolk::codigoBarrasBolk(v.dados()),
            codigoCompleto("00000015000" "0154" "0110" "12345678" "012345678" "0547"));
}

TEST(CodigoBarrasBolk, DigitLineHasFourCheckedBlocks) {
  const std::string codigo = codigoCompleto("00000015000" "0064" "0120" "0" "123456789090" "2170" "9365");
  const std::string linha = bolk::linhaDigitavel(codigo);
  // A block takes 11 digits, a hyphen and its check digit, 13 characters, and four blanks follow
  // all but the last: 3 * 17 + 13 = 64.
  ASSERT_EQ(linha.size(), 64u);
  for (int b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    const std::string bloco = codigo.substr(static_cast<std::size_t>(b) * 11, 11);
    // Eleven is an odd length, so the helper's right-to-left rule holds for the library's digit
    // too.
    std::string esperado = bloco + "-" + std::to_string(dvModulo10(bloco));
    if (b < 3) esperado += "    ";
    EXPECT_EQ(linha.substr(static_cast<std::size_t>(b) * 17, esperado.size()), esperado);
  }
}

// Each row changes the sample in one respect, so that its result rests on that respect alone. For
// this reason the row with a due date in 2000 moves the validity along: left in 2010, it would
// fall in a later year, which is a reason by itself. The long reference has its only non-zero
// digit at the very end, so the whole text has to be looked through.
TEST(CodigoBarrasBolk, ReasonsForPrintingWithoutBarCode) {
  struct CasoPreto {
    const char* nome;
    std::function<void(Preto&)> muda;
    bool comCodigo;
  } pretos[] = {
      {"sound data", [](Preto&) {}, true},
      {"fine 0,00", [](Preto& p) { p[P::Multa] = "0,00"; }, true},
      {"fine 0,01", [](Preto& p) { p[P::Multa] = "0,01"; }, false},
      {"interest", [](Preto& p) { p[P::Juros] = "1,00"; }, false},
      {"reference 0", [](Preto& p) { p[P::Referencia] = "0"; }, true},
      {"reference with a digit", [](Preto& p) { p[P::Referencia] = "REF 10"; }, false},
      {"very long reference", [](Preto& p) { p[P::Referencia] = std::string(900, '0') + "1"; }, false},
      {"validity later the same year", [](Preto& p) { p[P::Validade] = "31/12/2010"; }, true},
      {"validity in the next year", [](Preto& p) { p[P::Validade] = "01/01/2011"; }, false},
      {"kind 2 ignores the validity", [](Preto& p) { p[P::Tipo] = "2"; p[P::Validade] = "01/01/2011"; }, true},
      {"kind 2 without validity", [](Preto& p) { p[P::Tipo] = "2"; p[P::Validade] = ""; }, true},
      {"period before 2001", [](Preto& p) { p[P::Periodo] = "31/12/2000"; }, false},
      {"due date before 2001",
       [](Preto& p) { p[P::Vencimento] = "30/04/2000"; p[P::Validade] = "30/04/2000"; }, false},
  };
  for (auto& c : pretos) {
    SCOPED_TRACE(c.nome);
    Preto p;
    c.muda(p);
    // The arguments stay valid in every row: a missing bar code is a different result from
    // arguments being refused.
    ASSERT_TRUE(bolk::argumentosValidos(p.dados()));
    EXPECT_EQ(bolk::motivosSemCodigoBarras(p.dados()) == 0, c.comCodigo);
  }

  // The limits follow from the places in the code: nine digits of revenue and four of percentage
  // fit, one more does not. It also holds only the first eight digits of the CNPJ, so the order
  // number 0002 would be lost in it.
  struct CasoVerde {
    const char* nome;
    std::function<void(Verde&)> muda;
    bool comCodigo;
  } verdes[] = {
      {"sound data", [](Verde&) {}, true},
      {"order number 0002", [](Verde& v) { v[V::Cnpj] = "12.345.678/0002-76"; }, false},
      {"fine", [](Verde& v) { v[V::Multa] = "0,10"; }, false},
      {"interest", [](Verde& v) { v[V::Juros] = "2"; }, false},
      {"gross revenue of 9 digits", [](Verde& v) { v[V::ReceitaBruta] = "9.999.999,99"; }, true},
      {"gross revenue of 10 digits", [](Verde& v) { v[V::ReceitaBruta] = "99.999.999,99"; }, false},
      {"percentage of 4 digits", [](Verde& v) { v[V::Percentual] = "12,34"; }, true},
      {"percentage of 5 digits", [](Verde& v) { v[V::Percentual] = "100,00"; }, false},
      {"period before 2001", [](Verde& v) { v[V::Periodo] = "31/12/2000"; }, false},
      {"due date before 2001", [](Verde& v) { v[V::Vencimento] = "20/04/2000"; }, false},
  };
  for (auto& c : verdes) {
    SCOPED_TRACE(c.nome);
    Verde v;
    c.muda(v);
    ASSERT_TRUE(bolk::argumentosValidos(v.dados()));
    EXPECT_EQ(bolk::motivosSemCodigoBarras(v.dados()) == 0, c.comCodigo);
  }
}

// Lengths are in tenths of a millimetre. A digit has two wide elements of 7.5 and three narrow
// ones of 2.5, together 22.5, and a pair draws one digit as bars and the other as the spaces
// between them, so it takes 45. With 10 for the start and 13 for the stop, 22 pairs make 1013.
TEST(CodigoBarrasBolk, InterleavedTwoOfFiveBars) {
  const std::string codigo = codigoCompleto("00000015000" "0064" "0120" "0" "123456789090" "2170" "9365");
  const auto barras = bolk::barrasIntercalado2de5(codigo);
  // Start (2 bars), 22 pairs of 5 bars, stop (2 bars).
  ASSERT_EQ(barras.size(), 2u + 22 * 5 + 2);
  EXPECT_NEAR(bolk::larguraIntercalado2de5(codigo), 1013, 1e-9);  // 101.3 mm
  // Start: narrow bar, narrow space, narrow bar.
  EXPECT_DOUBLE_EQ(barras[0].inicio, 0);
  EXPECT_DOUBLE_EQ(barras[0].largura, 2.5);
  EXPECT_DOUBLE_EQ(barras[1].inicio, 5);
  // Stop: one element of 13 units, begun right after the last pair: wide
  // bar, narrow space, narrow bar in 3 : 1 : 1.
  const auto& largaFinal = barras[barras.size() - 2];
  EXPECT_DOUBLE_EQ(largaFinal.inicio, 10 + 22 * 45);
  // Multiples of 2.5 are exact in binary, but 7.8 and 2.6 are not, hence the tolerance here.
  EXPECT_NEAR(largaFinal.largura, 7.8, 1e-9);
  EXPECT_NEAR(barras.back().inicio - (largaFinal.inicio + largaFinal.largura), 2.6, 1e-9);
  EXPECT_NEAR(barras.back().largura, 2.6, 1e-9);
  // The first pair "85": bars of 8 (wide, narrow, narrow, wide, narrow).
  const double esperadas[5] = {7.5, 2.5, 2.5, 7.5, 2.5};
  // The index skips the two bars of the start.
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(barras[static_cast<std::size_t>(2 + i)].largura, esperadas[i]);
  // ... and the spaces of 5 (wide, narrow, wide, narrow, narrow).
  const double espacos[4] = {7.5, 2.5, 7.5, 2.5};
  // A space is measured from the end of one bar to the beginning of the next. The pair's fifth
  // space lies before the first bar of the next pair and is not measured here.
  for (int i = 0; i < 4; ++i) {
    const auto& b = barras[static_cast<std::size_t>(2 + i)];
    EXPECT_DOUBLE_EQ(barras[static_cast<std::size_t>(3 + i)].inicio - (b.inicio + b.largura), espacos[i]);
  }
}

} // namespace
