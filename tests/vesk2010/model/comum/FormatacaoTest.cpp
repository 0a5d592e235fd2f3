/*
 * Exercises the text and number helpers shared by the model: padding, rounding, digit checks, word
 * splitting, path parts, normalisation and the recording of import errors. Most tests are tables
 * of inputs and expected outputs, with the edge cases as rows. Two of them depend on state:
 * normalisation reads a global print type that its test must put back, and the import functions
 * advance a file, a line number and counters that they receive by reference.
 */
#include "support/TestSupport.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vesk;
using testsupport::cp;

// Padding on the right also cuts text that is too long, but padding with zeros never cuts a
// number. The zeros go before a minus sign, so -7 in width 4 gives "00-7".
TEST(Formatacao, FixedWidthAndZeros) {
  EXPECT_EQ(CompletaDireita("ABC", 5), "ABC  ");
  EXPECT_EQ(CompletaDireita("ABC", 2), "AB");
  EXPECT_EQ(CompletaDireita("ABC", 0), "");
  EXPECT_EQ(ZerosEsquerda(123, 2), "123");
  EXPECT_EQ(ZerosEsquerda(7, 3), "007");
  EXPECT_EQ(ZerosEsquerda(-7, 4), "00-7");
  // The decimals are dropped, not rounded: 1234.99 gives 1234. The next line shows that the width
  // is capped at 30.
  EXPECT_EQ(ZerosEsquerdaValor(1234.99, 8), "00001234");
  EXPECT_EQ(ZerosEsquerdaValor(5, 40).size(), 30u);
  EXPECT_EQ(CompletaZeros17(" 123 "), "00000000000000123");
  // Text that already fills the width comes back exactly as given, blanks included, while the
  // shorter one above is trimmed before the zeros go in.
  EXPECT_EQ(CompletaZeros17(" 12345678901234567 "), " 12345678901234567 ");
  std::string z = "000120";
  RemoveZerosEsquerda(z);
  EXPECT_EQ(z, "120");
  z = "000";
  RemoveZerosEsquerda(z);
  EXPECT_EQ(z, "");
  RepeteCaractere(z, 3, '*');
  EXPECT_EQ(z, "***");
}

TEST(Formatacao, AmountsStayExactInCents) {
  // Halves round away from zero on both sides, even though 0.105 has no exact binary form.
  EXPECT_DOUBLE_EQ(SomaArredondada(15, 2, 0.105, 0), 0.11);
  EXPECT_DOUBLE_EQ(SomaArredondada(15, 2, -0.105, 0), -0.11);
  EXPECT_DOUBLE_EQ(SomaArredondada(15, 2, 0.1, 0.2), 0.3);
  double total = 0;
  // Rounding at every step keeps the binary error of 0.01 from building up over a thousand
  // additions.
  for (int i = 0; i < 1000; ++i) total = SomaArredondada(15, 2, total, 0.01);
  EXPECT_DOUBLE_EQ(total, 10.0);
  EXPECT_THROW(SomaArredondada(15, 2, 1e308, 1e308), std::runtime_error);

  struct {
    const char* linha;
    int inicio, tamanho;
    const char* esperado;
  } casos[] = {
      {"000000000012345", 1, 15, "123,45"}, {"xx1", 3, 1, "0,01"}, {"12A", 1, 3, "12A"},
      {"     ", 1, 5, "     "},            {"abc", 9, 3, ""},      {"9999999999999999", 1, 16, "9999999999999,99"},
  };
  // The start position counts from 1 and the last two digits are cents, so "1" reads as 0,01. Text
  // that is not all digits comes back unchanged, and a start beyond the end gives an empty string.
  for (const auto& c : casos) EXPECT_EQ(CampoValor(c.linha, c.inicio, c.tamanho), c.esperado) << c.linha;
}

TEST(Formatacao, DigitTests) {
  // Empty text passes, so a caller that needs at least one digit must test for that itself.
  EXPECT_TRUE(SomenteDigitos(""));
  EXPECT_TRUE(SomenteDigitos("0123"));
  EXPECT_FALSE(SomenteDigitos("12 3"));
  EXPECT_TRUE(SomenteDigitosPontuacao("12.345.678/0001-90"));
  EXPECT_FALSE(SomenteDigitosPontuacao("12,3"));
}

