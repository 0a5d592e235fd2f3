/*
 * Checks the validators of registration numbers and the arithmetic beneath them. One table sends
 * whole numbers through the validators by a tag. The next test goes down a level: digits are
 * summed with weights from the right, the sum becomes a digit modulo 11, and the digit becomes a
 * character. A last test tells head offices from branches.
 */
#include "gdlumo/data/ugDigitos.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace gdlumo;

namespace {

struct Caso {
  const char* tipo;
  std::string numero;
  bool valido;
};

// Picks the validator by the tag in the row, so one table can cover them all.
bool valida(const std::string& tipo, const std::string& n) {
  if (tipo == "CNPJ") return ValidaDigitosCnpj(n);
  if (tipo == "ConfereCnpj") return ConfereCnpj(n);
  if (tipo == "CPF") return ValidaCpf(n);
  if (tipo == "PIS") return ValidaPisPasep(n);
  if (tipo == "CEI") return ValidaCei(n);
  // A misspelt tag must fail by itself, since the false returned below would satisfy a row that
  // expects a refusal.
  ADD_FAILURE() << tipo;
  return false;
}

} // namespace

TEST(ugDigitos, RegistrationNumbersByTheirCheckDigits) {
  const Caso casos[] = {
      // CNPJ: head office and branches; one digit off; no branch number; length, blanks.
      {"CNPJ", "11222333000181", true},
      {"CNPJ", "11444777000161", true},
      {"CNPJ", "11222333000262", true},
      {"CNPJ", "60441001000101", true},
      {"CNPJ", "12345678009907", true},
      {"CNPJ", "11222333000182", false},
      {"CNPJ", "11222333000171", false},
      {"CNPJ", "21222333000181", false},
      {"CNPJ", "00000000000000", false},
      {"CNPJ", "11111111111111", false},
      {"CNPJ", "11222333000018", false},  // branch number 0000
      {"CNPJ", "1122233300018", false},
      {"CNPJ", "112223330001811", false},
      {"CNPJ", "1122233300018 ", false},
      {"CNPJ", "              ", false},
      {"CNPJ", "", false},
      {"ConfereCnpj", "11222333000181", true},
      {"ConfereCnpj", " 11222333000181", false},
      {"ConfereCnpj", "11.222.333/0001-81", false},
      {"ConfereCnpj", "11222333000181 ", false},
      // CPF: equal digits pass the digit test itself.
      {"CPF", "52998224725", true},
      {"CPF", "11144477735", true},
      {"CPF", "12345678909", true},
      {"CPF", "11111111111", true},
      {"CPF", "00000000000", true},
      {"CPF", "52998224715", false},
      {"CPF", "52998224726", false},
      {"CPF", "62998224725", false},
      {"CPF", "5299822472", false},
      {"CPF", "529982247250", false},
      {"CPF", "529.982.247-25", false},
      {"CPF", "           ", false},
      // PIS: first digit 1 or 2; remainder 1 has no valid digit; three refused numbers.
      {"PIS", "12056412545", true},
      {"PIS", "17012345673", true},
      {"PIS", "20000000005", true},
      {"PIS", "12034567899", true},
      {"PIS", "20123456783", true},
      {"PIS", "12056412546", false},
      {"PIS", "10000000130", false},  // remainder 1
      {"PIS", "10000000131", false},
      {"PIS", "12345678900", false},  // right digit, refused number
      {"PIS", "10000000008", false},
      {"PIS", "10987654321", false},
      {"PIS", "02056412545", false},
      {"PIS", "32056412545", false},
      {"PIS", "92056412545", false},
      {"PIS", "11111111111", false},
      {"PIS", "1205641254", false},
      {"PIS", "120564125450", false},
      {"PIS", "           ", false},
      // CEI: "00" in front, not four zeros after it.
      {"CEI", "00123456789010", true},
      {"CEI", "00212345678901", true},
      {"CEI", "00345678901234", true},
      {"CEI", "00100000000018", true},
      {"CEI", "00123456789011", false},
      {"CEI", "00123456789110", false},
      {"CEI", "10123456789010", false},
      {"CEI", "01123456789010", false},
      {"CEI", "00000012345677", false},
      {"CEI", "00000000000000", false},
      {"CEI", "0012345678901", false},
      {"CEI", "123456789010", false},
      {"CEI", "              ", false},
  };
  for (const auto& c : casos) EXPECT_EQ(valida(c.tipo, c.numero), c.valido) << c.tipo << " " << c.numero;
}

