/*
 * Checks field access on a fixed-width line: Linha builds a complete line, AtribuiLinha stores it
 * without trailing blanks, and fields are then fetched by number, raw or as amounts. Completeness
 * is judged on the trimmed length.
 */
#include "vesk2010/layout/leitura/RegistroComprovante.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// A line with the CPF, the amount fields 5 to 10 and 12, the description
// and, when given, the complementary information.
std::string Linha(std::string_view complemento) {
  std::string l = "11144477735";
  // Blanks cover columns 12 to 56. The widths then run 56 + 45 + 45 + 60 + 15 = 221, the length of
  // a complete line without field 13.
  l.resize(56, ' ');
  l += "000000000123456";  // 5
  l += "000000000000001";  // 6
  l += "00000000000A100";  // 7: a letter
  l += std::string(15 * 3, '0');  // 8 to 10
  std::string descricao = "BOLSA DE ESTUDO";
  descricao.resize(60, ' ');
  l += descricao;          // 11
  l += "000000000050000";  // 12
  l += complemento;        // 13
  return l;
}

} // namespace

TEST(RegistroComprovante, FieldsByNumberRawOrAsAmounts) {
  TRegistroComprovante r;
  r.AtribuiLinha(Linha("INFORMACAO COMPLEMENTAR") + "   ");
  EXPECT_TRUE(r.LinhaCompleta());
  EXPECT_FALSE(r.LinhaVazia());
  // The three blanks added are gone; the 23 characters of field 13 remain.
  EXPECT_EQ(r.Linha().size(), 221u + 23u);

  std::string t;
  r.ObtemCampo(1, t);
  EXPECT_EQ(t, "11144477735");
  r.ObtemCampo(5, t);
  EXPECT_EQ(t, "000000000123456");
  r.ObtemCampoValor(5, t);
  // The last two digits are the decimals, and leading zeros are dropped.
  EXPECT_EQ(t, "1234,56");
  r.ObtemCampoValor(6, t);
  EXPECT_EQ(t, "0,01");
  r.ObtemCampoValor(7, t);
  EXPECT_EQ(t, "00000000000A100");  // not an amount: the raw slice
  r.ObtemCampoValor(11, t);
  EXPECT_EQ(t, "BOLSA DE ESTUDO" + std::string(45, ' '));
  r.ObtemCampoValor(12, t);
  EXPECT_EQ(t, "500,00");
  r.ObtemCampoValor(13, t);
  EXPECT_EQ(t, "INFORMACAO COMPLEMENTAR");
  // Numbers without a readable field leave the output string untouched.
  for (int campo : {2, 3, 4, 14, 0, -1}) {
    t = "inalterado";
    r.ObtemCampo(campo, t);
    EXPECT_EQ(t, "inalterado") << campo;
    r.ObtemCampoValor(campo, t);
    EXPECT_EQ(t, "inalterado") << campo;
  }
  r.ObtemTrecho(700, 5, t);
  EXPECT_EQ(t, "");
}

TEST(RegistroComprovante, CompletenessCountsWithoutTrailingBlanks) {
  TRegistroComprovante r;
  r.AtribuiLinha(Linha(""));
  EXPECT_EQ(r.Linha().size(), 221u);
  EXPECT_TRUE(r.LinhaCompleta());
  std::string t = "x";
  r.ObtemCampo(13, t);
  EXPECT_EQ(t, "");

  std::string curta(150, 'A');
  curta.resize(300, ' ');
  // Trimmed back to 150, below 221, despite its 300 characters.
  r.AtribuiLinha(curta);
  EXPECT_FALSE(r.LinhaCompleta());
  r.AtribuiLinha("     ");
  EXPECT_TRUE(r.LinhaVazia());
}
