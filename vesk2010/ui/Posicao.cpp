/*
 * Places a dialog over its owner. Canto calculates the corner for every variant, and the centring
 * functions only supply the offset. The plain variants move the window directly, while the NaTela
 * ones add the frame's margins and fit the result to the owner's screen.
 */
#include "vesk2010/ui/Posicao.h"

#include "platform/windows/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace vesk {

namespace {
double escala(const QWidget* w) { return EscalaTela(w); }

QPoint Canto(const QWidget* janela, const QWidget* dono, double deslocamento, int ajuste) {
  const QRect f = dono->frameGeometry();
  // With the frame's top at 100, frame height 630, client height 600, offset 50 and scale 1.25,
  // the offset rounds from 62.5 to 63 and the top is 193.
  const int topo = f.top() + f.height() + static_cast<int>(std::lround(deslocamento * escala(dono))) -
                   dono->height() + ajuste;
  return {f.left() + (dono->width() - janela->width()) / 2, topo};
}
} // namespace

double EscalaTela(const QWidget* w) {
  // Without a widget or its screen the primary screen serves; with none at all the scale is 1.
  QScreen* tela = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return tela ? tela->logicalDotsPerInch() / 96.0 : 1.0;
}

int Escalado(int pixels, const QWidget* w) { return static_cast<int>(pixels * EscalaTela(w)); }

void PosicionaAbaixo(QWidget* janela, const QWidget* dono, double deslocamento, int ajuste) {
  const QPoint canto = Canto(janela, dono, deslocamento, ajuste);
  // Keeps the top from going above coordinate 0; the left is not limited.
  janela->move(canto.x(), std::max(0, canto.y()));
}

void PosicionaCentro(QWidget* janela, const QWidget* dono, int ajuste) {
  PosicionaAbaixo(janela, dono, (dono->height() - janela->height()) / 2.0, ajuste);
}

void PosicionaAbaixoNaTela(QWidget* janela, const QWidget* dono, double deslocamento, int ajuste) {
  // Until the window system has framed the window its frame is not known:
  // the owner's, framed by the same system, stands for it.
  const QMargins moldura = platform::windowFrame(janela, dono);
  const QRect fora(Canto(janela, dono, deslocamento, ajuste), janela->size().grownBy(moldura));
  if (const QScreen* tela = dono->screen())
    platform::placeFrameInside(janela, fora, tela->availableGeometry(), moldura);
  else
    platform::moveFrameTo(janela, fora.topLeft(), moldura);
}

void PosicionaCentroNaTela(QWidget* janela, const QWidget* dono, int ajuste) {
  PosicionaAbaixoNaTela(janela, dono, (dono->height() - janela->height()) / 2.0, ajuste);
}

} // namespace vesk