TEST(ugDigitos, WeightedSumsAndModulus) {
  // Weights from the rightmost digit: 2, 3, ... and back to 2.
  EXPECT_EQ(CalculaSomaPesos9("1"), 2);
  // Eight weights, 2 to 9, so the eighth digit weighs 9 and the ninth starts over.
  EXPECT_EQ(CalculaSomaPesos9("100000000"), 2);   // ninth from the right weighs 2 again
  EXPECT_EQ(CalculaSomaPesos9("10000000"), 9);
  // Ten weights, 2 to 11: the tenth digit weighs 11 and the eleventh starts over at 2.
  EXPECT_EQ(CalculaSomaPesos11("1000000000"), 11);
  EXPECT_EQ(CalculaSomaPesos11("10000000000"), 2);
  EXPECT_EQ(CalculaSomaPesos9(""), 0);

  // The digit is 11 minus the remainder: 15 leaves 4 and gives 7. Remainders 0 and 1 have no
  // single digit that way. Both functions answer 0 for remainder 0, but for remainder 1 the PIS
  // one answers 20, which stays apart from a real 0.
  const struct { int soma, mod11, mod11Pis; } tabela[] = {
      {0, 0, 0}, {11, 0, 0}, {1, 0, 20}, {12, 0, 20}, {2, 9, 9}, {10, 1, 1}, {21, 1, 1}, {15, 7, 7},
  };
  for (const auto& t : tabela) {
    EXPECT_EQ(DigitoModulo11(t.soma), t.mod11) << t.soma;
    EXPECT_EQ(DigitoModulo11Pis(t.soma), t.mod11Pis) << t.soma;
  }
  EXPECT_EQ(DigitoParaCaractere(0), '0');
  EXPECT_EQ(DigitoParaCaractere(9), '9');
  EXPECT_EQ(DigitoParaCaractere(10), 'X');
  // The 20 that marks a PIS without a digit turns into 'X', which matches no digit typed in a
  // number.
  EXPECT_EQ(DigitoParaCaractere(20), 'X');
  EXPECT_EQ(DigitoParaCaractere(-1), 'X');
  EXPECT_EQ(ValorDigito('7'), 7);

  // Weighted sum 102, remainder 3, digit 8. The second digit is worked out over the number with
  // the first one appended: sum 120, remainder 10, digit 1.
  EXPECT_EQ(CalculaDigitoCnpj("112223330001"), '8');
  EXPECT_EQ(CalculaDigitoCnpj("1122233300018"), '1');
  // Here the weights run on past 9: sum 295, remainder 9, digit 2; then with the 2 appended, sum
  // 347, remainder 6, digit 5.
  EXPECT_EQ(CalculaDigitoCpf("529982247"), '2');
  EXPECT_EQ(CalculaDigitoCpf("5299822472"), '5');
  EXPECT_EQ(CalculaDigitoPis("1205641254"), '5');
  // 3*2 + 1*3 + 1*3 = 12, remainder 1, hence no digit; the table above refuses 10000000130 and
  // 10000000131 for this.
  EXPECT_EQ(CalculaDigitoPis("1000000013"), 'X');
  EXPECT_EQ(CalculaDigitoCei("12345678901"), '0');
  // The right digit for 00000012345677, which the table still refuses because of the four zeros
  // after "00".
  EXPECT_EQ(CalculaDigitoCei("00001234567"), '7');
  EXPECT_EQ(CalculaDigitoCei("10000000000"), '3');
}

// Branch number 0001 is the head office. Other content, even zeros or an empty text, answers true,
// so a true here doesn't mean that the number is valid.
TEST(ugDigitos, BranchOrHeadOffice) {
  EXPECT_FALSE(EhCnpjNaoMatriz("11222333000181"));
  EXPECT_TRUE(EhCnpjNaoMatriz("11222333000262"));
  EXPECT_TRUE(EhCnpjNaoMatriz("00000000000000"));
  EXPECT_TRUE(EhCnpjNaoMatriz(""));
}
