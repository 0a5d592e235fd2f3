#include "platform/text/Cp1252.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/model/valores/RendimentosTributaveis.h"
#include "vesk2010/ui/edicao/VeskCustomGrid.h"
#include "vesk2010/ui/edicao/VeskEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

using namespace vesk;
using namespace testsupport;

namespace {

// The message an amount's strict setter gives for a text.
QString Recusa(const char* texto) {
  try {
    TMonetario().AtribuiTexto(texto);
  } catch (const TErro& e) {
    return platform::cp1252ToQString(e.Texto());
  }
  return {};
}

// Three months of an item's income and tax: a caption row, a month column
// and a totals row that the cursor never reaches.
class GradeMeses : public TVeskCustomGrid {
public:
  explicit GradeMeses(QWidget* pai = nullptr) : TVeskCustomGrid(pai) {
    DefineMonetario(true);
    DefineColCount(3);
    DefineRowCount(5);
    DefineEditLimit(13);
    SelecionaCelula(1, 1);
  }
  static constexpr int kTotais = 4;
  TMonetario& Valor(int col, int row) {
    return col == 1 ? rendimentos.Rendimento(row) : rendimentos.ImpostoRetido(row);
  }
  bool CelulaEditavel(int col, int row) const override {
    return row != kTotais && TVeskCustomGrid::CelulaEditavel(col, row);
  }
  // The months: the totals row lies outside.
  void ObtemAreaNavegacao(int& esquerda, int& topo, int& direita, int& base) const override {
    TVeskCustomGrid::ObtemAreaNavegacao(esquerda, topo, direita, base);
    base = kTotais - 1;
  }
  QString ObtemTextoCelula(int col, int row) const override {
    static const char* titulos[] = {"Mês", "Rendimento", "Imposto"};
    static const char* meses[] = {"", "Janeiro", "Fevereiro", "Março", "Totais"};
    if (row == 0) return QString::fromUtf8(titulos[col]);
    if (col == 0) return QString::fromUtf8(meses[row]);
    if (row == kTotais) {
      std::int64_t soma = 0;
      for (int m = 1; m <= 3; ++m) soma += const_cast<GradeMeses*>(this)->Valor(col, m).Valor();
      return QString::fromStdString(TMonetario::FormataValor(soma, 2, true));
    }
    return QString::fromStdString(const_cast<GradeMeses*>(this)->Valor(col, row).ObtemTextoFormatado());
  }
  QString ObtemTextoEdicao(int col, int row) const override {
    if (!TVeskCustomGrid::CelulaEditavel(col, row) || row == kTotais) return ObtemTextoCelula(col, row);
    return QString::fromStdString(const_cast<GradeMeses*>(this)->Valor(col, row).ObtemTexto());
  }
  void AtribuiTextoCelula(int col, int row, const QString& texto) override {
    Valor(col, row).AtribuiTexto(texto.toStdString());
  }
  bool ValidaLinha(int row) override {
    linhasValidadas.push_back(row);
    return !recusaLinha;
  }
  void DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) override {
    if (estado.focada)
      DesenhaCelulaSelecionada(r, Direita, ObtemTextoCelula(col, row));
    else if (row == 0)
      DesenhaCelulaTitulo(r, Centro, ObtemTextoCelula(col, row));
    else if (row == kTotais)
      col == 0 ? DesenhaCelulaTotalTitulo(r, Centro, ObtemTextoCelula(col, row))
               : DesenhaCelulaTotal(r, Direita, ObtemTextoCelula(col, row));
    else if (col == 0)
      DesenhaCelulaFixa(r, Esquerda, ObtemTextoCelula(col, row));
    else
      DesenhaCelulaNormal(r, Direita, ObtemTextoCelula(col, row));
  }
  void AjustaLayout() override {
    ++ajustes;
    for (int c = 0; c < ColCount(); ++c) DefineColWidth(c, c == 0 ? 90 : larguraValores);
  }
  using TVeskCustomGrid::DefineMonetario;

  TRendimentosTributaveis rendimentos;
  std::vector<int> linhasValidadas;
  bool recusaLinha = false;
  int ajustes = 0;
  int larguraValores = 110;  // of the value columns
};

