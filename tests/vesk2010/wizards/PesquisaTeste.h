#pragma once
// The finder's list of delivery files as the clerk sees it in a wizard.

#include "vesk2010/wizards/FPesquisaDeclaracoes.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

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

} // namespace testsupport
