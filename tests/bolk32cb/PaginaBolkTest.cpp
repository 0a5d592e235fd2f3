// Whole slips printed to PDF through the exports and read back: the bar
// codes by an independent decoder, the texts by poppler.
#include "ArgumentosBolk.h"
#include "FerramentasPdf.h"
#include "bolk32cb/CodigoBarrasBolk.h"
#include "platform/windows/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace bolktest;

// Prints slips through the exports into a temporary folder, then reads each PDF back in three
// ways: decoded bar codes per copy, the running text, and single words with their positions. A
// page holds two copies of the slip, so most texts are expected twice, and those that belong to
// one copy once. Files are found by job name, so printing the same kind of slip again within a
// test would reuse the same name.
class PaginaBolk : public ::testing::Test {
protected:
  QString pasta() const { return QString::fromStdString(dir_.path().string()); }
  testsupport::TempDir dir_;
  // Takes its folder from dir_ through pasta(), so it must be declared after it.
  SaidaPdf saida_{pasta()};
  platform::ScriptedDialogs dialogos_;
};

// texto() turns every run of blanks into one blank, so the expected digit line gets the same
// treatment; otherwise wider gaps between its groups would keep it from matching.
QString linhaDe(const std::string& codigo) { return semEspacosRepetidos(QString::fromStdString(bolk::linhaDigitavel(codigo))); }

TEST_F(PaginaBolk, BothSlipsCarryTwoDecodableBarCodesAndTheirDigitLines) {
  struct Caso {
    const char* job;
    std::function<int()> imprime;
    std::string codigo;
  } casos[] = {
      {"BOLK preto", [] { return Preto().imprime(); },
       codigoCompleto("00000015000" "0064" "0120" "0" "123456789090" "2170" "9365")},
      {"BOLK SIMPLES", [] { return Verde().imprime(); },
       codigoCompleto("00000015000" "0154" "0110" "12345678" "012345678" "0547")},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.job);
    // Stops the test if printing failed, since there would be no PDF to read back.
    ASSERT_EQ(c.imprime(), 1);
    const QString pdf = saida_.arquivo(c.job);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << saida_.arquivos().join(", ").toStdString();
    const QString esperado = QString::fromStdString(c.codigo);
    // One entry per copy is joined with " / ", so the comparison demands exactly one symbol on
    // each. A second symbol on a copy would appear after " | " and fail.
    EXPECT_EQ(simbolosPorCopia(pdf).join(" / ").toStdString(), (esperado + " / " + esperado).toStdString());
    EXPECT_EQ(texto(pdf).count(linhaDe(c.codigo)), 2) << texto(pdf).toStdString();
  }
  EXPECT_TRUE(dialogos_.shown().empty());
}

// One departure is enough to lose the bar code: a fine of 0,01 on the ordinary slip, or an
// establishment number of 0002 instead of 0001 in the CNPJ of the simplified one.
TEST_F(PaginaBolk, WithoutBarCodeTheSecondCopyCarriesTheNotice) {
  Preto preto;
  preto[P::Multa] = "0,01";
  ASSERT_EQ(preto.imprime(), 1);
  Verde verde;
  verde[V::Cnpj] = "12.345.678/0002-76";
  ASSERT_EQ(verde.imprime(), 1);

  struct Caso {
    const char* job;
    const char* aviso[2];
    double topos[2];  // tops of the two lines on the page, below copy 2's cut line (2280)
  } casos[] = {
      {"BOLK preto",
       {"BOLK impresso sem código de barras por conter número de referência ou acréscimo de multa e/ou juros",
        "ou ano do período de apuração e/ou do vencimento anterior a 2001."},
       {1280 + 1173, 1280 + 1208}},
      {"BOLK SIMPLES",
       {"BOLK impresso sem código de barras por conter referência e/ou multa/juros e/ou ter período de apuração",
        "e/ou vencimento anterior a 2001 e/ou ser BOLK SIMPLES com estabelecimento matriz diferente de 0001."},
       {1280 + 1178, 1280 + 1213}},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.job);
    const QString pdf = saida_.arquivo(c.job);
    // Two empty entries joined by the separator: neither copy has a symbol.
    EXPECT_EQ(simbolosPorCopia(pdf).join(" / ").toStdString(), " / ");
    const QString t = texto(pdf);
    for (const char* linha : c.aviso) EXPECT_EQ(t.count(QString::fromUtf8(linha)), 1) << linha << "\n" << t.toStdString();
    // The digit line must go with the bar code. The pattern is two neighbouring groups of eleven
    // digits, each with a hyphen and one more digit.
    EXPECT_FALSE(t.contains(QRegularExpression("\\d{11}-\\d \\d{11}-\\d")));

    // The first line is centred between the frame's sides (its trailing
    // blank counts), the second starts under it.
    double esquerda[2] = {1e9, 1e9}, direita[2] = {0, 0};
    // Collects the outer edges of each notice line from the words whose top lies within 3 units of
    // it. The two lines are 35 units apart, so no word counts for both. If none is found, direita
    // keeps its 0 and the assertions below stop the test.
    for (const Palavra& w : palavras(pdf))
      for (int i = 0; i < 2; ++i)
        if (std::abs(w.topo - c.topos[i]) < 3) {
          esquerda[i] = std::min(esquerda[i], w.esquerda);
          direita[i] = std::max(direita[i], w.direita);
        }
    ASSERT_GT(direita[0], 0) << "no first notice line at " << c.topos[0];
    ASSERT_GT(direita[1], 0) << "no second notice line at " << c.topos[1];
    EXPECT_NEAR(esquerda[1], esquerda[0], 2);
    // The frame's sides are at 110 and 1940; the free space left and right of the line may differ
    // by less than about 1.5 mm.
    EXPECT_NEAR(esquerda[0] - 110, 1940 - direita[0], 15);
  }
}