// An edit before and after the grid, so that the focus can leave it.
struct JanelaGrade : JanelaTeste {
  JanelaGrade() {
    auto* layout = new QVBoxLayout(this);
    antes->DefineTipoDeDado(TTipoDeDado::Numerico);
    antes->AssociaDado(&valorAntes);
    layout->addWidget(antes);
    layout->addWidget(grade);
    layout->addWidget(depois);
    resize(360, 260);
    Mostra();
    Foca(grade);
    grade->linhasValidadas.clear();
  }
  std::pair<int, int> Celula() const { return {grade->Col(), grade->Row()}; }
  QPoint Centro(int col, int row) const { return grade->visualRect(grade->model()->index(row, col)).center(); }
  TMonetario valorAntes;
  TVeskEdit* antes = new TVeskEdit;
  GradeMeses* grade = new GradeMeses;
  QLineEdit* depois = new QLineEdit;
};

} // namespace

TEST(VeskCustomGrid, NavigationSkipsCellsThatMayNotBeEdited) {
  struct Caso {
    int col, row, tecla;
    Qt::KeyboardModifiers mod;
    int paraCol, paraRow;
  } casos[] = {
      {1, 1, Qt::Key_Tab, Qt::NoModifier, 2, 1},     {2, 1, Qt::Key_Tab, Qt::NoModifier, 1, 2},
      {2, 1, Qt::Key_Return, Qt::NoModifier, 1, 2},  {2, 1, Qt::Key_Right, Qt::NoModifier, 1, 2},
      {1, 2, Qt::Key_Left, Qt::NoModifier, 2, 1},    {1, 2, Qt::Key_Backtab, Qt::ShiftModifier, 2, 1},
      {1, 1, Qt::Key_Down, Qt::NoModifier, 1, 2},    {1, 3, Qt::Key_Down, Qt::NoModifier, 2, 1},  // past the totals
      {2, 1, Qt::Key_Up, Qt::NoModifier, 1, 3},      {1, 1, Qt::Key_Up, Qt::NoModifier, 2, 3},    // wraps round
      {2, 3, Qt::Key_Return, Qt::NoModifier, 1, 1},  // Enter on the last cell wraps, without OnPressEnter
  };
  JanelaGrade j;
  for (const Caso& c : casos) {
    j.grade->SelecionaCelula(c.col, c.row);
    Tecla(j.grade, c.tecla, c.mod);
    EXPECT_EQ(j.Celula(), std::make_pair(c.paraCol, c.paraRow)) << c.col << "," << c.row << " key " << c.tecla;
    EXPECT_EQ(Focado(), j.grade);
  }
  // The rows left were checked on the way.
  EXPECT_FALSE(j.grade->linhasValidadas.empty());
}

TEST(VeskCustomGrid, OnlyEditableCellKeepsTheCursor) {
  class UmaCelula : public GradeMeses {
  public:
    bool CelulaEditavel(int col, int row) const override { return col == 2 && row == 2; }
  };
  JanelaTeste j;
  auto* grade = new UmaCelula;
  auto* layout = new QVBoxLayout(&j);
  layout->addWidget(grade);
  grade->SelecionaCelula(2, 2);
  j.Mostra();
  Foca(grade);
  for (int tecla : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}) {
    Tecla(grade, tecla);
    EXPECT_EQ(grade->Col(), 2);
    EXPECT_EQ(grade->Row(), 2);
  }
}

TEST(VeskCustomGrid, TabAtTheEdgesLeavesAndEnterRaisesTheEvent) {
  JanelaGrade j;
  j.grade->SelecionaCelula(2, 3);
  Tab();
  EXPECT_EQ(Focado(), j.depois);
  // Leaving put the cursor back on the first cell and checked the row once.
  EXPECT_EQ(j.Celula(), std::make_pair(1, 1));
  EXPECT_EQ(j.grade->linhasValidadas, std::vector<int>{3});

  Foca(j.grade);
  Tab(true);
  EXPECT_EQ(Focado(), j.antes);

  // Text typed in the last cell is stored when Tab leaves the grid.
  Foca(j.grade);
  j.grade->SelecionaCelula(2, 3);
  Digita(j.grade, "9");
  Tab();
  EXPECT_EQ(Focado(), j.depois);
  EXPECT_EQ(j.grade->rendimentos.ImpostoRetido(3).Valor(), 90000);
  // So is text typed before a click elsewhere.
  Foca(j.grade);
  Digita(j.grade, "3");
  Clica(j.depois);
  EXPECT_EQ(j.grade->rendimentos.Rendimento(1).Valor(), 30000);

  Foca(j.grade);
  j.grade->SelecionaCelula(2, 3);
  int enter = 0;
  j.grade->OnPressEnter = [&](QObject*) { ++enter; };
  Tecla(j.grade, Qt::Key_Return);
  EXPECT_EQ(enter, 1);
  EXPECT_EQ(j.Celula(), std::make_pair(1, 1));
  EXPECT_EQ(Focado(), j.grade);
}

