/*
 * Paints six small pictures with QPainter and hands them out by reference. The first call to
 * IconePendencia draws the whole set into a static table. Later calls just index that table by the
 * enum value, so rows can be repainted often without drawing again. Callers share the same images,
 * which live until the program ends.
 */
#include "vesk2010/ui/ferramentas/IconesPendencias.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace vesk {

namespace {

// The coordinates in Desenha are absolute and written for this side, so another size needs the
// shapes redone as well.
constexpr int kLado = 14;

// A value without a case here yields a fully transparent picture.
QImage Desenha(TIconePendencia icone) {
  QImage img(kLado, kLado, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter g(&img);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor azul(0, 0, 160), verde(0, 128, 0), vermelho(200, 0, 0), amarelo(255, 200, 0), teal(0, 128, 128);
  switch (icone) {
    case TIconePendencia::Declaracao: {
      // A sheet with its corner turned and three lines.
      QPainterPath folha;
      folha.moveTo(2, 0.5);
      folha.lineTo(9, 0.5);
      folha.lineTo(12, 3.5);
      folha.lineTo(12, 13.5);
      folha.lineTo(2, 13.5);
      folha.closeSubpath();
      g.fillPath(folha, Qt::white);
      g.setPen(QPen(azul, 1));
      g.drawPath(folha);
      for (int y : {5, 8, 11}) g.drawLine(4, y, 10, y);
      break;
    }
    case TIconePendencia::Fundo:
      // A paper clip.
      g.setPen(QPen(teal, 1.6));
      g.drawRoundedRect(QRectF(3, 0.8, 6, 12.4), 3, 3);
      g.drawRoundedRect(QRectF(5, 3, 3, 7), 1.5, 1.5);
      break;
    case TIconePendencia::Processo:
      // Scales.
      g.setPen(QPen(teal, 1.4));
      g.drawLine(QPointF(7, 1), QPointF(7, 12));
      g.drawLine(QPointF(2, 3), QPointF(12, 3));
      g.drawLine(QPointF(4, 13), QPointF(10, 13));
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
      // Starting at 180 and spanning 180 gives the lower half of the circle: a pan from x 0.5 to
      // 5.5, hanging between y 6.5 and 9.
      g.drawArc(QRectF(0.5, 4, 5, 5), 180 * 16, 180 * 16);
      g.drawArc(QRectF(8.5, 4, 5, 5), 180 * 16, 180 * 16);
      break;
    case TIconePendencia::Ok: {
      // A tick.
      g.setPen(QPen(verde, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPainterPath v;
      v.moveTo(2, 7.5);
      v.lineTo(5.5, 11);
      v.lineTo(12, 2.5);
      g.drawPath(v);
      break;
    }
    case TIconePendencia::Erro:
      // A red disc with a white cross.
      g.setPen(Qt::NoPen);
      // With no pen the disc gets no outline; the white pen is set afterwards for the cross.
      g.setBrush(vermelho);
      g.drawEllipse(QRectF(0.5, 0.5, 13, 13));
      g.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
      g.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
      g.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
      break;
    case TIconePendencia::Aviso: {
      // A yellow triangle with an exclamation mark.
      QPainterPath t;
      t.moveTo(7, 0.5);
      t.lineTo(13.5, 13);
      t.lineTo(0.5, 13);
      t.closeSubpath();
      // The fill comes before the outline, which would otherwise be partly covered.
      g.fillPath(t, amarelo);
      g.setPen(QPen(QColor(120, 90, 0), 1));
      g.drawPath(t);
      g.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
      g.drawLine(QPointF(7, 4.5), QPointF(7, 8.5));
      g.drawPoint(QPointF(7, 11));
      break;
    }
  }
  return img;
}

} // namespace

const QImage& IconePendencia(TIconePendencia icone) {
  // The entries must stand in the order of the enum, since its value is the index. A new picture
  // needs a case in Desenha, an entry here and a larger array size.
  static const std::array<QImage, 6> icones = {
      Desenha(TIconePendencia::Declaracao), Desenha(TIconePendencia::Fundo), Desenha(TIconePendencia::Processo),
      Desenha(TIconePendencia::Ok),         Desenha(TIconePendencia::Erro),  Desenha(TIconePendencia::Aviso)};
  return icones[static_cast<std::size_t>(icone)];
}

} // namespace vesk
