/*
 * Keeps the sample texts of a preview grid in its own table, draws them and lets the mouse resize
 * the columns. A descendant stores texts through AtribuiTextoCelula, and DesenhaCelula reads them
 * back with the descendant's title and alignment for the column. A drag runs from a left press on
 * a title edge through the moves to the release, with redimensionando_ naming the column
 * meanwhile; other mouse events go on to the base grid.
 */
#include "vesk2010/ui/edicao/VeskGridImp.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include <algorithm>

namespace vesk {

namespace {
constexpr int kAlcanceBorda = 3;  // pixels either side of a title edge
constexpr int kLarguraMinima = 8;
} // namespace

TVeskGridImp::TVeskGridImp(int colunasCelulas, int colunas, int linhas, QWidget* parent)
    : TVeskCustomGrid(parent), celulas_(static_cast<std::size_t>(colunasCelulas)) {
  DefineReadOnly(true);
  DefineFixedCols(0);
  DefineFixedRows(1);
  DefineColCount(colunas);
  DefineRowCount(linhas);
  SelecionaCelula(0, 1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Without tracking, Qt sends moves only while a button is down, and the cursor could not change
  // over a title edge.
  viewport()->setMouseTracking(true);
  // The small type of the preview: a sample of many columns.
  QFont fonte = font();
  fonte.setPointSize(8);
  setFont(fonte);
}

// The descendants' constructors call this, not the one above, because Titulo is pure virtual and
// has no body while this class is being built. A column never gets narrower here: at 60 pixels it
// stays for a title of 40 and becomes 80 for one of 70.
void TVeskGridImp::AjustaAoTitulo(int col) {
  QFont titulo = font();
  titulo.setBold(true);
  titulo.setPointSize(9);
  DefineColWidth(col, std::max(ColWidth(col), QFontMetrics(titulo).horizontalAdvance(Titulo(col)) + 10));
}

QString TVeskGridImp::ObtemTextoCelula(int col, int row) const {
  if (row == 0) return Titulo(col);
  if (col < 0 || col >= ColunasCelulas() || row < 0 || row >= MaxLinhas) return {};
  return celulas_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

void TVeskGridImp::AtribuiTextoCelula(int col, int row, const QString& texto) {
  if (col < 0 || col >= ColunasCelulas() || row < 1 || row >= MaxLinhas) return;
  celulas_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = texto;
}

void TVeskGridImp::DesenhaCelula(int col, int row, TEstadoCelula estado, const QRect& r) {
  if (row == 0)
    DesenhaCelulaTitulo(r, Centro, Titulo(col));
  else if (estado.focada)
    DesenhaCelulaSelecionada(r, Alinhamento(col), ObtemTextoCelula(col, row));
  else
    DesenhaCelulaNormal(r, Alinhamento(col), ObtemTextoCelula(col, row));
}

int TVeskGridImp::BordaTitulo(QPoint ponto) const {
  if (RowCount() == 0 || ponto.y() < 0 || ponto.y() >= RowHeight(0)) return -1;
  // columnViewportPosition follows the horizontal scroll, as the mouse point does. An edge at 100
  // answers from 97 to 103.
  for (int c = 0; c < ColCount(); ++c) {
    const int borda = columnViewportPosition(c) + ColWidth(c);
    if (std::abs(ponto.x() - borda) <= kAlcanceBorda) return c;
  }
  return -1;
}

void TVeskGridImp::mousePressEvent(QMouseEvent* event) {
  const int c = event->button() == Qt::LeftButton ? BordaTitulo(event->position().toPoint()) : -1;
  if (c < 0) {
    TVeskCustomGrid::mousePressEvent(event);
    return;
  }
  redimensionando_ = c;
  inicioX_ = event->position().toPoint().x();
  larguraInicial_ = ColWidth(c);
  event->accept();
}

void TVeskGridImp::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (redimensionando_ >= 0) {
    // The width is counted from the press, not from the last move, so a drag past the minimum can
    // come back: from 50 wide, 60 pixels to the left give 8, and 10 to the left give 40.
    DefineColWidth(redimensionando_, std::max(kLarguraMinima, larguraInicial_ + p.x() - inicioX_));
    Repinta();
    event->accept();
    return;
  }
  viewport()->setCursor(BordaTitulo(p) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
  TVeskCustomGrid::mouseMoveEvent(event);
}

void TVeskGridImp::mouseReleaseEvent(QMouseEvent* event) {
  if (redimensionando_ >= 0) {
    redimensionando_ = -1;
    event->accept();
    return;
  }
  TVeskCustomGrid::mouseReleaseEvent(event);
}

} // namespace vesk