TEST(VeskCustomGrid, TypedValuesAreFilteredAndStoredOnTheMove) {
  JanelaGrade j;
  // A character opens the editor on the current cell, with the filter.
  Digita(j.grade, "12a.3");
  ASSERT_NE(j.grade->Editor(), nullptr);
  EXPECT_EQ(j.grade->Editor()->text(), "12,3");
  EXPECT_EQ(j.grade->Editor()->alignment() & Qt::AlignRight, Qt::AlignRight);
  // The second decimal moves the cursor on, storing the value.
  Digita(j.grade, "4");
  EXPECT_EQ(j.grade->rendimentos.Rendimento(1).Valor(), 123400);
  EXPECT_EQ(j.Celula(), std::make_pair(2, 1));
  EXPECT_EQ(j.grade->ObtemTextoCelula(1, GradeMeses::kTotais), "12,34");

  // Enter stores too; Esc throws the typed text away.
  Digita(j.grade, "5");
  Tecla(Focado(), Qt::Key_Return);
  EXPECT_EQ(j.grade->rendimentos.ImpostoRetido(1).Valor(), 50000);
  EXPECT_EQ(j.Celula(), std::make_pair(1, 2));
  Digita(j.grade, "7");
  Tecla(Focado(), Qt::Key_Escape);
  EXPECT_EQ(j.grade->Editor(), nullptr);
  EXPECT_EQ(j.grade->rendimentos.Rendimento(2).Valor(), 0);
  EXPECT_EQ(Focado(), j.grade);

  // The editor starts with the editing text of the value.
  j.grade->rendimentos.Rendimento(2).AtribuiValor(12345600);
  Tecla(j.grade, Qt::Key_F2);
  ASSERT_NE(j.grade->Editor(), nullptr);
  EXPECT_EQ(j.grade->Editor()->text(), "1234,56");
  EXPECT_EQ(j.grade->Editor()->maxLength(), 13);
  EXPECT_TRUE(j.Mensagens().isEmpty());
}

// The second decimal moves the cursor on by itself; a clerk who ends each
// value with Tab lands where aimed: a Tab right after that advance moves
// nothing more, and one pressed before the advance ran is the move itself.
TEST(VeskCustomGrid, ATabRightAfterTheGridsOwnAdvanceDoesNotMoveAgain) {
  JanelaGrade j;
  Digita(j.grade, "100,00");
  EXPECT_EQ(j.Celula(), std::make_pair(2, 1));
  Tecla(Focado(), Qt::Key_Tab);
  EXPECT_EQ(j.Celula(), std::make_pair(2, 1));
  Digita(j.grade, "5,00");
  Tecla(Focado(), Qt::Key_Tab);
  EXPECT_EQ(j.Celula(), std::make_pair(1, 2));
  // Only the one Tab: the next moves as always.
  Digita(j.grade, "7");
  Tecla(Focado(), Qt::Key_Tab);
  EXPECT_EQ(j.Celula(), std::make_pair(2, 2));
  Tecla(Focado(), Qt::Key_Tab);
  EXPECT_EQ(j.Celula(), std::make_pair(1, 3));
  // The last digit and the Tab both typed before the advance could run.
  Digita(j.grade, "3,1");
  QTest::keyClick(Focado(), Qt::Key_2);
  QTest::keyClick(Focado(), Qt::Key_Tab);
  Processa();
  EXPECT_EQ(j.Celula(), std::make_pair(2, 3));
  EXPECT_EQ(j.grade->rendimentos.Rendimento(1).Valor(), 1000000);
  EXPECT_EQ(j.grade->rendimentos.ImpostoRetido(1).Valor(), 50000);
  EXPECT_EQ(j.grade->rendimentos.Rendimento(2).Valor(), 70000);
  EXPECT_EQ(j.grade->rendimentos.ImpostoRetido(2).Valor(), 0);
  EXPECT_EQ(j.grade->rendimentos.Rendimento(3).Valor(), 31200);
}

