#include "gdlumo/ui/RegraTela.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
  }
  return r;
}

void CentraJanela(QWidget* janela, QSize tela) {
  if (!tela.isValid()) tela = TamanhoTela(janela);
  janela->move((tela.width() - janela->width()) / 2, (tela.height() - janela->height()) / 2);
}

} // namespace gdlumo
