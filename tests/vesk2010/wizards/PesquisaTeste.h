#pragma once
// The finder's list of delivery files as the clerk sees it in a wizard.

#include "vesk2010/wizards/FPesquisaDeclaracoes.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

#include <gtest/gtest.h>

namespace testsupport {

// No column behind a scroll bar, and the tick, the number, the year, the
// date, the receipt (when shown) and the kind as wide as their titles and
// values: the file's name, its folder and the declarant's name share what
// is left.
inline void ColunasDentroDaGrade(QTableWidget* g) {
  using F = vesk::TFrPesquisaDeclaracoes;
  ASSERT_GT(g->rowCount(), 0);
  QHeaderView* cabecalho = g->horizontalHeader();
  EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
  const int margem = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
  for (int c = 0; c < cabecalho->count(); ++c) {
    if (g->isColumnHidden(c)) continue;
    SCOPED_TRACE(c);
    EXPECT_LE(cabecalho->sectionViewportPosition(c) + cabecalho->sectionSize(c), g->viewport()->width());
    if (c == F::ColArquivo || c == F::ColCaminho || c == F::ColNome) {
      EXPECT_GT(cabecalho->sectionSize(c), 0);
      continue;
    }
    EXPECT_GE(cabecalho->sectionSize(c), cabecalho->sectionSizeHint(c));
    if (c == F::ColSelecionada) {
      EXPECT_GE(cabecalho->sectionSize(c), g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g));
      continue;
    }
    for (int l = 0; l < g->rowCount(); ++l) {
      const QString texto = g->item(l, c)->text();
      EXPECT_GE(cabecalho->sectionSize(c), QFontMetrics(g->font()).horizontalAdvance(texto) + 2 * margem)
          << texto.toStdString();
    }
  }
}

// The list of files as a clerk reads it in its wizard on the screen: the
// wizard whole on the screen; the file's name, its folder and the
// declarant's name each showing at least twelve characters of every value
// (cut in the middle for the name and the folder, at the end for the
// declarant, with a mark) and the whole value as a tool tip; the other
// values whole; every title whole or whole as its tool tip. inteira: nothing
// behind a sideways scroll bar either, as on the screens a clerk has (a
// screen narrower than the list asks scrolls it).
inline void ListaLegivel(QWidget* assistente, QTableWidget* g, bool inteira = true) {
  using F = vesk::TFrPesquisaDeclaracoes;
  ASSERT_GT(g->rowCount(), 0);
  const QRect tela = assistente->screen()->availableGeometry();
  const QRect janela = assistente->frameGeometry();
  EXPECT_TRUE(tela.contains(janela)) << "wizard " << janela.x() << "," << janela.y() << " " << janela.width() << "x"
                                     << janela.height() << " screen " << tela.width() << "x" << tela.height();
  if (inteira) {
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
  }
  QHeaderView* cabecalho = g->horizontalHeader();
  const QFontMetrics metrica(g->font());
  const int margem = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
  const QString reticencias(QChar(0x2026));
  for (int c = 0; c < cabecalho->count(); ++c) {
    if (g->isColumnHidden(c)) continue;
    const QString titulo = g->model()->headerData(c, Qt::Horizontal).toString();
    SCOPED_TRACE(titulo.toStdString());
    if (inteira) {
      EXPECT_LE(cabecalho->sectionViewportPosition(c) + cabecalho->sectionSize(c), g->viewport()->width());
    }
    if (!titulo.trimmed().isEmpty() && cabecalho->sectionSize(c) < cabecalho->sectionSizeHint(c)) {
      EXPECT_EQ(g->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString(),
                titulo.toStdString());
    }
    if (c == F::ColSelecionada) {
      EXPECT_GE(cabecalho->sectionSize(c), g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g));
      continue;
    }
    // The text's room in the cell: the grid line and the margins off.
    const int espaco = cabecalho->sectionSize(c) - 1 - 2 * margem;
    for (int l = 0; l < g->rowCount(); ++l) {
      const QString valor = g->item(l, c)->text();
      SCOPED_TRACE(valor.toStdString());
      if (c != F::ColArquivo && c != F::ColCaminho && c != F::ColNome) {
        EXPECT_GE(espaco, metrica.horizontalAdvance(valor));
        continue;
      }
      const QString visto = metrica.elidedText(valor, c == F::ColNome ? Qt::ElideRight : Qt::ElideMiddle, espaco);
      const qsizetype caracteres = visto.size() - (visto.contains(reticencias) ? 1 : 0);
      EXPECT_GE(caracteres, std::min<qsizetype>(12, valor.size())) << "shows " << visto.toStdString();
      EXPECT_EQ(g->item(l, c)->toolTip().toStdString(), valor.toStdString());
    }
  }
}

} // namespace testsupport
