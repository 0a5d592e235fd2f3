#include "gdlumo/ui/RegraTela.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace gdlumo {

ResultadoRegraTela CalculaRegraTela(QSize desenho, QSize tamanhoLargo, QSize tela, QSize base) {
  if (tela.width() > 1024) return {tamanhoLargo, 1024, 768};
  if (tela.width() == base.width()) return {desenho, 1, 1};
  return {QSize(tela.width() * desenho.width() / base.width(), tela.height() * desenho.height() / base.height()),
          tela.width(), base.width()};
}

QSize TamanhoTela(const QWidget* janela) {
  QScreen* tela = janela && janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
  return tela ? tela->geometry().size() : QSize(1024, 768);
}

namespace {

// Grid columns are sized in pixels, which the font does not move: the
// columns given a width grow with the controls, and the rows keep room for
// a line of the grown font.
void EscalaGrades(QWidget* janela, int multiplicador, int divisor) {
  for (QAbstractItemView* grade : janela->findChildren<QAbstractItemView*>()) {
    for (QHeaderView* cabecalho : grade->findChildren<QHeaderView*>()) {
      if (cabecalho->parentWidget() != grade) continue;
      if (cabecalho->orientation() == Qt::Vertical) {
        cabecalho->setDefaultSectionSize(
            std::max(cabecalho->defaultSectionSize(), QFontMetrics(grade->font()).height() + 6));
        continue;
      }
      // A stretched last column takes what the others leave: given a width,
      // it would keep it and push the grid past its edge.
      const int ate = cabecalho->count() - (cabecalho->stretchLastSection() ? 1 : 0);
      for (int visual = 0; visual < ate; ++visual) {
        const int i = cabecalho->logicalIndex(visual);
        const auto modo = cabecalho->sectionResizeMode(i);
        if (modo == QHeaderView::Interactive || modo == QHeaderView::Fixed)
          cabecalho->resizeSection(i, cabecalho->sectionSize(i) * multiplicador / divisor);
      }
    }
  }
}

} // namespace

ResultadoRegraTela AplicaRegraTela(QWidget* janela, QSize tamanhoLargo, QSize tela, QSize base) {
  if (!tela.isValid()) tela = TamanhoTela(janela);
  ResultadoRegraTela r = CalculaRegraTela(janela->size(), tamanhoLargo, tela, base);
  janela->move(0, 0);
  janela->resize(r.tamanho);
  if (r.multiplicador != r.divisor) {
    QFont fonte = janela->font();
    if (fonte.pointSizeF() > 0) fonte.setPointSizeF(fonte.pointSizeF() * r.multiplicador / r.divisor);
    else fonte.setPixelSize(fonte.pixelSize() * r.multiplicador / r.divisor);
    janela->setFont(fonte);
    EscalaGrades(janela, r.multiplicador, r.divisor);
  }
  return r;
}

void CentraJanela(QWidget* janela, QSize tela) {
  if (!tela.isValid()) tela = TamanhoTela(janela);
  janela->move((tela.width() - janela->width()) / 2, (tela.height() - janela->height()) / 2);
}

} // namespace gdlumo
