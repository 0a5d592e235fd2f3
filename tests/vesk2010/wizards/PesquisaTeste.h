#pragma once
// The finder's list of delivery files as the clerk sees it in a wizard,
// read from what the list paints (vesk2010/ui/support/ListaPintada.h).

#include "platform/files/Paths.h"
#include "vesk2010/ui/support/ListaPintada.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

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
  AlargaCadaColuna(g, 40, F::ColCaminho);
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
