#pragma once
// The finder's list of delivery files as the clerk sees it in a wizard: the
// texts the list really paints in each cell and title (read through a paint
// device that keeps the text it is given), not the widths it was asked for.

#include "platform/Paths.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTextItem>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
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

// Whether visto is valor cut in the middle with "…": both ends of the value
// shown, at least minimo characters of it in all.
inline bool CortadoNoMeio(const QString& visto, const QString& valor, qsizetype minimo) {
  if (visto.count(Reticencias()) != 1) return false;
  const qsizetype marca = visto.indexOf(Reticencias());
  const QString inicio = visto.left(marca), fim = visto.mid(marca + 1);
  return !inicio.isEmpty() && !fim.isEmpty() && valor.startsWith(inicio) && valor.endsWith(fim) &&
         inicio.size() + fim.size() < valor.size() && inicio.size() + fim.size() >= std::min(minimo, valor.size() - 1);
}

// The list of files as a clerk reads it in its wizard on the screen, from
// what the list paints: the wizard whole on the screen; the file's name and
// every short value painted whole; the folder and the declarant's name
// whole, or cut in the middle with "…" (both ends shown) and whole as the
// tool tip; every title whole, or cut at its end with "…" and whole as its
// tool tip; no cut marked otherwise. inteira: nothing behind a sideways
// scroll bar either, and the wizard as wide as the screen lets it be while
// a value or a title is cut.
inline void ListaLegivel(QWidget* assistente, QTableWidget* g, bool inteira = true) {
  using F = vesk::TFrPesquisaDeclaracoes;
  ASSERT_GT(g->rowCount(), 0);
  const QRect tela = assistente->screen()->availableGeometry();
  const QRect janela = assistente->frameGeometry();
  EXPECT_TRUE(tela.contains(janela)) << "wizard " << janela.x() << "," << janela.y() << " " << janela.width() << "x"
                                     << janela.height() << " screen " << tela.width() << "x" << tela.height();
  QHeaderView* cabecalho = g->horizontalHeader();
  if (inteira) {
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    for (int c = 0; c < cabecalho->count(); ++c) {
      if (!g->isColumnHidden(c)) {
        EXPECT_LE(cabecalho->sectionViewportPosition(c) + cabecalho->sectionSize(c), g->viewport()->width()) << c;
      }
    }
  }
  const ListaPintada pintada(g);
  bool cortado = false;
  for (int c = 0; c < cabecalho->count(); ++c) {
    if (g->isColumnHidden(c)) continue;
    const QString titulo = g->model()->headerData(c, Qt::Horizontal).toString();
    SCOPED_TRACE(titulo.toStdString());
    const QString& tituloVisto = pintada.titulos[static_cast<std::size_t>(c)];
    if (!titulo.trimmed().isEmpty() && tituloVisto != titulo) {
      cortado = true;
      EXPECT_TRUE(tituloVisto.endsWith(Reticencias()) && tituloVisto.count(Reticencias()) == 1 &&
                  titulo.startsWith(tituloVisto.chopped(1)))
          << "title painted as \"" << tituloVisto.toStdString() << "\"";
      EXPECT_EQ(g->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString(),
                titulo.toStdString());
    }
    if (c == F::ColSelecionada) {
      EXPECT_GE(cabecalho->sectionSize(c), g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g));
      continue;
    }
    for (int l = 0; l < g->rowCount(); ++l) {
      const QString valor = g->item(l, c)->text();
      const QString& visto = pintada.celulas[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)];
      SCOPED_TRACE(valor.toStdString());
      if ((c != F::ColCaminho && c != F::ColNome) || visto == valor) {
        EXPECT_EQ(visto.toStdString(), valor.toStdString());
        continue;
      }
      cortado = true;
      EXPECT_TRUE(CortadoNoMeio(visto, valor, 6)) << "painted as \"" << visto.toStdString() << "\"";
      EXPECT_EQ(g->item(l, c)->toolTip().toStdString(), valor.toStdString());
    }
  }
  // Room left on the screen while the list cuts: the wizard should have
  // taken it (a window frame's few pixels aside).
  if (inteira && cortado) {
    EXPECT_GE(janela.width(), tela.width() - 24) << "a cut list in a wizard " << janela.width() << " wide";
  }
}