// Fills the text fields beyond their room with a different letter after each limit, so the page
// shows where each was cut. Of the 120 characters of the observation two lines of 50 remain and
// the c's vanish; the second copy's text keeps 80 of 100 and the program's text 54 of 57.
TEST_F(PaginaBolk, FieldsAndTextsOfBothCopies) {
  Preto p;
  p[P::Nome] = std::string("ABCDEFGHIJ") + "ABCDEFGHIJ" + "ABCDEFGHIJ" + "ABCDEFGHIJ" + "K";  // 41, no blank
  p[P::Telefone] = "(61) 3412-0000";
  p[P::Observacao] = std::string(50, 'a') + std::string(50, 'b') + std::string(20, 'c');
  p[P::TextoSegundaVia] = std::string(80, 'x') + std::string(20, 'y');
  p[P::Domicilio] = testsupport::cp("Goiânia - GO");
  p[P::TextoPrograma] = std::string(54, 'p') + "QQQ";
  ASSERT_EQ(p.imprime(), 1);
  const QString t = texto(saida_.arquivo("BOLK preto"));

  const struct {
    QString texto;
    int vezes;
  } esperados[] = {
      {"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ K (61) 3412-0000", 2},
      {"PERÍODO DE APURAÇÃO 31/12/2009", 0},  // captions and values are apart
      {QString(50, 'a') + " " + QString(50, 'b'), 2},
      {"ccc", 0},
      {QString(80, 'x'), 1},
      {"y", 0},
      {QString(54, 'p') + " - DLL versão 1.3", 2},
      {"QQQ", 0},
      {"BOLK válido para pagamento até 30/04/2010", 2},
      {"Domicílio tributário do contribuinte: Goiânia - GO", 2},
      {"NÃO RECEBER COM RASURAS", 2},
      {"1ª Via", 1},
      {"2ª Via", 1},
      {"Aprovado pela IN/OZT nº 736/2007", 2},
      {"cortar nesta linha", 2},
      {"SECRETARIA DA TOLVANE DO BRASIL", 2},
      {"BOLK emitido em duas vias. Recorte nas linhas pontilhadas e efetue o pagamento na rede bancária autorizada.", 1},
      {"AUTENTICAÇÃO BANCÁRIA (Somente nas 1ª e 2ª vias)", 2},
      {"ENCARGOS DL - 1.025/69", 2},
      {"123.456.789-09", 2},
      {"150,00", 4},
  };
  // QString::count() also counts overlapping matches, so a count of 1 for 80 x's fixes the length:
  // 81 in a row would give 2.
  for (const auto& e : esperados) EXPECT_EQ(t.count(e.texto), e.vezes) << e.texto.toStdString() << "\n" << t.toStdString();
}

