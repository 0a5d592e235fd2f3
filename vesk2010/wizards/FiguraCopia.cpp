/*
 * Paints one strip for both directions through a function handed to FaixaAssistente: the cylinder
 * above and the box below stay put, and the flag changes only the caption and the arrow.
 */
#include "vesk2010/wizards/FiguraCopia.h"

#include "vesk2010/wizards/PaginaAssist.h"

#include <QPainter>
#include <QPainterPath>

namespace vesk {

QPixmap FaixaCopia(bool restauracao) {
  return FaixaAssistente(QString::fromUtf8(restauracao ? "Restauração" : "Cópia de segurança"),
                         [restauracao](QPainter& p) {
    // The database: a cylinder.
    p.setPen(QPen(QColor(0x20, 0x20, 0x60), 1));
    p.setBrush(QColor(0xE8, 0xEC, 0xF8));
    QPainterPath cilindro;
    cilindro.moveTo(20, 110);
    cilindro.lineTo(20, 150);
    cilindro.arcTo(QRectF(20, 142, 50, 16), 180, 180);
    cilindro.lineTo(70, 110);
    p.drawPath(cilindro);
    p.drawEllipse(QRectF(20, 102, 50, 16));
    // The archive: a box with its lid.
    p.setBrush(QColor(0xF0, 0xC8, 0x60));
    p.drawRect(40, 210, 52, 40);
    p.drawRect(36, 200, 60, 12);
    // The arrow between them.
    p.setPen(QPen(QColor(0xFF, 0xD0, 0x40), 5, Qt::SolidLine, Qt::RoundCap));
    // The arrow runs from de to ate: a backup goes from 166 down to 192 with its barbs at 182, a
    // restore from 192 up to 166 with its barbs at 176.
    const int de = restauracao ? 192 : 166, ate = restauracao ? 166 : 192;
    p.drawLine(66, de, 66, ate);
    const int ponta = restauracao ? ate + 10 : ate - 10;
    p.drawLine(66, ate, 58, ponta);
    p.drawLine(66, ate, 74, ponta);
  });
}

} // namespace vesk
