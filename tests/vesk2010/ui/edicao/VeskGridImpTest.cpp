// The read-only preview grids of the import and analysis wizards: titles,
// alignments and widths, cells kept by the grid, Limpa, the income-statement
// rows that make the grid grow, no editing, columns resized by the user.
#include "platform/text/Cp1252.h"
#include "vesk2010/ui/edicao/VeskGridImpCompr.h"
#include "vesk2010/ui/edicao/VeskGridImpDecl.h"
#include "support/TestSupport.h"
#include "vesk2010/ui/support/JanelaTeste.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// An income-statement line: the CPF, then fields 5 to 13 at their columns.
std::string LinhaComprovante(const std::string& cpf, long long pensao, const std::string& descricao,
                             const std::string& informacoes) {
  std::string l = cpf;
  l.resize(56, ' ');
  auto valor = [](long long v) {
    std::string s = std::to_string(v);
    return std::string(15 - s.size(), '0') + s;
  };
  for (long long v : {pensao, 0LL, 0LL, 0LL, 0LL, 250075LL}) l += valor(v);  // fields 5 to 10
  std::string d = descricao;
  d.resize(60, ' ');
  l += d;             // field 11
  l += valor(1234);   // field 12
  l += informacoes;   // field 13
  l.resize(421, ' ');
  return l;
}

} // namespace

TEST(VeskGridImpDecl, TitlesAlignmentsWidthsAndANewGridIsEmpty) {
  TVeskGridImpDecl g;
  EXPECT_EQ(g.ColCount(), 48);
  EXPECT_EQ(g.RowCount(), 20);
  EXPECT_EQ(g.FixedCols(), 0);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.Col(), 0);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_TRUE(g.ReadOnly());
  struct {
    int col;
    const char* titulo;
    int alinhamento;
  } colunas[] = {{0, "Ordem", TVeskCustomGrid::Centro},
                 {1, "Tipo", TVeskCustomGrid::Centro},
                 {2, "CPF/CNPJ", TVeskCustomGrid::Esquerda},
                 {3, "Cód.", TVeskCustomGrid::Centro},
                 {4, "T.Ben.", TVeskCustomGrid::Centro},
                 {5, "CPF/CNPJ", TVeskCustomGrid::Esquerda},
                 {6, "Nome/Nome Empresarial", TVeskCustomGrid::Esquerda},
                 {7, "Pos. 103 a 117", TVeskCustomGrid::Direita},
                 {8, "118 a 132", TVeskCustomGrid::Direita},
                 {9, "133 a 147", TVeskCustomGrid::Direita},
                 {45, "673 a 687", TVeskCustomGrid::Direita},
                 {46, "688", TVeskCustomGrid::Direita},
                 {47, "689", TVeskCustomGrid::Direita}};
  for (const auto& c : colunas) {
    EXPECT_EQ(g.Titulo(c.col), u(c.titulo)) << c.col;
    EXPECT_EQ(g.ObtemTextoCelula(c.col, 0), u(c.titulo)) << c.col;
    EXPECT_EQ(g.Alinhamento(c.col), c.alinhamento) << c.col;
  }
  const int larguras[] = {50, 25, 86, 32, 37, 86, 180};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(g.ColWidth(c), larguras[c]) << c;
  for (int c = 0; c < 48; ++c)
    for (int r = 1; r < 20; ++r) ASSERT_TRUE(g.ObtemTextoCelula(c, r).isEmpty());
  // A form may show fewer columns: the widths are then its own.
  g.DefineColCount(46);
  g.DefineColWidth(0, 70);
  g.AjustaColunas();
  EXPECT_EQ(g.ColWidth(0), 70);
}

TEST(VeskGridImpDecl, CellsAreKeptUntilLimpaAndNothingIsWrittenPastRow20) {
  TVeskGridImpDecl g;
  g.AtribuiTextoCelula(6, 1, u("JOSÉ DA SILVA"));
  g.AtribuiTextoCelula(47, 20, QStringLiteral("1"));
  g.AtribuiTextoCelula(3, 0, QStringLiteral("X"));   // the title row is never stored
  g.AtribuiTextoCelula(3, 21, QStringLiteral("X"));  // past the table
  g.AtribuiTextoCelula(48, 1, QStringLiteral("X"));
  EXPECT_EQ(g.ObtemTextoCelula(6, 1), u("JOSÉ DA SILVA"));
  EXPECT_EQ(g.ObtemTextoCelula(47, 20), QStringLiteral("1"));
  EXPECT_EQ(g.ObtemTextoCelula(3, 0), u("Cód."));
  EXPECT_TRUE(g.ObtemTextoCelula(3, 21).isEmpty());
  g.Limpa();
  EXPECT_TRUE(g.ObtemTextoCelula(6, 1).isEmpty());
  EXPECT_TRUE(g.ObtemTextoCelula(47, 20).isEmpty());
  EXPECT_EQ(g.ObtemTextoCelula(6, 0), u("Nome/Nome Empresarial"));
}

