// Field rules of the records: padding, upper-casing, the texts written for
// blank values, the header dates and the fixed columns.
#include "gdlumo/file/NomeArquivoDeclaracao.h"
#include "gdlumo/file/RegistrosDeclaracao.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace gdlumo {
namespace {

using testsupport::cp;

// Columns are counted from 1, as in the record layout, so column 23 is index 22. A start beyond
// the end of the string throws, while a width running past it just returns fewer characters, which
// is why the size of 550 is usually asserted before columns are compared.
std::string col(const std::string& r, int primeira, int largura) {
  return r.substr(static_cast<size_t>(primeira - 1), static_cast<size_t>(largura));
}

// Width counts bytes, so the accented case needs the single-byte text from cp: "ação ltda" is then
// nine bytes and gets one space to reach 10. Its ç and ã stay lower case.
TEST(RegistrosDeclaracao, TableTextIsPaddedAndOnlyAsciiLettersAreUpperCased) {
  struct Caso {
    std::string valor;
    int largura;
    std::string esperado;
  } casos[] = {
      {"5", 3, "5  "},
      {cp("ação ltda"), 10, cp("AçãO LTDA ")},
      {"", 2, "  "},
      {" a", 3, " A "},
      {"abcdef", 4, "ABCD"}, // never wider than its column
  };
  for (const auto& c : casos) EXPECT_EQ(TextoColuna(c.valor, c.largura), c.esperado) << c.valor;

  EXPECT_EQ(TextoColunaOuPadrao("   ", 3, "000"), "000");
  EXPECT_EQ(TextoColunaOuPadrao("", 1, "9"), "9");
  // Blankness only decides whether the default is used. The leading space is not trimmed, and the
  // value is still padded to its width.
  EXPECT_EQ(TextoColunaOuPadrao(" 5", 3, "000"), " 5 "); // a filled value is written as stored
}

// The stored dates count only when a file was loaded. Otherwise, or when they are missing, the
// recording date steps in, but for the rectification date only if the run is a rectification. With
// nothing to fall back on, eight zeros keep the columns in place.
TEST(RegistrosDeclaracao, HeaderDatesFollowTheFlagsOfTheRun) {
  const CamposFixos comDatas{{"DaRetificacao", "10032009"}, {"DaGeracao", "05032009"}};
  const CamposFixos semDatas;
  struct Caso {
    bool retificacao, carregado;
    std::string gravacao;
    const CamposFixos* resp;
    std::string retif, geracao;
  } casos[] = {
      {false, false, "12122009", &comDatas, "00000000", "12122009"},
      {true, true, "12122009", &comDatas, "10032009", "05032009"},
      {true, true, "12122009", &semDatas, "12122009", "12122009"},
      {false, true, "", &comDatas, "10032009", "05032009"},
      {false, true, "", &semDatas, "00000000", "00000000"}, // never a shortened header
      {true, false, "12122009", &comDatas, "12122009", "12122009"},
      {true, false, "", &comDatas, "00000000", "00000000"},
  };
  for (const auto& c : casos) {
    ContextoGravacao ctx;
    ctx.retificacao = c.retificacao;
    ctx.arquivoCarregado = c.carregado;
    ctx.dataGravacao = c.gravacao;
    // The rectification date comes first and the generation date second. Both are plain strings,
    // so swapping them would still compile.
    auto [retif, geracao] = DatasCabecalho(ctx, *c.resp);
    EXPECT_EQ(retif, c.retif) << c.retificacao << c.carregado << " '" << c.gravacao << "'";
    EXPECT_EQ(geracao, c.geracao) << c.retificacao << c.carregado << " '" << c.gravacao << "'";
  }
}

// A blank crea becomes twelve zeros, while a filled one is upper-cased and fitted to 12 columns:
// "sp12345" gets five spaces, and fifteen digits lose their last three.
TEST(RegistrosDeclaracao, HeaderCreaVersionMarkerAndFixedColumns) {
  struct Caso {
    std::string crea;
    bool particionamento;
    bool retificacao;
    std::string colunasCrea;
  } casos[] = {
      {"", false, false, "000000000000"},
      {"   ", true, false, "000000000000"},
      {"sp12345", false, true, "SP12345     "},
      {"123456789012345", false, false, "123456789012"},
  };
  for (const auto& c : casos) {
    ContextoGravacao ctx;
    ctx.crea = c.crea;
    ctx.particionamento = c.particionamento;
    ctx.retificacao = c.retificacao;
    const std::string r = MontaRegistro0(ctx, CamposFixos{}, "1234567800019501");
    ASSERT_EQ(r.size(), 550u);
    // Six digits of sequence, the sixteen characters passed in, the record type 0 in column 23 and
    // a 1 in column 24.
    EXPECT_EQ(col(r, 1, 24), "0000011234567800019501" "01");
    EXPECT_EQ(col(r, 223, 1), c.retificacao ? "1" : "2");
    EXPECT_EQ(col(r, 337, 20), std::string(20, ' '));
    EXPECT_EQ(col(r, 357, 4), "0550");
    EXPECT_EQ(col(r, 372, 12), c.colunasCrea) << c.crea;
    EXPECT_EQ(col(r, 392, 5), "V0100");
    // The two markers sit in different columns: A in 397 without partitioning, P in 398 with it,
    // the other column being blank.
    EXPECT_EQ(col(r, 397, 2), c.particionamento ? " P" : "A ");
    EXPECT_EQ(col(r, 399, 152), std::string(152, ' '));
  }
}

// Stored texts with control characters (a name typed with CR LF, a NUL from a
// damaged row) are written as blanks: every record stays one line of 550
// printable characters and keeps its columns.
TEST(RegistrosDeclaracao, ControlCharactersInStoredTextsNeverReachTheFile) {
  const std::string comCrLf = std::string("JOSE\r\nDA SILVA");
  // The explicit length of 11 keeps the NUL and what follows it; built from the bare literal, the
  // string would end at "MARIA".
  const std::string comNul = std::string("MARIA\0SOUZA", 11);
  const CamposFixos vinculo{{"NoEmpregado", comCrLf}, {"CoPisPasepEmpregado", std::string("123\t4567890", 11)}};
  const CamposFixos estabelecimento{{"NoRazaoEstabelecimento", comNul}, {"NuDDD", "\x7F\x81"}};
  // The literal is split because B is also a hex digit: written together, \x1BB would be read as a
  // single escape.
  const CamposFixos responsavel{{"NoResponsavelArquivo", "A\x1B" "B\n"}, {"DaGeracao", "\r\n\r\n"}};
  ContextoGravacao ctx;
  // With a loaded file the stored DaGeracao is the one consulted, so its control characters really
  // reach the header's date rule.
  ctx.arquivoCarregado = true;
  const std::string registros[] = {MontaRegistro0(ctx, responsavel, "1234567800019500"),
                                   MontaRegistro1(2, ctx, estabelecimento),
                                   MontaRegistro2(3, "1234567800019500", vinculo),
                                   MontaRegistro9(4, "1234567800019500", 1, 1, ctx, responsavel)};
  for (const auto& r : registros) {
    ASSERT_EQ(r.size(), 550u);
    for (char c : r) {
      // Where plain char is signed, bytes from 0x80 up are negative and would fail the comparison
      // with 0x20, accented letters included.
      const auto b = static_cast<unsigned char>(c);
      // Besides the ASCII controls and DEL, this excludes the five bytes that Windows-1252 leaves
      // unassigned.
      ASSERT_TRUE(b >= 0x20 && b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
          << "byte " << int(b) << " in record " << r.substr(22, 1);
    }
  }
  // Each control character turns into one space instead of being dropped, so CR LF leaves two: 14
  // characters of name and 38 of padding fill the 52 columns.
  EXPECT_EQ(col(registros[2], 35, 52), "JOSE  DA SILVA" + std::string(38, ' '));
  EXPECT_EQ(col(registros[1], 24, 52), "MARIA SOUZA" + std::string(41, ' '));
  EXPECT_EQ(col(registros[0], 40, 40), "A B " + std::string(36, ' '));
  EXPECT_EQ(col(registros[0], 232, 8), "00000000"); // only control characters: a blank date
  EXPECT_EQ(TextoColunaOuPadrao("\r\n", 3, "000"), "000");
}

TEST(RegistrosDeclaracao, BlankValuesGetTheirFixedTexts) {
  // An all-blank row: every "when blank" column shows its text, the others spaces.
  const CamposFixos vazio;
  // The row has no keys at all, so a missing field has to behave like a blank one.
  const std::string r1 = MontaRegistro1(7, ContextoGravacao{}, vazio);
  ASSERT_EQ(r1.size(), 550u);
  struct Coluna {
    int primeira;
    std::string esperado;
  } colunas1[] = {
      {1, "000007"},       {23, "1"},        {24, std::string(52, ' ')}, {295, "2009"},
      {302, "000000"},     {308, "000000"},  {314, "000"},               {329, "000"},
      {332, "2"},          {333, "00000000"}, {341, std::string(14, '0')}, {355, std::string(9, '0')},
      {424, std::string(9, '0')}, {433, " "}, {434, "2"}, {435, std::string(14, '0')}, {449, "2"},
      {450, std::string(89, ' ')}, {539, std::string(12, ' ')},
  };
  // The expected text also sets the width compared, so each entry needs its full length, padding
  // included.
  for (const auto& c : colunas1) EXPECT_EQ(col(r1, c.primeira, int(c.esperado.size())), c.esperado) << c.primeira;

  const std::string r2 = MontaRegistro2(12, "1234567800019500", vazio);
  ASSERT_EQ(r2.size(), 550u);
  Coluna colunas2[] = {
      {1, "0000121234567800019500" "2"}, {122, "00000"}, {292, "9"}, {293, " "}, {294, "0"},
      {385, std::string(14, '0')}, {399, std::string(8, ' ')}, {407, std::string(14, '0')}, {421, "00000000"},
      {495, "0000000"}, {502, "000"}, {535, "000"}, {538, " "},
  };
  for (const auto& c : colunas2) EXPECT_EQ(col(r2, c.primeira, int(c.esperado.size())), c.esperado) << c.primeira;
}

TEST(RegistrosDeclaracao, ClosingIndicatorIsOneOnlyForATrimmedOne) {
  // The whole trimmed value must equal "1": " 1 " passes, but "11" gives 2, as does an empty
  // value.
  for (auto [valor, esperado] : {std::pair{"1", "1"}, {" 1 ", "1"}, {"", "2"}, {"2", "2"}, {"11", "2"}}) {
    const std::string r = MontaRegistro1(2, ContextoGravacao{}, CamposFixos{{"InEncerramentoAtividade", valor}});
    EXPECT_EQ(col(r, 332, 1), esperado) << "'" << valor << "'";
  }
}

TEST(RegistrosDeclaracao, TrailerCountsSourceAndBlankSlot) {
  ContextoGravacao ctx;
  ctx.digitoSistema = "9";
  for (bool carregado : {false, true}) {
    ctx.arquivoCarregado = carregado;
    const std::string r =
        MontaRegistro9(4, "1234567800019500", 1, 2, ctx, CamposFixos{{"NuRespostaPesquisa", "ab12"}});
    ASSERT_EQ(r.size(), 550u);
    // After the 22 leading characters come type 9, the counts 1 and 2 in six digits each (columns
    // 24 to 35), the system digit in 36 and the source in 37. Only the source changes with
    // carregado.
    EXPECT_EQ(col(r, 1, 37), std::string("0000041234567800019500") + "9" + "000001" + "000002" + "9" +
                                 (carregado ? "2" : "1"));
    EXPECT_EQ(col(r, 38, 22), "AB12" + std::string(18, ' '));
    // Columns 60 to 550 include the final 32, where the hash goes, so the trailer is built with
    // that slot still blank.
    EXPECT_EQ(col(r, 60, 491), std::string(491, ' '));
  }
}

TEST(NomeArquivoDeclaracao, PartNumberSuffixAndUnsafeNames) {
  const std::string base = NomeBaseArquivo(2009, "1234567800019500");
  EXPECT_EQ(base, "Lumo2009_1234567800019500");
  // The part number takes at least two digits, 1 giving "01" and 10 staying "10", followed by G,
  // or R when the flag is true.
  EXPECT_EQ(NomeArquivoDeclaracao(base, 1, false), "Lumo2009_123456780001950001G");
  EXPECT_EQ(NomeArquivoDeclaracao(base, 9, true), "Lumo2009_123456780001950009R");
  EXPECT_EQ(NomeArquivoDeclaracao(base, 10, false), "Lumo2009_123456780001950010G");

  EXPECT_TRUE(NomeArquivoSeguro(base));
  // A proper prefix does not save a name: separators, a drive colon, control characters and
  // wildcards are refused wherever they stand, as are the empty name and the two dot folders.
  for (const char* nome : {"", ".", "..", "Lumo2009_../../x", "Lumo2009_a\\b", "C:x", "a\tb", "a*b", "a?b"})
    EXPECT_FALSE(NomeArquivoSeguro(nome)) << nome;
}

} // namespace
} // namespace gdlumo