// The delivery file renamed with another ending the generation gives (its
// kind and special situation, as "RETIF-ESPOLIOSAIDA"); answers its new
// drive-letter path.
inline std::string RenomeiaEntrega(const std::string& entrega, const std::string& final) {
  const std::string novo = entrega.substr(0, entrega.rfind("-ORIGI-")) + "-" + final + ".dec";
  std::filesystem::rename(platform::toLocalPath(entrega), platform::toLocalPath(novo));
  return novo;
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

// Every column of the list widens when the border of its title is dragged,
// the others staying as they were, and a width so given stays when the
// list is fitted again to a wizard of another width; a list wider than its
// grid scrolls sideways, nothing out of reach.
inline void ColunasAlargamAoArrastar(QWidget* assistente, QTableWidget* g) {
  using F = vesk::TFrPesquisaDeclaracoes;
  ASSERT_GT(g->rowCount(), 0);
  // The folder first: the fit, run again for a narrower wizard, leaves it
  // and refits the declarant's name.
  std::vector<int> antes = Larguras(g);
  ArrastaBorda(g, F::ColCaminho, 60);
  std::vector<int> esperadas = antes;
  esperadas[F::ColCaminho] += 60;
  EXPECT_EQ(Larguras(g), esperadas);
  // Scrolled to its end, the wizard made wider, then narrower: the folder
  // keeps its width while the others are fitted again, and the list still
  // reaches the grid's right edge (no empty band beside its last column).
  for (int d : {80, -160}) {
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    assistente->resize(assistente->width() + d, assistente->height());
    QApplication::processEvents();
    EXPECT_EQ(g->columnWidth(F::ColCaminho), esperadas[F::ColCaminho]) << d;
    ChegaAoFim(g);
  }
  EXPECT_LT(g->columnWidth(F::ColNome), esperadas[F::ColNome]);
  for (int c = 0; c < g->columnCount(); ++c) {
    if (g->isColumnHidden(c) || c == F::ColCaminho) continue;
    SCOPED_TRACE(g->model()->headerData(c, Qt::Horizontal).toString().toStdString());
    antes = Larguras(g);
    ArrastaBorda(g, c, 40);
    esperadas = antes;
    esperadas[static_cast<std::size_t>(c)] += 40;
    EXPECT_EQ(Larguras(g), esperadas);
  }
  EXPECT_GT(g->horizontalScrollBar()->maximum(), 0);
  esperadas = Larguras(g);
  g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
  assistente->resize(assistente->width() + 80, assistente->height());
  QApplication::processEvents();
  EXPECT_EQ(Larguras(g), esperadas);
  ChegaAoFim(g);
}

// The wizard can be maximised, and maximised the list follows its width:
// the grid wider, its columns filling it, the folder and the declarant's
// name given the room; read as a clerk reads it. The wizard is given back
// its size afterwards.
inline void ListaSegueAJanelaMaximizada(QWidget* assistente, QTableWidget* g) {
  using F = vesk::TFrPesquisaDeclaracoes;
  EXPECT_TRUE(assistente->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  const QRect tela = assistente->screen()->availableGeometry();
  const int grade = g->viewport()->width();
  const std::vector<int> antes = Larguras(g);
  assistente->setWindowState(assistente->windowState() | Qt::WindowMaximized);
  EXPECT_TRUE(QTest::qWaitFor([&] { return assistente->frameGeometry().width() == tela.width(); }, 10000))
      << "maximised " << assistente->frameGeometry().width() << " on a screen " << tela.width() << " wide";
  EXPECT_GT(g->viewport()->width(), grade);
  int soma = 0;
  for (int c = 0; c < g->columnCount(); ++c) soma += g->isColumnHidden(c) ? 0 : g->columnWidth(c);
  EXPECT_EQ(soma, g->viewport()->width());
  EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
  for (int c : {F::ColCaminho, F::ColNome}) EXPECT_GT(g->columnWidth(c), antes[static_cast<std::size_t>(c)]) << c;
  ListaLegivel(assistente, g);
  assistente->setWindowState(assistente->windowState() & ~Qt::WindowMaximized);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !assistente->isMaximized(); }, 10000));
}

} // namespace testsupport
