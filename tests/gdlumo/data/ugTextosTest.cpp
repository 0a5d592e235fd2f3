/*
 * Pins down the text rules that validation and formatting rest on: character tests, length and
 * digit checks, e-mail syntax, filling, trimming and integer conversion. The checks that answer
 * with a four-digit code use "0000" for accepted. Most tests run a table of inputs, with blanks,
 * empty text and accented letters among them, since that is where similar functions differ.
 */
#include "gdlumo/data/ugTextos.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace gdlumo;
using testsupport::cp;

// EhNumerico ignores white space around the digits and EhSoDigitos does not. Empty text is not
// numeric, not digits and not all zeros, yet it passes as printable and as alphabetic.
TEST(ugTextos, CharacterAndTextTests) {
  EXPECT_TRUE(EhNumerico(" 123\t"));
  EXPECT_FALSE(EhNumerico("   "));
  EXPECT_FALSE(EhNumerico("12 3"));
  EXPECT_FALSE(EhNumerico("-12"));
  EXPECT_TRUE(EhSoDigitos("0123"));
  EXPECT_FALSE(EhSoDigitos(" 123"));
  EXPECT_FALSE(EhSoDigitos(""));
  EXPECT_TRUE(EhTudoZero("0000"));
  EXPECT_FALSE(EhTudoZero(""));
  EXPECT_FALSE(EhTudoZero("00 0"));

  EXPECT_TRUE(EhTextoImprimivel(""));
  EXPECT_TRUE(EhTextoImprimivel("RUA A, 10 - SALA ~1"));
  EXPECT_FALSE(EhTextoImprimivel("D'AVILA"));
  EXPECT_FALSE(EhTextoImprimivel("\"X\""));
  EXPECT_FALSE(EhTextoImprimivel(cp("JOÃO")));
  EXPECT_FALSE(EhTextoImprimivel("A\tB"));
  EXPECT_TRUE(EhAlfabetico(""));
  EXPECT_TRUE(EhAlfabetico("AbC"));
  EXPECT_FALSE(EhAlfabetico("A B"));
  EXPECT_FALSE(EhAlfabetico(cp("É")));
}

TEST(ugTextos, RepeatedAndDistinctCharacters) {
  // Four equal characters in a row are refused and three are accepted. Blanks do not count as a
  // run, so "JOSE    SILVA" passes.
  const struct { const char* texto; bool aceito; } repetidos[] = {
      {"AAAA", false},          {"MARIA AAAA", false},       {"A BBB", true},  {"JOSE    SILVA", true},
      {"AAA", true},            {"  AAAA", true},            {"", true},       {"SSSSILVA", false},
      {"BBB ", true},           {"ANA  1111", false},
  };
  for (const auto& r : repetidos) EXPECT_EQ(VerificaCaracteresRepetidos(r.texto), r.aceito) << r.texto;

  // Eleven equal digits are refused, with zeros as the exception, and a single different digit is
  // enough to pass.
  EXPECT_FALSE(TemCaracteresDistintos("11111111111"));
  EXPECT_TRUE(TemCaracteresDistintos("00000000000"));
  EXPECT_TRUE(TemCaracteresDistintos("11111111112"));
  EXPECT_FALSE(TemCaracteresDistintos(""));
}

TEST(ugTextos, LengthAndDigitRules) {
  // Digits longer than the size, or a size that is no number, answer "X". Digits that are too
  // short answer "0040", or "3648" in the Curto variant; empty or non-digit text answers "0040" in
  // both. The blanks around " 123 " are not counted.
  const struct { const char* texto; const char* tamanho; const char* resposta; const char* curta; } casos[] = {
      {" 123 ", "3", "0000", "0000"}, {"1234", "3", "X", "X"},   {"12", "3", "0040", "3648"},
      {"", "3", "0040", "0040"},      {"   ", "3", "0040", "0040"}, {"12a", "3", "0040", "0040"},
      {"1", "abc", "X", "X"},         {"00000000000000", "14", "0000", "0000"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ValidaTamanhoNumerico(c.texto, c.tamanho), c.resposta) << '"' << c.texto << '"' << c.tamanho;
    EXPECT_EQ(ValidaTamanhoNumericoCurto(c.texto, c.tamanho), c.curta) << '"' << c.texto << '"' << c.tamanho;
  }
  EXPECT_EQ(ValidaNumerico(" 42 "), "0000");
  EXPECT_EQ(ValidaNumerico(""), "0030");
  EXPECT_EQ(ValidaNumerico("4,2"), "0030");

  // Trimming comes before the length test, so "  AB  " is too short, while "ABC" with three
  // characters is accepted.
  const struct { std::string texto; const char* resposta; } livres[] = {
      {"AB", "0010"}, {"  AB  ", "0010"}, {"", "0010"},         {"ABC", "0000"},
      {"D'AVILA", "0020"}, {cp("SÃO PAULO"), "0020"}, {"CAMPINAS", "0000"},
  };
  for (const auto& l : livres) EXPECT_EQ(ValidaTextoLivre(l.texto), l.resposta) << l.texto;
}

