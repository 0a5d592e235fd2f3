#include "vesk2010/ui/Posicao.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace vesk {

namespace {
double escala(const QWidget* w) { return EscalaTela(w); }
} // namespace

double EscalaTela(const QWidget* w) {
  QScreen* tela = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return tela ? tela->logicalDotsPerInch() / 96.0 : 1.0;
}

int Escalado(int pixels, const QWidget* w) { return static_cast<int>(pixels * EscalaTela(w)); }

void PosicionaAbaixo(QWidget* janela, const QWidget* dono, double deslocamento, int ajuste) {
  const QRect f = dono->frameGeometry();
  const int topo = f.top() + f.height() + static_cast<int>(std::lround(deslocamento * escala(dono))) -
                   dono->height() + ajuste;
  const int esquerda = f.left() + (dono->width() - janela->width()) / 2;
  janela->move(esquerda, std::max(0, topo));
}

void PosicionaCentro(QWidget* janela, const QWidget* dono, int ajuste) {
  PosicionaAbaixo(janela, dono, (dono->height() - janela->height()) / 2.0, ajuste);
}

} // namespace vesk
