/*
 * Builds a tool button whose 16 by 16 picture is painted in code, so no image resource is loaded.
 * Each call paints its glyph anew and keeps no state between buttons.
 */
#include "vesk2010/ui/fichas/BotoesRegistro.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace vesk {

namespace {

constexpr int kLado = 16;

QIcon Desenha(TGlifo glifo) {
  QPixmap p(kLado, kLado);
  // A new pixmap holds undefined pixels until it is filled.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor azul(0, 0, 128), verde(0, 128, 0), vermelho(176, 0, 0);
  // x is the left edge of a 6-wide box in either direction: at 6 the triangle spans 6 to 12, clear
  // of the bar ending at 5.
  auto triangulo = [&](double x, bool paraDireita) {
    QPainterPath t;
    if (paraDireita) {
      t.moveTo(x, 3);
      t.lineTo(x + 6, 8);
      t.lineTo(x, 13);
    } else {
      t.moveTo(x + 6, 3);
      t.lineTo(x, 8);
      t.lineTo(x + 6, 13);
    }
    t.closeSubpath();
    g.fillPath(t, azul);
  };
  switch (glifo) {
    case TGlifo::Primeiro:
      g.fillRect(QRectF(3, 3, 2, 10), azul);
      triangulo(6, false);
      break;
    case TGlifo::Anterior: triangulo(5, false); break;
    case TGlifo::Proximo: triangulo(5, true); break;
    case TGlifo::Ultimo:
      triangulo(4, true);
      g.fillRect(QRectF(11, 3, 2, 10), azul);
      break;
    case TGlifo::Inclui:
      g.fillRect(QRectF(7, 2, 2.5, 12), verde);
      g.fillRect(QRectF(2, 7, 12, 2.5), verde);
      break;
    case TGlifo::Exclui:
      g.fillRect(QRectF(2, 7, 12, 2.5), vermelho);
      break;
    case TGlifo::Desfaz: {
      QPen caneta(azul, 2);
      g.setPen(caneta);
      // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: from the
      // bottom through 220 degrees to 130, upper left, under the arrowhead.
      g.drawArc(QRectF(4, 4, 9, 8), -90 * 16, 220 * 16);
      QPainterPath ponta;
      ponta.moveTo(1, 6);
      ponta.lineTo(7, 3);
      ponta.lineTo(7, 9);
      ponta.closeSubpath();
      g.fillPath(ponta, azul);
      break;
    }
  }
  return QIcon(p);
}

} // namespace

QToolButton* NovoBotaoRegistro(const char* nome, TGlifo glifo, const QString& dica, QWidget* pai) {
  // A non-null parent owns and deletes the button.
  auto* b = new QToolButton(pai);
  b->setObjectName(QString::fromLatin1(nome));
  b->setIcon(Desenha(glifo));
  b->setIconSize(QSize(kLado, kLado));
  b->setToolTip(dica);
  b->setFocusPolicy(Qt::ClickFocus);
  b->setAutoRaise(false);
  return b;
}

} // namespace vesk