TEST(ugTextos, EmailSyntax) {
  // The domain needs a dot, and a dot, hyphen or underscore may not touch the @. A hyphen is
  // accepted inside em-presa but not in the last part, co-m.
  const struct { const char* endereco; bool valido; } casos[] = {
      {"fulano@empresa.com", true},
      {"fulano.silva_2@empresa.com.br", true},
      {"a@b.c", true},
      {"", false},
      {"fulano..silva@empresa.com", false},
      {"fulano@empresa..com", false},
      {".fulano@empresa.com", false},
      {"_fulano@empresa.com", false},
      {"fulano@empresacom", false},
      {"fulano@.empresa.com", false},
      {"fulano_@empresa.com", false},
      {"fulano-@empresa.com", false},
      {"fulano.@empresa.com", false},
      {"fulano@_empresa.com", false},
      {"fulano@-empresa.com", false},
      {"fulano@em-presa.com", true},
      {"fulano@empresa.co-m", false},
      {"fulano@empresa.com_br", false},
      {"fulano@empresa@com.br", false},
      {"@empresa.com", false},
      {"fulano@empresa.com.", false},
      {"fulano@", false},
      {"fulano", false},
      {"fulano silva@empresa.com", false},
      {"fulano@empresa.com;", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ValidaSintaxeEmail(c.endereco), c.valido) << c.endereco;
  EXPECT_FALSE(ValidaSintaxeEmail(cp("joão@empresa.com")));
}

TEST(ugTextos, FillingAndTrimming) {
  EXPECT_EQ(ObtemBrancos(3), "   ");
  EXPECT_EQ(ObtemBrancos(-1), "");
  EXPECT_EQ(ObtemZeros(4), "0000");
  EXPECT_EQ(CompletaComBrancos("AB", 4), "AB  ");
  // Text longer than the width is cut, not returned whole, so the result has the width asked for.
  EXPECT_EQ(CompletaComBrancos("ABCDEF", 4), "ABCD");
  EXPECT_EQ(PreencheComBrancos("ABCDEF", 4), "ABCD");
  EXPECT_EQ(CompletaComBrancos("AB", 0), "");
  EXPECT_EQ(CompletaComZeros("12", 5), "00012");
  EXPECT_EQ(CompletaComZeros("1234567", 5), "12345");  // cut keeps the first characters
  EXPECT_EQ(RetiraPontos(" 1.234.567,89 "), "1234567,89");
  EXPECT_EQ(RetiraZerosEsquerda("000120"), "120");
  EXPECT_EQ(RetiraZerosEsquerda("0000"), "");
  EXPECT_EQ(RetiraBrancosEsquerda("  A B "), "A B ");
  // Only blanks are stripped here, so a tab stays; Apara also removes tabs, CR and LF.
  EXPECT_EQ(RetiraBrancosEsquerda("\tA"), "\tA");
  EXPECT_EQ(RetiraBrancosDireita("A B  "), "A B");
  // All-blank text keeps one blank here, while RetiraBrancos reduces it to nothing.
  EXPECT_EQ(RetiraBrancosDireita("   "), " ");
  EXPECT_EQ(RetiraBrancosDireita(""), "");
  EXPECT_EQ(RetiraBrancos("  A B  "), "A B");
  EXPECT_EQ(RetiraBrancos("    "), "");
  EXPECT_EQ(ContaPalavras("  JOSE  DA SILVA "), 3);
  EXPECT_EQ(ContaPalavras("   "), 0);
  EXPECT_EQ(ContaPalavras("MARIA"), 1);
  // Only the first match is replaced. When the pattern is absent or empty, the new text is put in
  // front.
  EXPECT_EQ(SubstituiTexto("a.dec.dec", ".dec", ".rec"), "a.rec.dec");
  EXPECT_EQ(SubstituiTexto("abc", "x", "Y"), "Yabc");
  EXPECT_EQ(SubstituiTexto("abc", "", "Y"), "Yabc");
  // Positions count from 1 and the length is clipped: from 5 for 10 in "ABCDEF" leaves "EF". A
  // start past the end gives empty text.
  EXPECT_EQ(Copia("ABCDEF", 5, 10), "EF");
  EXPECT_EQ(Copia("ABC", 7, 2), "");
  EXPECT_EQ(Apara(" \t AB C\r\n"), "AB C");
}

TEST(ugTextos, IntegerConversion) {
  // Leading blanks are allowed, but a trailing blank or letter makes the whole result 0, as does a
  // value outside 32 bits. The minimum is written as -2147483647 - 1 because 2147483648 does not
  // fit an int before it is negated.
  const struct { const char* texto; int valor; } casos[] = {
      {"42", 42},   {"-7", -7},        {"  12", 12},           {"12 ", 0},          {"", 0},
      {"1a", 0},    {"+5", 5},         {"2147483647", 2147483647}, {"2147483648", 0}, {"-2147483648", -2147483647 - 1},
      {"-", 0},     {"99999999999999999999", 0},
  };
  for (const auto& c : casos) EXPECT_EQ(ConverteInteiro(c.texto), c.valor) << '"' << c.texto << '"';
  EXPECT_EQ(Maior(3, -4), 3);
  EXPECT_EQ(Maior(-3, 4), 4);
}