// Numbers of outside files: digits within the bound, or nothing; a value
// that would not fit the reader's arithmetic never comes out.
TEST(Formatacao, IntegersOfOutsideFilesStayWithinTheirBound) {
  // With the largest 64-bit value as the bound, overflow has to be noticed before it happens: one
  // more must give nothing, not a wrapped negative number.
  const std::int64_t maximo64 = std::numeric_limits<std::int64_t>::max();
  struct Caso {
    const char* texto;
    std::int64_t maximo;
    std::optional<std::int64_t> valor;
  } casos[] = {
      {"2009", 9999, 2009},
      {"0002009", 9999, 2009},
      {"9999", 9999, 9999},
      {"10000", 9999, std::nullopt},
      {"99999999999", 9999, std::nullopt},
      {"2147483647", 9999, std::nullopt},
      {"7", 5, std::nullopt},
      {"5", 5, 5},
      {"0", 0, 0},
      {"", 9999, std::nullopt},
      {"20 9", 9999, std::nullopt},
      {"-1", 9999, std::nullopt},
      {"+1", 9999, std::nullopt},
      {"9223372036854775807", maximo64, maximo64},
      {"9223372036854775808", maximo64, std::nullopt},
      {"99999999999999999999999", maximo64, std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(InteiroAte(c.texto, c.maximo), c.valor) << c.texto << " <= " << c.maximo;
}

// Words are numbered from 1 and runs of blanks count as one gap. A number past the last word gives
// an empty string.
TEST(Formatacao, Words) {
  const std::string t = "  CASA  DA PRAIA";
  EXPECT_EQ(QuantidadePalavras(t), 3);
  EXPECT_EQ(ObtemPalavra(t, 2), "DA");
  EXPECT_EQ(ObtemPalavra(t, 4), "");
  EXPECT_EQ(ObtemPalavraCapitalizada(t, 1), "Casa");
  EXPECT_EQ(ObtemPalavraCapitalizada(t, 2), "da");
  EXPECT_EQ(ObtemPalavraCapitalizada(cp("JOÃO"), 1), cp("João"));

  struct {
    const char* nome;
    bool sem;
    std::vector<std::string> partes;
  } casos[] = {
      {"CASA DA PRAIA", true, {"CASA", "PRAIA"}},
      {"CASA DA PRAIA", false, {"CASA", "DA", "PRAIA"}},
      {"SILVA - ME", false, {"SILVA", "ME"}},
      {"A.B/C", false, {"A", "B", "C"}},
      {"A, -B", false, {"A", "", "B"}},  // a cut after blanks after a cut: an empty part
      {"A, -B", true, {"A", "B"}},
      {"D'ÁVILA DOS SANTOS EM", true, {"D", cp("ÁVILA"), "SANTOS"}},
  };
  for (const auto& c : casos) {
    std::vector<std::string> lista{"velho"};
    // The list starts with an old entry to show that it is replaced. With the last argument true,
    // connectives such as DA, DOS and EM are dropped, and so are empty parts.
    SeparaPalavrasNome(cp(c.nome), lista, c.sem);
    EXPECT_EQ(lista, c.partes) << c.nome;
  }
}

TEST(Formatacao, PathPartsAreNotCut) {
  std::string longo = "C:\\" + std::string(150, 'p') + "\\arquivo" + std::string(120, 'n') + ".txt";
  // The part before keeps the separator. Without one, the whole text counts as the part after it.
  EXPECT_EQ(ExtraiAteUltimo(longo, '\\'), "C:\\" + std::string(150, 'p') + "\\");
  EXPECT_EQ(ExtraiAposUltimo(longo, '\\'), "arquivo" + std::string(120, 'n') + ".txt");
  EXPECT_EQ(ExtraiAteUltimo("semBarra", '\\'), "");
  EXPECT_EQ(ExtraiAposUltimo("semBarra", '\\'), "semBarra");
}

TEST(Formatacao, Normalisation) {
  // The print type is global. With the flag on, types 0 and 2 turn the apostrophe into a blank and
  // type 3 keeps it; the value is put back to 0 below so that other tests are not affected.
  TipoImpressao = 0;
  EXPECT_EQ(NormalizaTexto(cp(" ação  d'água "), true), "ACAO D AGUA");
  EXPECT_EQ(NormalizaTexto(cp("d'água"), false), "D'AGUA");
  TipoImpressao = 3;
  EXPECT_EQ(NormalizaTexto(cp("d'água"), true), "D'AGUA");
  TipoImpressao = 2;
  EXPECT_EQ(NormalizaTexto(cp("d'água"), true), "D AGUA");
  TipoImpressao = 0;
  // Only some accented letters are folded for names; the rest stay.
  EXPECT_EQ(NormalizaTexto(cp("ÀÉÍÓÚ äèñ"), false), cp("AEIOU äèñ"));

  std::string p = cp("müller ñ 12-x ý ÿ ¿");
  // Works in place and, unlike the function above, folds every accented letter given here; the
  // inverted question mark becomes a blank.
  NormalizaTextoPChar(p);
  EXPECT_EQ(p, "MULLER N 12-X Y Y  ");
}

TEST(Formatacao, JoinsErrorsAndWarnings) {
  TErros erros;
  erros.Adiciona(TErro::Create(133, "1"));
  erros.Adiciona(TErro::CreateDialogo(133, "2", TipoDialogo::Aviso, Botao::Ok));
  erros.Adiciona(TErro::Create(133, "3"));
  bool temErro = false, temAviso = false;
  std::string texto;
  // Warnings are skipped and do not raise the flag; only the two errors are joined.
  JuntaErros(erros, temErro, texto);
  EXPECT_TRUE(temErro);
  EXPECT_EQ(texto, cp("Valor inválido 1; Valor inválido 3"));
  std::string avisos, errosTexto;
  temErro = false;
  JuntaErrosAvisos(erros, temErro, temAviso, avisos, errosTexto);
  EXPECT_EQ(avisos, cp("AVISO: Valor inválido 2"));
  EXPECT_EQ(errosTexto, cp("Valor inválido 1; Valor inválido 3"));

  TErros soAvisos;
  soAvisos.Adiciona(TErro::CreateDialogo(133, "2", TipoDialogo::Aviso, Botao::Ok));
  temErro = false;
  texto.clear();
  JuntaErros(soAvisos, temErro, texto);
  EXPECT_FALSE(temErro);
  EXPECT_EQ(texto, "");
}

TEST(Formatacao, ImportErrorLines) {
  EXPECT_EQ(TextoErroLinha(12, 133, "X"), cp("Linha: 12 - Valor inválido X."));
  // The closing full stop is added whatever the message ends with, even after a question mark.
  EXPECT_EQ(TextoErroLinha(3, 42, ""), "Linha: 3 - Deseja sair do programa?.");

  testsupport::TempDir dir;
  testsupport::writeFile(dir / "in.txt", "L1\r\nL2\nL3\r\n");
  ArquivoTexto in, msgs, linhas;
  ASSERT_TRUE(in.Abre(dir / "in.txt"));
  ASSERT_TRUE(msgs.Cria(dir / "Erros.txt"));
  ASSERT_TRUE(linhas.Cria(dir / "LinhaErro.txt"));
  std::string linha, texto;
  ASSERT_TRUE(in.LeLinha(linha));
  int numero = 1, erros = 0, rejeitadas = 0;
  // Logs the message, copies the rejected line and then reads the next one, which is why the line
  // and its number have moved on.
  RegistraErroLinhaArquivo(true, 133, "a", in, msgs, linhas, texto, linha, numero, erros, rejeitadas);
  EXPECT_EQ(linha, "L2");
  EXPECT_EQ(numero, 2);
  // This variant logs without reading on, so the number stays at 2, and it takes no count of
  // rejected lines.
  RegistraErroLinhaLog(true, 133, "b", msgs, linhas, texto, linha, numero, erros);
  EXPECT_EQ(numero, 2);
  EXPECT_EQ(erros, 2);
  EXPECT_EQ(rejeitadas, 1);

  bool erroNaLinha = false;
  std::string textoLinha;
  std::vector<std::string> textos;
  std::vector<bool> marcadas;
  // The first argument is the slot in the list of texts, which grows to reach it. Both calls use
  // slot 2, so their messages are joined there, while the line number moves from 2 to 3 in
  // between.
  RegistraErroLinhaMarcada(2, 133, "c", in, erroNaLinha, textoLinha, textos, numero, linha, marcadas);
  RegistraErroLinha(2, 133, "d", in, erroNaLinha, textoLinha, textos, numero, linha);
  ASSERT_EQ(textos.size(), 3u);
  EXPECT_EQ(textos[2], cp("Linha: 2 - Valor inválido c.; Linha: 3 - Valor inválido d."));
  EXPECT_TRUE(marcadas[2]);
  // The files are closed before being read back, so that everything written has reached the disk.
  msgs.Fecha();
  linhas.Fecha();
  EXPECT_EQ(testsupport::readFile(dir / "Erros.txt"),
            cp("Linha: 1 - Valor inválido a.\r\nLinha: 2 - Valor inválido b.\r\n"));
  EXPECT_EQ(testsupport::readFile(dir / "LinhaErro.txt"), "L1\r\nL2\r\n");
}