TEST(VeskCustomGrid, RefusedValueKeepsTheCursorAndTheValue) {
  JanelaGrade j;
  j.grade->rendimentos.Rendimento(1).AtribuiValor(10000);
  // More than the value takes, in the editor (neither typing nor a paste
  // puts it there: the filter and the paste rule refuse it first).
  Tecla(j.grade, Qt::Key_F2);
  ASSERT_NE(j.grade->Editor(), nullptr);
  j.grade->Editor()->setText("999999999999");
  Tecla(Focado(), Qt::Key_Tab);
  EXPECT_EQ(j.Mensagens(), QStringList{Recusa("999999999999")});
  EXPECT_EQ(j.Celula(), std::make_pair(1, 1));
  EXPECT_EQ(j.grade->Editor(), nullptr);
  EXPECT_EQ(j.grade->rendimentos.Rendimento(1).Valor(), 10000);
}

// A pasted amount is read as the clerk reads it and stored as written; a
// text with a tab inside (two cells of a sheet) is refused whole, with a box
// naming the cell.
TEST(VeskCustomGrid, APastedAmountIsStoredAsWritten) {
  JanelaGrade j;
  j.grade->SelecionaCelula(1, 3);
  Copia("1234.56");
  Tecla(j.grade, Qt::Key_V, Qt::ControlModifier);
  ASSERT_NE(j.grade->Editor(), nullptr);
  Tecla(Focado(), Qt::Key_Up);
  EXPECT_EQ(j.grade->rendimentos.Rendimento(3).Valor(), 12345600);
  EXPECT_TRUE(j.Mensagens().isEmpty());

  Copia("1.234,56\t20,00");
  Tecla(j.grade, Qt::Key_V, Qt::ControlModifier);
  Tecla(Focado(), Qt::Key_Tab);
  EXPECT_EQ(j.grade->rendimentos.Rendimento(2).Valor(), 0);
  EXPECT_EQ(j.grade->rendimentos.ImpostoRetido(2).Valor(), 0);
  const QStringList caixas = j.Mensagens();
  ASSERT_EQ(caixas.size(), 1);
  EXPECT_TRUE(caixas[0].contains("\"Rendimento, Fevereiro\"")) << caixas[0].toStdString();
}

TEST(VeskCustomGrid, RowCheckRunsWhenTheRowIsLeftAndMayHoldTheCursor) {
  JanelaGrade j;
  Tecla(j.grade, Qt::Key_Tab);  // same row: no check
  EXPECT_TRUE(j.grade->linhasValidadas.empty());
  Tecla(j.grade, Qt::Key_Tab);
  EXPECT_EQ(j.grade->linhasValidadas, std::vector<int>{1});
  j.grade->recusaLinha = true;
  Tecla(j.grade, Qt::Key_Down);
  EXPECT_EQ(j.Celula(), std::make_pair(1, 2));
  // A click elsewhere asks too; a click on a fixed cell goes nowhere.
  QTest::mouseClick(j.grade->viewport(), Qt::LeftButton, Qt::NoModifier, j.Centro(2, 3));
  EXPECT_EQ(j.Celula(), std::make_pair(1, 2));
  j.grade->recusaLinha = false;
  QTest::mouseClick(j.grade->viewport(), Qt::LeftButton, Qt::NoModifier, j.Centro(0, 3));
  EXPECT_EQ(j.Celula(), std::make_pair(1, 2));
  QTest::mouseClick(j.grade->viewport(), Qt::LeftButton, Qt::NoModifier, j.Centro(2, 3));
  EXPECT_EQ(j.Celula(), std::make_pair(2, 3));
  // ConfirmaEdicao stores the open editor and checks the row.
  Digita(j.grade, "8");
  j.grade->linhasValidadas.clear();
  EXPECT_TRUE(j.grade->ConfirmaEdicao());
  EXPECT_EQ(j.grade->rendimentos.ImpostoRetido(3).Valor(), 80000);
  EXPECT_EQ(j.grade->linhasValidadas, std::vector<int>{3});
  EXPECT_EQ(j.grade->Editor(), nullptr);
}

