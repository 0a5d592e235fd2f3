// The column and row layout of the value grids for a table of sizes.
#include "vesk2010/ui/edicao/VeskGridComprPJ.h"
#include "vesk2010/ui/edicao/VeskGridMeses.h"
#include "vesk2010/ui/edicao/VeskGridMesesDeducoes.h"
#include "vesk2010/ui/edicao/VeskGridRendParcial.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace vesk;

namespace {

// Pins the pixel geometry of the value grids with no window shown. Mede puts a month grid through
// one fixed sequence and returns five sizes as Medidas: the title row, an ordinary row, row 13
// (the totals), and the first two value columns. The first two tests compare layouts with literal
// sizes, so a change in how leftover pixels are shared out breaks them. The last test has no
// literal widths and measures each caption with the font metrics of the machine it runs on.
struct Medidas {
  int linha0, linha, linha13, coluna1, coluna2;
};

// Column 0 is set first because the value columns share what it leaves. AjustaLayout is called by
// hand, since Qt holds back the resize event of a widget that is not shown. The returned values
// must follow the field order of Medidas: all are int, so a swap would still compile.
Medidas Mede(TVeskGridMensal& g, int largura, int altura) {
  g.DefineColWidth(0, 64);
  g.resize(largura, altura);
  g.AjustaLayout();
  return {g.RowHeight(0), g.RowHeight(1), g.RowHeight(13), g.ColWidth(1), g.ColWidth(2)};
}

TEST(VeskGridLayout, MonthGridsForATableOfSizes) {
  struct Caso {
    const char* nome;
    std::unique_ptr<TVeskGridMensal> grade;
    int largura, altura;
    Medidas esperado;
  };
  // Grids that need setters are built before the table and moved into it, so these pointers are
  // null from then on.
  auto multi = std::make_unique<TVeskGridRendimentosDeducoes>();
  multi->DefineMultiLinha(true);
  auto semDecimo = std::make_unique<TVeskGridSubJudiceDeducoes>();
  semDecimo->DefineDecimoTerceiro(false);
  auto seis = std::make_unique<TVeskGridRendimentosDeducoes>();
  seis->DefineMultiLinha(true);
  seis->DefineDeducao(false);
  seis->DefineDeducaoPA(false);
  auto compensacaoMulti = std::make_unique<TVeskGridCompensacao>();
  compensacaoMulti->DefineMultiLinha(true);  // only the deduction grids make room for it
  // Leftover pixels of the division go to the first value column. At 590 wide, 587 less 65 for
  // column 0 and its line leaves 522; seven columns get 74 each with 4 over, hence 77 and 73
  // without their lines.
  Caso casos[] = {
      {"ordinary", std::make_unique<TVeskGridRendimentosDeducoes>(), 590, 269, {21, 16, 22, 77, 73}},
      {"two-line captions", std::move(multi), 590, 269, {35, 15, 21, 77, 73}},
      {"compensation", std::make_unique<TVeskGridCompensacao>(), 590, 269, {21, 16, 22, 131, 129}},
      {"compensation, two-line", std::move(compensacaoMulti), 590, 269, {21, 16, 22, 131, 129}},
      {"suspended, no thirteenth", std::move(semDecimo), 700, 300, {21, 20, 22, 78, 78}},
      {"six columns", std::move(seis), 500, 250, {32, 14, 18, 87, 85}},
  };
  // By reference, because a Caso owns its grid through a unique_ptr and cannot be copied.
  for (Caso& c : casos) {
    const Medidas m = Mede(*c.grade, c.largura, c.altura);
    EXPECT_EQ(m.linha0, c.esperado.linha0) << c.nome;
    EXPECT_EQ(m.linha, c.esperado.linha) << c.nome;
    EXPECT_EQ(m.linha13, c.esperado.linha13) << c.nome;
    EXPECT_EQ(m.coluna1, c.esperado.coluna1) << c.nome;
    EXPECT_EQ(m.coluna2, c.esperado.coluna2) << c.nome;
    // Rows and lines fill the height but three pixels, columns the width.
    int altura = 0, largura = 0;
    // The +1 is the grid line after each row. The ordinary case gives 22 + 13 * 17 + 23 = 266,
    // which is 269 - 3.
    for (int r = 0; r < c.grade->RowCount(); ++r) altura += c.grade->RowHeight(r) + 1;
    for (int col = 0; col < c.grade->ColCount(); ++col) largura += c.grade->ColWidth(col) + 1;
    EXPECT_EQ(altura, c.altura - 3) << c.nome;
    EXPECT_EQ(largura, c.largura - 3) << c.nome;
  }
}

TEST(VeskGridLayout, ProofGridsForATableOfSizes) {
  TVeskGridComprPJ pj;
  for (auto [largura, natureza] : {std::pair{590, 324}, {700, 434}, {500, 320}}) {
    pj.resize(largura, 269);
    pj.AjustaLayout();
    // Column 2 takes what the four fixed columns leave: 587 - 263 = 324 at 590. At 500 only 234
    // would remain, so it stops at 320 and the columns overrun the grid.
    EXPECT_EQ(pj.ColWidth(2), natureza) << largura;
    EXPECT_EQ(pj.ColWidth(0), 34);
    EXPECT_EQ(pj.ColWidth(1), 44);
    EXPECT_EQ(pj.ColWidth(3), 100);
    EXPECT_EQ(pj.ColWidth(4), 80);
  }
  // Rows past the client height: room for the vertical scroll bar.
  pj.DefineRowCount(40);
  // Back to 700, as the loop ended at 500; the result is 434 less 17 for the scroll bar.
  pj.resize(700, 269);
  pj.AjustaLayout();
  EXPECT_EQ(pj.ColWidth(2), 417);

  TVeskGridRendParcial parcial;
  EXPECT_EQ(parcial.RowHeight(2), 19);
  // At 301, 298 - 51 = 247 gives four columns 61 each with 3 over: 63 for the first, 60 for the
  // others.
  for (auto [largura, primeira, outras] : {std::tuple{590, 133, 133}, {600, 137, 135}, {301, 63, 60}}) {
    parcial.resize(largura, 269);
    parcial.AjustaLayout();
    EXPECT_EQ(parcial.ColWidth(0), 50) << largura;
    EXPECT_EQ(parcial.ColWidth(1), primeira) << largura;
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(parcial.ColWidth(c), outras) << largura;
  }
}

// Every caption of the 590-pixel month grids shows whole in the machine's
// font: in the captions' font when it fits, else narrower or smaller and
// wrapped, within its cell, and never below six points.
TEST(VeskGridLayout, EveryCaptionFitsItsCell) {
  std::vector<std::pair<const char*, std::unique_ptr<TVeskGridMensal>>> grades;
  // The flags go in the order Deducao, PO, PP, DP, PA.
  auto deducoes = [&](const char* nome, bool suspensa, bool multi, std::array<bool, 5> flags) {
    std::unique_ptr<TVeskGridMesesDeducoes> g;
    if (suspensa) g = std::make_unique<TVeskGridSubJudiceDeducoes>();
    else g = std::make_unique<TVeskGridRendimentosDeducoes>();
    g->DefineDeducao(flags[0]);
    g->DefineDeducaoPO(flags[1]);
    g->DefineDeducaoPP(flags[2]);
    g->DefineDeducaoDP(flags[3]);
    g->DefineDeducaoPA(flags[4]);
    g->DefineMultiLinha(multi);
    grades.emplace_back(nome, std::move(g));
  };
  deducoes("every column, one line", false, false, {true, true, true, true, true});
  deducoes("every column, two lines", false, true, {true, true, true, true, true});
  deducoes("rules from 2007", false, true, {false, true, true, true, true});
  deducoes("rules before 2007", false, false, {true, false, false, false, false});
  deducoes("suspended, one line", true, false, {true, true, true, true, true});
  deducoes("suspended, two lines", true, true, {false, true, true, true, true});
  deducoes("suspended, before 2007", true, false, {true, false, false, false, false});
  grades.emplace_back("compensation", std::make_unique<TVeskGridCompensacao>());
  for (auto& [nome, g] : grades) {
    g->resize(590, 269);
    g->AjustaLayout();
    for (int c = 0; c < g->ColCount(); ++c) {
      const QString titulo = g->ObtemTextoCelula(c, 0);
      SCOPED_TRACE(std::string(nome) + ": " + titulo.toStdString());
      const QRect r(0, 0, g->ColWidth(c), g->RowHeight(0));
      QFont fonte = g->font();
      fonte.setBold(true);
      fonte.setPointSize(9);
      QStringList linhas = g->AjustaTitulo(fonte, titulo, r);
      // An empty list means the caption keeps its own form, where a carriage return parts the
      // lines of a two-line caption.
      if (linhas.isEmpty()) linhas = g->MultiLinha() ? titulo.split('\r') : QStringList{titulo};
      const QFontMetrics m(fonte);
      EXPECT_GE(fonte.pointSizeF(), 6);
      // A single line may be taller than the cell allows, but two or more must fit the height less
      // 2 pixels.
      EXPECT_LE(linhas.size() * m.height(), std::max<qsizetype>(r.height() - 2, m.height()));
      for (const QString& l : linhas) EXPECT_LE(m.horizontalAdvance(l.trimmed()), r.width() - 4) << l.toStdString();
    }
  }
}

} // namespace
