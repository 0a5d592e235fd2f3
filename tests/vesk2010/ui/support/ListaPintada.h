#pragma once
// A list of the program as the clerk sees it: the texts the list really
// paints in each cell and title (read through a paint device that keeps the
// text it is given), not the widths it was asked for; the tool tip a cell
// shows under the mouse; a column's border dragged as the window system
// gives the mouse.

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextItem>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// A paint device that keeps every run of text painted on it, with the point
// where the run starts in the device's coordinates; everything else painted
// is dropped.
class TextosPintados : public QPaintDevice {
public:
  struct Texto {
    QPointF onde;
    QString texto;
  };

  // What the widget (and its children) paints now.
  explicit TextosPintados(QWidget* w) : tamanho_(w->size()) {
    w->render(this, QPoint(), QRegion(), QWidget::DrawChildren);
  }
  const std::vector<Texto>& Textos() const { return motor_.textos; }
  static std::vector<Texto> De(QWidget* w) { return TextosPintados(w).Textos(); }

  QPaintEngine* paintEngine() const override { return &motor_; }

protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return tamanho_.width();
      case PdmHeight: return tamanho_.height();
      case PdmWidthMM: return tamanho_.width() * 254 / 960;
      case PdmHeightMM: return tamanho_.height() * 254 / 960;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmNumColors: return 0x7fffffff;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

private:
  struct Motor : QPaintEngine {
    Motor() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      textos.push_back({state->transform().map(p), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }
    std::vector<Texto> textos;
  };

  QSize tamanho_;
  mutable Motor motor_;
};

// The text painted in every cell of the list and in every title, read with
// each column scrolled into view (a list wider than its grid scrolls
// sideways); empty for a hidden column.
struct ListaPintada {
  std::vector<std::vector<QString>> celulas;  // [row][column]
  std::vector<QString> titulos;

  explicit ListaPintada(QTableWidget* g) {
    const int colunas = g->columnCount();
    celulas.assign(static_cast<std::size_t>(g->rowCount()), std::vector<QString>(static_cast<std::size_t>(colunas)));
    titulos.assign(static_cast<std::size_t>(colunas), QString());
    QScrollBar* lado = g->horizontalScrollBar();
    const int antes = lado->value();
    QHeaderView* cabecalho = g->horizontalHeader();
    for (int c = 0; c < colunas; ++c) {
      if (g->isColumnHidden(c)) continue;
      if (g->rowCount() > 0) g->scrollTo(g->model()->index(0, c));
      else lado->setValue(std::min(lado->maximum(), cabecalho->sectionPosition(c)));
      QApplication::processEvents();
      const int x = cabecalho->sectionViewportPosition(c), largura = cabecalho->sectionSize(c);
      auto naColuna = [&](const QPointF& p) { return p.x() >= x && p.x() < x + largura; };
      std::map<double, QString> titulo;
      for (const auto& t : TextosPintados::De(cabecalho))
        if (naColuna(t.onde)) titulo[t.onde.x()] += t.texto;
      for (const auto& [px, texto] : titulo) titulos[static_cast<std::size_t>(c)] += texto;
      std::map<int, std::map<double, QString>> linhas;
      for (const auto& t : TextosPintados::De(g->viewport())) {
        if (!naColuna(t.onde)) continue;
        const int l = g->rowAt(static_cast<int>(t.onde.y()) - 1);
        if (l >= 0) linhas[l][t.onde.x()] += t.texto;
      }
      for (const auto& [l, partes] : linhas)
        for (const auto& [px, texto] : partes) celulas[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)] += texto;
    }
    lado->setValue(antes);
    QApplication::processEvents();
  }
};

inline const QString& Reticencias() {
  static const QString r(QChar(0x2026));
  return r;
}

// Drags the right border of the column's title by dx pixels, the mouse as
// the window system gives it.
inline void ArrastaBorda(QTableWidget* g, int coluna, int dx) {
  QHeaderView* cabecalho = g->horizontalHeader();
  g->scrollTo(g->model()->index(0, coluna));
  QApplication::processEvents();
  QWidget* janela = cabecalho->window();
  QWindow* w = janela->windowHandle();
  const int borda = cabecalho->sectionViewportPosition(coluna) + cabecalho->sectionSize(coluna) - 1;
  const QPoint de = cabecalho->mapTo(janela, QPoint(borda, cabecalho->height() / 2));
  QTest::mouseMove(w, de);
  QTest::mousePress(w, Qt::LeftButton, {}, de);
  QTest::mouseMove(w, de + QPoint(dx / 2, 0));
  QTest::mouseMove(w, de + QPoint(dx, 0));
  QTest::mouseRelease(w, Qt::LeftButton, {}, de + QPoint(dx, 0));
  QApplication::processEvents();
}

// The list, scrolled sideways or not, reaches the grid's right edge: no
// empty band beside its last column while there is more of it to the left.
inline void ChegaAoFim(QTableWidget* g) {
  QHeaderView* cabecalho = g->horizontalHeader();
  int ultima = -1;
  for (int v = cabecalho->count() - 1; v >= 0 && ultima < 0; --v)
    if (!cabecalho->isSectionHidden(cabecalho->logicalIndex(v))) ultima = cabecalho->logicalIndex(v);
  ASSERT_GE(ultima, 0);
  const int direita = cabecalho->sectionViewportPosition(ultima) + cabecalho->sectionSize(ultima);
  if (cabecalho->offset() > 0) {
    EXPECT_GE(direita, g->viewport()->width()) << "scrolled by " << cabecalho->offset();
  }
}

inline std::vector<int> Larguras(QTableWidget* g) {
  std::vector<int> l;
  for (int c = 0; c < g->columnCount(); ++c) l.push_back(g->isColumnHidden(c) ? 0 : g->columnWidth(c));
  return l;
}

// Drags the border of every shown column but exceto by dx: each in turn
// takes dx more, the others staying as they were.
inline void AlargaCadaColuna(QTableWidget* g, int dx, int exceto = -1) {
  for (int c = 0; c < g->columnCount(); ++c) {
    if (g->isColumnHidden(c) || c == exceto) continue;
    SCOPED_TRACE(g->model()->headerData(c, Qt::Horizontal).toString().toStdString());
    std::vector<int> esperadas = Larguras(g);
    ArrastaBorda(g, c, dx);
    esperadas[static_cast<std::size_t>(c)] += dx;
    EXPECT_EQ(Larguras(g), esperadas);
  }
}

// The tool tip the cell shows with the mouse resting on it (scrolled into
// view first).
inline QString DicaDaCelula(QTableWidget* g, int linha, int coluna) {
  const QModelIndex i = g->model()->index(linha, coluna);
  g->scrollTo(i);
  QApplication::processEvents();
  const QPoint ponto = g->visualRect(i).center();
  QHelpEvent evento(QEvent::ToolTip, ponto, g->viewport()->mapToGlobal(ponto));
  QApplication::sendEvent(g->viewport(), &evento);
  const QString dica = QToolTip::isVisible() ? QToolTip::text() : QString();
  QToolTip::hideText();
  return dica;
}

} // namespace testsupport