TEST(VeskCustomGrid, CopyTakesTheEditingOrTheDisplayText) {
  JanelaGrade j;
  j.grade->rendimentos.Rendimento(1).AtribuiValor(123456780000);
  Tecla(j.grade, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "12345678,00");
  j.grade->SelecionaCelula(1, GradeMeses::kTotais);  // not editable: the display text
  Tecla(j.grade, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "12.345.678,00");
  j.grade->SelecionaCelula(0, 1);
  Tecla(j.grade, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "Janeiro");
  // Paste on a cell that may not be edited opens nothing.
  Tecla(j.grade, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(j.grade->Editor(), nullptr);
}

TEST(VeskCustomGrid, MoneyDragsBetweenCellsAndFields) {
  JanelaGrade j;
  j.grade->rendimentos.Rendimento(1).AtribuiValor(2500000);
  QWidget* vp = j.grade->viewport();
  // 12 pixels of movement with the button down start a drag of the cell.
  const QPoint p = j.Centro(1, 1);
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseMove(vp, p + QPoint(0, 8));
  EXPECT_TRUE(j.arrastos.started().empty());
  QTest::mouseMove(vp, p + QPoint(0, 12));
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, p + QPoint(0, 12));
  ASSERT_EQ(j.arrastos.started().size(), 1u);
  const QMimeData* dados = j.arrastos.started()[0].data;

  EXPECT_TRUE(platform::forms::deliverDrop(vp, dados, j.Centro(2, 2)));
  EXPECT_EQ(j.grade->rendimentos.ImpostoRetido(2).Valor(), 2500000);
  EXPECT_EQ(j.grade->linhasValidadas, std::vector<int>{2});
  // Into a money field, and from a money field back into a cell.
  EXPECT_TRUE(platform::forms::deliverDrop(j.antes, dados, {5, 5}));
  EXPECT_EQ(j.valorAntes.Valor(), 2500000);
  // Cells that may not be edited, and a read-only grid, take nothing.
  EXPECT_FALSE(platform::forms::deliverDrop(vp, dados, j.Centro(1, GradeMeses::kTotais)));
  EXPECT_FALSE(platform::forms::deliverDrop(vp, dados, j.Centro(0, 2)));
  j.grade->DefineReadOnly(true);
  EXPECT_FALSE(platform::forms::deliverDrop(vp, dados, j.Centro(1, 3)));
  EXPECT_EQ(j.grade->rendimentos.Rendimento(3).Valor(), 0);
  j.grade->DefineReadOnly(false);

  // A drag from a fixed cell carries nothing.
  const QPoint f = j.Centro(0, 2);
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, f);
  QTest::mouseMove(vp, f + QPoint(20, 0));
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, f + QPoint(20, 0));
  EXPECT_EQ(j.arrastos.started().size(), 1u);

  // The money editor drags its own text at once with Shift.
  j.grade->SelecionaCelula(1, 3);
  Foca(j.grade);
  Digita(j.grade, "7");
  ASSERT_NE(j.grade->Editor(), nullptr);
  QTest::mousePress(j.grade->Editor(), Qt::LeftButton, Qt::ShiftModifier, {3, 3});
  ASSERT_EQ(j.arrastos.started().size(), 2u);
  EXPECT_TRUE(platform::forms::deliverDrop(j.grade->Editor(), dados, {3, 3}));
  EXPECT_EQ(j.grade->Editor()->text(), "250,00");
  EXPECT_TRUE(j.grade->ConfirmaEdicao());
  EXPECT_EQ(j.grade->rendimentos.Rendimento(3).Valor(), 2500000);
  EXPECT_TRUE(platform::forms::deliverDrop(vp, j.arrastos.started()[1].data, j.Centro(2, 3)));
  EXPECT_EQ(j.grade->rendimentos.ImpostoRetido(3).Valor(), 70000);
  EXPECT_TRUE(j.Mensagens().isEmpty());
}

