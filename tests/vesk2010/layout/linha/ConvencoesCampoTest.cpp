/*
 * Checks the fixed-width fields of a declaration line in both directions. Writers that append to a
 * line run through one helper that returns just the text they added, while the readers take a line
 * and a first column counted from 1. Expected values are whole fields, so padding, cutting and
 * zero filling are checked along with the content.
 */
#include "tests/vesk2010/layout/TextoTeste.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/model/valores/Monetario.h"

#include "platform/text/Text.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::ConvencoesCampo;
using testsupport::cp;

namespace {

// The line starts with one character so that a writer which cleared the line instead of appending
// to it gives a field one character short; substr(1) drops that character.
template <typename F>
std::string Campo(F escreve) {
  std::string linha = "X";
  escreve(linha);
  return linha.substr(1);
}

} // namespace

TEST(ConvencoesCampo, AmountsAreFifteenDigitsOfCentsAsTheMoneyTypeFormatsThem) {
  const std::int64_t casos[] = {0, 1, 49, 50, 99, 12345, 12350, 1234567, -1, -500000, 100 * 10000,
                                TMonetario::kMaximo, TMonetario::kMaximo * 1000};
  for (std::int64_t v : casos) {
    TMonetario m;
    m.AtribuiValor(v);
    SCOPED_TRACE(v);
    const std::string campo = Campo([&](std::string& l) { AcrescentaValor(l, m); });
    EXPECT_EQ(campo.size(), 15u);
    EXPECT_EQ(campo, TMonetario::FormataCampoFixo(m));
  }
  // Amounts carry four decimals and the field holds cents: 1234567 is 12345.67 cents, rounded to
  // 12346. A negative amount becomes a zero field, with no sign.
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaValor(l, std::int64_t{1234567}); }), "000000000012346");
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaValor(l, std::int64_t{-1234567}); }), ValorZero);
  EXPECT_EQ(Centavos(12349), 123);
  EXPECT_EQ(Centavos(12350), 124);
  EXPECT_EQ(Centavos(-12350), 0);
  // Totals are sums in cents; a sum wider than the field keeps the width.
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaTotal(l, 105000); }), "000000000105000");
  // Nineteen digits go into 15 columns: the leading 1234 is dropped, so the fields after it keep
  // their place.
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaTotal(l, 1234567890123456789); }), "567890123456789");
}

TEST(ConvencoesCampo, NamesAreNormalisedThenCutOrPadded) {
  struct Caso {
    const char* nome;
    bool pessoaFisica;
    const char* esperado;
  } casos[] = {
      {"  José  da   Conceição ", true, "JOSE DA CONCEICAO"},
      {"joão d'ávila", true, "JOAO D AVILA"},
      {"Pão & Cia d'Oeste Ltda", false, "PAO & CIA D'OESTE LTDA"},
      {"", true, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string campo = Campo([&](std::string& l) { AcrescentaNome(l, cp(c.nome), c.pessoaFisica); });
    ASSERT_EQ(campo.size(), 60u);
    // Trimming on the right only makes a blank left at the start of the name fail. An individual's
    // apostrophe turns into a blank; a company keeps its own.
    EXPECT_EQ(std::string(platform::trimRight(campo)), c.esperado);
  }
  const std::string longo = cp("Úrsula ") + std::string(70, 'b');
  const std::string campo = Campo([&](std::string& l) { AcrescentaNome(l, longo, true); });
  EXPECT_EQ(campo, "URSULA " + std::string(53, 'B'));
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaEmail(l, "fulano@exemplo.com.br"); }),
            "FULANO@EXEMPLO.COM.BR" + textoteste::Brancos(29));
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaTexto(l, "ABCDEF", 4); }), "ABCD");
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaTexto(l, "AB", 4); }), "AB  ");
}

TEST(ConvencoesCampo, RegistrationNumbersInFourteenColumns) {
  struct Caso {
    const char* ni;
    const char* campo;
  } casos[] = {
      {"11144477735", "00011144477735"},     // CPF stored with its check digits
      {"111444777", "00011144477735"},       // CPF base: check digits added
      {"11222333000181", "11222333000181"},  // CNPJ
      {"112223330001", "11222333000181"},    // CNPJ base
      {" 11222333000181 ", "11222333000181"},
      {"", "              "},
      {"00000000000000123", "00000000000000"},  // anything longer is cut
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ni);
    // The length picks the reading: 9 digits are a CPF base and 12 a CNPJ base, and both gain two
    // check digits. Surplus is cut on the right, unlike counts and totals, so 17 digits keep their
    // first 14.
    EXPECT_EQ(CampoNi(c.ni), c.campo);
  }
  EXPECT_EQ(NiComDV("111444777"), "11144477735");
  EXPECT_EQ(NiComDV("11144477735"), "11144477735");
}

TEST(ConvencoesCampo, CountsPhonesAndDates) {
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaContagem(l, 42, 8); }), "00000042");
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaContagem(l, 123456789, 8); }), "23456789");
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaFone(l, "", 2); }), "00");
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaFone(l, "61", 2); }), "61");
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaFone(l, "1234", 8); }), "00001234");
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaFone(l, "912345678", 8); }), "12345678");
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaFone(l, "", 6); }), "000000");
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaData(l, QDate(2009, 3, 5)); }), "05032009");
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaData(l, QDate()); }), "        ");
  EXPECT_EQ(Campo([](std::string& l) { AcrescentaBrancos(l, 3); }), "   ");
}

TEST(ConvencoesCampo, ReadingSlicesStayInsideTheLine) {
  // Columns 1 to 9 hold digits, 10 and 11 are blank, 12 to 19 hold the date, 20 is blank and 21 to
  // 24 hold 0042, where the line ends.
  const std::string linha = "000000011  05032009 0042";
  EXPECT_EQ(Trecho(linha, 1, 8), "00000001");
  EXPECT_EQ(Trecho(linha, 21, 10), "0042");  // shorter past the end
  EXPECT_EQ(Trecho(linha, 40, 5), "");
  EXPECT_EQ(Trecho(linha, 0, 5), "");
  EXPECT_EQ(TrechoAparado(linha, 10, 2), "");
  EXPECT_EQ(TrechoAparado(linha, 10, 3), "0");
  EXPECT_TRUE(TrechoEmBranco(linha, 10, 2));
  EXPECT_FALSE(TrechoEmBranco(linha, 10, 3));
  EXPECT_EQ(LeData(linha, 12), "05/03/2009");
  EXPECT_EQ(LeData(std::string(20, ' '), 1), "  /  /    ");
  EXPECT_EQ(LeData(linha, 23), "42/  /    ");
  std::int64_t n = -1;
  EXPECT_TRUE(LeContagem(linha, 21, 4, n));
  EXPECT_EQ(n, 42);
  // Columns 19 to 22 read as 9, blank, 0, 0. A refused reading must leave n alone, hence the 42
  // after both failures.
  EXPECT_FALSE(LeContagem(linha, 19, 4, n));  // a blank inside
  EXPECT_FALSE(LeContagem(linha, 30, 4, n));  // nothing there
  EXPECT_EQ(n, 42);
}