TEST_F(PaginaBolk, LinesThatDependOnTheData) {
  Preto tipo2;
  tipo2[P::Tipo] = "2";
  // An empty domicile must drop the whole line, caption included.
  tipo2[P::Domicilio] = "";
  // Exactly 40 characters, the most that stay on the first line, so the telephone has to follow
  // the name directly in the text.
  tipo2[P::Nome] = std::string(40, 'N');
  tipo2[P::Telefone] = "TEL";
  ASSERT_EQ(tipo2.imprime(), 1);
  const QString t = texto(saida_.arquivo("BOLK preto"));
  EXPECT_FALSE(t.contains("BOLK válido para pagamento"));  // kind 2, though the date is filled
  EXPECT_FALSE(t.contains("Domicílio tributário"));
  EXPECT_EQ(t.count(QString(40, 'N') + " TEL"), 2);

  Verde v;
  ASSERT_EQ(v.imprime(), 1);
  const QString tv = texto(saida_.arquivo("BOLK SIMPLES"));
  EXPECT_EQ(tv.count("BOLK válido para pagamento até 20/04/2010"), 2);
  EXPECT_EQ(tv.count("BOLK - SIMPLES"), 2);
  EXPECT_EQ(tv.count("NOME DA EMPRESA/TELEFONE"), 2);
  EXPECT_EQ(tv.count("BRUTA ACUMULADA"), 2);
  EXPECT_EQ(tv.count("Domicílio tributário do contribuinte: Brasília - DF"), 2);
  EXPECT_EQ(tv.count("BOLK emitido em duas vias. Recorte nas linhas pontilhadas"), 1);
}

TEST_F(PaginaBolk, TextsSitWhereTheLayoutPutsThem) {
  ASSERT_EQ(Preto().imprime(), 1);
  ASSERT_EQ(Verde().imprime(), 1);
  // Word, its left edge (or right edge when alinhaDireita) and the top of its
  // cell on copy 1, in units of 0.1 mm from the page's corner; copy 2 lies
  // 1150 units lower.
  struct Posicao {
    const char* palavra;
    // An x of 0 leaves the horizontal position unchecked, as for "válido", which stands inside a
    // sentence.
    double x, topo;
    bool alinhaDireita = false;
  };
  const struct {
    const char* job;
    std::vector<Posicao> posicoes;
  } casos[] = {
      {"BOLK preto",
       {{"Aprovado", 114, 104}, {"MINISTÉRIO", 325, 155}, {"SECRETARIA", 325, 215}, {"01", 120, 420},
        {"NOME", 175, 424}, {"EMPRESA", 147, 461}, {"Os", 137, 555}, {"válido", 0, 640}, {"NÃO", 137, 770},
        {"Vesk", 137, 830}, {"02", 1035, 136}, {"PERÍODO", 1090, 141}, {"10", 1035, 808},
        {"85620000001-1", 115, 896}, {"11", 1220, 891}, {"Via", 1935, 104, true}}},
      {"BOLK SIMPLES",
       {{"MINISTÉRIO", 355, 155}, {"SECRETARIA", 355, 235}, {"01", 120, 504}, {"NOME", 175, 508},
        {"MICROEMPRESA", 147, 545}, {"Recolhimento", 137, 639}, {"válido", 0, 703}, {"NÃO", 137, 809},
        {"Vesk", 137, 854}, {"BRUTA", 1090, 426}, {"Via", 1935, 104, true}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.job);
    const auto lista = palavras(saida_.arquivo(c.job));
    for (const auto& e : c.posicoes) {
      // Each position is looked for on both copies: "Aprovado" at a top of 104 and again at 1254.
      for (double deslocamento : {0.0, 1150.0}) {
        // The same word may stand in several places, so it is enough that one occurrence lies
        // within 3 units, 0.3 mm, of the expected spot.
        const bool achou = std::any_of(lista.begin(), lista.end(), [&](const Palavra& w) {
          const double x = e.alinhaDireita ? w.direita : w.esquerda;
          return w.texto == QString::fromUtf8(e.palavra) && (e.x == 0 || std::abs(x - e.x) < 3) &&
                 std::abs(w.topo - (e.topo + deslocamento)) < 3;
        });
        EXPECT_TRUE(achou) << e.palavra << " at " << e.x << ", " << e.topo + deslocamento;
      }
    }
  }
}

} // namespace
