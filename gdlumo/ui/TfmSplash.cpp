/*
 * Paints the splash in code, with no image file: gradient, frame, then the texts on top. It has no
 * timer and does not close itself; its creator decides how long it stays.
 */
#include "gdlumo/ui/TfmSplash.h"

#include "gdlumo/ui/RegraTela.h"

#include <QPainter>

namespace gdlumo {

TfmSplash::TfmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("fmSplash"));
  setFixedSize(386, 251);
  CentraJanela(this);
}

void TfmSplash::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fundo(0, 0, 0, height());
  fundo.setColorAt(0, QColor(0, 150, 150));
  fundo.setColorAt(1, QColor(0, 96, 96));
  p.fillRect(rect(), fundo);
  p.setPen(QPen(QColor(255, 255, 255, 180), 2));
  // The outline's far side is drawn at x + width: 6 + 373 = 379, six short of the last column,
  // 385, as the left side is of column 0.
  p.drawRect(rect().adjusted(6, 6, -7, -7));
  p.setPen(Qt::white);
  QFont titulo(QStringLiteral("Sans Serif"), 36, QFont::Black);
  p.setFont(titulo);
  p.drawText(QRect(0, 40, width(), 70), Qt::AlignCenter, QStringLiteral("GDLUMO"));
  QFont sub(QStringLiteral("Sans Serif"), 12, QFont::DemiBold);
  p.setFont(sub);
  p.drawText(QRect(0, 112, width(), 28), Qt::AlignCenter, QString::fromUtf8("Gerador de Declaração Lumo"));
  QFont pequeno(QStringLiteral("Sans Serif"), 9);
  p.setFont(pequeno);
  p.setPen(QColor(220, 240, 240));
  p.drawText(QRect(0, 190, width(), 24), Qt::AlignCenter, QString::fromUtf8("Carregando..."));
}

} // namespace gdlumo