TEST(VeskCustomGrid, HintsAskTheCellUnderTheMouse) {
  JanelaGrade j;
  std::vector<std::pair<int, int>> perguntas;
  j.grade->OnHint = [&](int col, int row, QString& dica, bool& pode) {
    perguntas.emplace_back(col, row);
    dica = "dica";
    pode = row != 2;
  };
  QString dica;
  bool pode = true;
  TInfoDica info;
  info.ponto = j.Centro(2, 1);
  j.grade->ObtemDica(dica, pode, info);
  EXPECT_EQ(perguntas, (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(info.areaCursor, j.grade->visualRect(j.grade->model()->index(1, 2)).adjusted(-1, -1, 1, 1));
  EXPECT_TRUE(pode);
  info.ponto = j.Centro(1, 2);
  j.grade->ObtemDica(dica, pode, info);
  EXPECT_FALSE(pode);
}

TEST(VeskCustomGrid, TwoLineCaptionsSitLowerThanAnEvenSplit) {
  class Titulo : public GradeMeses {
  public:
    QString texto;
    QString ObtemTextoCelula(int col, int row) const override {
      return row == 0 && col == 0 ? texto : GradeMeses::ObtemTextoCelula(col, row);
    }
  };
  Titulo g;
  g.DefineMultiLinha(true);
  // First row with white pixels of each line band, top to bottom.
  auto bandas = [&](const QString& texto, int altura) {
    g.texto = texto;
    QImage img(80, altura, QImage::Format_RGB32);
    QPainter p(&img);
    g.PintaCelula(&p, 0, 0, QRect(0, 0, 80, altura));
    p.end();
    std::vector<int> inicios;
    bool antes = false;
    for (int y = 1; y < altura - 1; ++y) {
      bool branca = false;
      for (int x = 2; x < 78 && !branca; ++x) branca = img.pixelColor(x, y).lightness() > 200;
      if (branca && !antes) inicios.push_back(y);
      antes = branca;
    }
    return inicios;
  };
  const int altura = 60;
  const std::vector<int> duas = bandas("X\rX", altura);
  ASSERT_EQ(duas.size(), 2u);
  EXPECT_EQ(duas[1] - duas[0], (altura - 6) / 2);
  const std::vector<int> tres = bandas("X\rX\rX", altura);
  ASSERT_EQ(tres.size(), 3u);
  EXPECT_EQ(tres[1] - tres[0], altura / 3);
  // The first of two lines sits 3 pixels below a single line centred in a
  // cell of one pitch.
  const std::vector<int> uma = bandas("X", (altura - 6) / 2);
  ASSERT_EQ(uma.size(), 1u);
  EXPECT_EQ(duas[0], uma[0] + 3);
}

TEST(VeskCustomGrid, SmallWindowDrawsItsStyles) {
  JanelaTeste j;
  auto* layout = new QVBoxLayout(&j);
  TMonetario total;
  total.AtribuiValor(12345600);
  auto* campo = new TVeskEdit;
  campo->DefineTipoDeDado(TTipoDeDado::Numerico);
  campo->setAlignment(Qt::AlignRight);
  campo->AssociaDado(&total);
  auto* grade = new GradeMeses;
  grade->setFixedSize(313, 5 * 25 + 2);
  grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grade->rendimentos.Rendimento(1).AtribuiValor(12345600);
  grade->rendimentos.ImpostoRetido(1).AtribuiValor(2000000);
  grade->rendimentos.Rendimento(2).AtribuiValor(50000);
  layout->addWidget(campo);
  layout->addWidget(grade);
  layout->addStretch();
  j.resize(340, 200);
  j.Mostra();
  Foca(grade);
  grade->SelecionaCelula(2, 2);
  Processa();

  const QImage img = grade->viewport()->grab().toImage();
  auto cor = [&](int col, int row, QPoint desvio = {4, 4}) {
    const QRect r = grade->visualRect(grade->model()->index(row, col));
    return img.pixelColor(r.topLeft() + desvio);
  };
  const QPalette& p = grade->palette();
  EXPECT_EQ(cor(1, 0), QColor(0, 0, 255));  // caption
  EXPECT_EQ(cor(0, 1), p.color(QPalette::Button));  // fixed column
  EXPECT_EQ(cor(2, 2), p.color(QPalette::Highlight));  // the focused cell
  EXPECT_EQ(cor(1, GradeMeses::kTotais), p.color(QPalette::Button));  // totals
  EXPECT_EQ(cor(1, 2), p.color(QPalette::Base));
  // Amounts sit at the right of their cells.
  const QRect r = grade->visualRect(grade->model()->index(1, 1));
  int esquerda = r.right();
  for (int x = r.left(); x <= r.right(); ++x)
    for (int y = r.top(); y <= r.bottom(); ++y)
      if (img.pixelColor(x, y).lightness() < 100) esquerda = std::min(esquerda, x);
  EXPECT_GT(esquerda, r.center().x());
  EXPECT_EQ(campo->text(), "1.234,56");
}

// The largest amounts a month takes, in columns as narrow as the beneficiaries
// page gives six of them: a total (bold) and a month (focused or not) show
// every digit, in a smaller size where the cell's font does not fit.
TEST(VeskCustomGrid, LargeAmountsShowEveryDigit) {
  JanelaTeste j;
  auto* layout = new QVBoxLayout(&j);
  auto* grade = new GradeMeses;
  grade->setFixedSize(90 + 2 * 110 + 6, 5 * 25 + 2);
  grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int m = 1; m <= 3; ++m) grade->rendimentos.Rendimento(m).AtribuiValor(99999999999900);  // 9.999.999.999,99
  grade->rendimentos.ImpostoRetido(1).AtribuiValor(10000);
  layout->addWidget(grade);
  j.Mostra();
  Foca(grade);
  grade->SelecionaCelula(1, 2);
  Processa();
  ASSERT_EQ(grade->ObtemTextoCelula(1, GradeMeses::kTotais), "29.999.999.999,97");

  const QImage img = grade->viewport()->grab().toImage();
  // The ink of a cell's text in its middle band, inside the frames.
  auto tinta = [&](int col, int row) {
    const QRect r = grade->visualRect(grade->model()->index(row, col));
    const QColor fundo = img.pixelColor(r.left() + 2, r.top() + 3);
    int esquerda = r.right(), direita = r.left();
    for (int x = r.left() + 2; x <= r.right() - 2; ++x)
      for (int y = r.center().y() - 3; y <= r.center().y() + 3; ++y)
        if (std::abs(img.pixelColor(x, y).lightness() - fundo.lightness()) > 80) {
          esquerda = std::min(esquerda, x);
          direita = std::max(direita, x);
        }
    return std::make_tuple(r, esquerda, direita);
  };
  for (auto [col, row] : {std::pair{1, GradeMeses::kTotais}, std::pair{1, 1}, std::pair{1, 2}}) {
    SCOPED_TRACE(testing::Message() << col << "," << row);
    const auto [r, esquerda, direita] = tinta(col, row);
    EXPECT_GE(esquerda, r.left() + 3);  // nothing cut at the left
    EXPECT_LE(direita, r.right() - 2);
    EXPECT_GT(direita - esquerda, r.width() / 2);  // still a number to read
  }
  // An amount that fits keeps the cell's own size.
  const auto [r, esquerda, direita] = tinta(2, 1);
  EXPECT_NEAR(direita - esquerda + 1, QFontMetrics(grade->font()).horizontalAdvance(QStringLiteral("1,00")), 3);
}

// A column narrower than the largest amount at the smallest readable size:
// the amount keeps that size and its first digits, cut short at the right
// with "…", and the cell's hint gives it whole; an amount that fits has no
// hint and is drawn as it is.
TEST(VeskCustomGrid, AnAmountTooWideAtTheSmallestSizeKeepsItsFirstDigitsAndHintsTheWhole) {
  JanelaTeste j;
  auto* layout = new QVBoxLayout(&j);
  auto* grade = new GradeMeses;
  grade->larguraValores = 44;
  grade->setFixedSize(90 + 2 * 44 + 6, 5 * 25 + 2);
  grade->rendimentos.Rendimento(1).AtribuiValor(99999999999900);  // 9.999.999.999,99
  grade->rendimentos.Rendimento(2).AtribuiValor(10000);
  layout->addWidget(grade);
  j.Mostra();
  Foca(grade);
  grade->SelecionaCelula(2, 1);
  Processa();
  QFont menor = grade->font();
  menor.setPointSizeF(TVeskCustomGrid::kMenorPontos);
  ASSERT_GT(QFontMetrics(menor).horizontalAdvance(QStringLiteral("9.999.999.999,99")), 44 - 6);

  const QImage img = grade->viewport()->grab().toImage();
  // The ink of a cell's text inside its frames: left, right, top, bottom.
  auto tinta = [&](int col, int row) {
    const QRect r = grade->visualRect(grade->model()->index(row, col));
    const QColor fundo = img.pixelColor(r.left() + 2, r.top() + 3);
    int esquerda = r.right(), direita = r.left(), topo = r.bottom(), base = r.top();
    for (int x = r.left() + 2; x <= r.right() - 2; ++x)
      for (int y = r.top() + 3; y <= r.bottom() - 3; ++y)
        if (std::abs(img.pixelColor(x, y).lightness() - fundo.lightness()) > 80) {
          esquerda = std::min(esquerda, x);
          direita = std::max(direita, x);
          topo = std::min(topo, y);
          base = std::max(base, y);
        }
    return std::make_tuple(r, esquerda, direita, base - topo + 1);
  };
  const int digito = QFontMetrics(menor).tightBoundingRect(QStringLiteral("9")).height();
  for (int row : {1, GradeMeses::kTotais}) {
    SCOPED_TRACE(row);
    const QString inteiro = grade->ObtemTextoCelula(1, row);
    const QString exibido = grade->TextoExibido(1, row);
    EXPECT_TRUE(exibido.endsWith(QChar(0x2026))) << exibido.toStdString();
    EXPECT_TRUE(exibido.size() > 2 && inteiro.startsWith(exibido.chopped(1))) << exibido.toStdString();
    const auto [r, esquerda, direita, altura] = tinta(1, row);
    EXPECT_GE(esquerda, r.left() + 3);  // nothing cut at the left
    EXPECT_LE(direita, r.right() - 2);
    EXPECT_GE(altura, digito - 1);  // at a readable size
    QString dica;
    bool podeMostrar = false;
    TInfoDica info;
    info.ponto = r.center();
    grade->ObtemDica(dica, podeMostrar, info);
    EXPECT_TRUE(podeMostrar);
    EXPECT_EQ(dica, inteiro);
  }
  EXPECT_EQ(grade->TextoExibido(1, 2), QStringLiteral("1,00"));
  QString dica;
  bool podeMostrar = false;
  TInfoDica info;
  info.ponto = grade->visualRect(grade->model()->index(2, 1)).center();
  grade->ObtemDica(dica, podeMostrar, info);
  EXPECT_TRUE(dica.isEmpty());
}

TEST(VeskCustomGrid, FixedRowsAndColumnsStayWhileTheRestScrolls) {
  class GradeLonga : public TVeskCustomGrid {
  public:
    GradeLonga() {
      DefineColCount(8);
      DefineRowCount(40);
      SelecionaCelula(1, 1);
    }
    QString ObtemTextoCelula(int col, int row) const override {
      if (row == 0) return "T";
      return QString("%1.%2").arg(col).arg(row);
    }
  };
  JanelaTeste j;
  auto* layout = new QVBoxLayout(&j);
  auto* grade = new GradeLonga;
  grade->setFixedSize(220, 150);
  layout->addWidget(grade);
  j.Mostra();
  Foca(grade);
  for (int i = 0; i < 25; ++i) Tecla(grade, Qt::Key_Down);
  for (int i = 0; i < 5; ++i) Tecla(grade, Qt::Key_Right);
  ASSERT_EQ(std::make_pair(grade->Col(), grade->Row()), std::make_pair(6, 26));
  ASSERT_GT(grade->verticalScrollBar()->value(), 0);
  ASSERT_GT(grade->horizontalScrollBar()->value(), 0);

  const auto indice = [&](int c, int r) { return grade->model()->index(r, c); };
  const int alturaTitulo = grade->rowHeight(0), larguraFixa = grade->columnWidth(0);
  // The caption row and the first column answer where they are drawn.
  EXPECT_EQ(grade->visualRect(indice(6, 0)).top(), 0);
  EXPECT_EQ(grade->visualRect(indice(0, 26)).left(), 0);
  EXPECT_EQ(grade->indexAt({larguraFixa + 5, 5}).row(), 0);
  EXPECT_EQ(grade->indexAt({5, grade->visualRect(indice(6, 26)).center().y()}), indice(0, 26));
  // The current cell is clear of them, and so it stays going back up.
  EXPECT_GE(grade->visualRect(indice(6, 26)).top(), alturaTitulo);
  for (int i = 0; i < 24; ++i) Tecla(grade, Qt::Key_Up);
  EXPECT_EQ(grade->Row(), 2);
  EXPECT_GE(grade->visualRect(indice(6, 2)).top(), alturaTitulo);
  EXPECT_GE(grade->visualRect(indice(6, 2)).left(), larguraFixa);

  const QImage img = grade->viewport()->grab().toImage();
  EXPECT_EQ(img.pixelColor(larguraFixa + 4, 4), QColor(0, 0, 255));  // caption over scrolled columns
  EXPECT_EQ(img.pixelColor(4, 4), QColor(0, 0, 255));                 // the corner
  EXPECT_EQ(img.pixelColor(4, alturaTitulo + 4), grade->palette().color(QPalette::Button));
  // A click on the caption selects nothing.
  QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, {larguraFixa + 5, 5});
  EXPECT_EQ(grade->Row(), 2);
}