TEST(VeskGridImpCompr, RowsOfAStatementFileMakeTheGridGrowUpTo21Rows) {
  TVeskGridImpCompr g;
  EXPECT_EQ(g.ColCount(), 13);
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Titulo(3), u("Pensão Alim."));
  EXPECT_EQ(g.Titulo(12), u("Informações Complementares"));
  for (int c : {0, 10, 12}) EXPECT_EQ(g.Alinhamento(c), TVeskCustomGrid::Esquerda) << c;
  for (int c : {1, 4, 9, 11}) EXPECT_EQ(g.Alinhamento(c), TVeskCustomGrid::Direita) << c;

  const std::string linha =
      LinhaComprovante("11144477735", 12345678901LL, cp("AJUDA DE CUSTO"), cp("INFORMAÇÃO DO BENEFICIÁRIO"));
  for (int r = 1; r <= 3; ++r) g.AdicionaLinha(r, linha);
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.ObtemTextoCelula(0, 2), QStringLiteral("11144477735"));
  for (int c : {1, 2, 3}) EXPECT_TRUE(g.ObtemTextoCelula(c, 2).isEmpty()) << c;  // fields 2 to 4
  EXPECT_EQ(g.ObtemTextoCelula(4, 2), QStringLiteral("123456789,01"));  // the 15-digit field
  EXPECT_EQ(g.ObtemTextoCelula(9, 2), QStringLiteral("2500,75"));
  EXPECT_EQ(g.ObtemTextoCelula(10, 2).trimmed(), QStringLiteral("AJUDA DE CUSTO"));
  EXPECT_EQ(g.ObtemTextoCelula(11, 2), QStringLiteral("12,34"));
  EXPECT_EQ(g.ObtemTextoCelula(12, 2), u("INFORMAÇÃO DO BENEFICIÁRIO"));

  g.AdicionaLinha(20, linha);
  EXPECT_EQ(g.RowCount(), 21);
  g.AdicionaLinha(21, linha);  // no row past 20
  g.AdicionaLinha(0, linha);   // the title row stays
  EXPECT_EQ(g.RowCount(), 21);
  EXPECT_EQ(g.ObtemTextoCelula(0, 0), QStringLiteral("Beneficiario"));
  // A shorter line empties what the earlier one left in the row.
  g.AdicionaLinha(2, "22233344405");
  EXPECT_EQ(g.ObtemTextoCelula(0, 2), QStringLiteral("22233344405"));
  EXPECT_TRUE(g.ObtemTextoCelula(12, 2).isEmpty());
}

TEST(VeskGridImp, NoCellCanBeEditedAndColumnsAreResizedByTheirTitles) {
  JanelaTeste janela;
  auto* layout = new QVBoxLayout(&janela);
  auto* g = new TVeskGridImpDecl(&janela);
  layout->addWidget(g);
  janela.resize(700, 400);
  janela.Mostra();
  g->setFocus();
  Processa();
  Tecla(g, Qt::Key_F2);
  Tecla(g, Qt::Key_5);
  EXPECT_EQ(g->Editor(), nullptr);
  EXPECT_TRUE(g->ObtemTextoCelula(0, 1).isEmpty());
  Tecla(g, Qt::Key_Right);
  EXPECT_EQ(g->Col(), 1);  // the cursor still moves

  // Drag the right edge of the first title 30 pixels to the right.
  QWidget* v = g->viewport();
  const QPoint borda(g->ColWidth(0) - 1, g->RowHeight(0) / 2);
  QTest::mousePress(v, Qt::LeftButton, {}, borda);
  QTest::mouseMove(v, borda + QPoint(30, 0));
  QTest::mouseRelease(v, Qt::LeftButton, {}, borda + QPoint(30, 0));
  EXPECT_EQ(g->ColWidth(0), 80);
  EXPECT_EQ(g->Col(), 1);  // sizing a column moves no cursor
  // Away from an edge a title click does nothing to the widths.
  Clica(v, QPoint(g->ColWidth(0) + 10, g->RowHeight(0) / 2));
  EXPECT_EQ(g->ColWidth(1), 25);
}
