/*
 * Draws a form with a magnifying glass circling over it. A timer advances passo_ and asks for a
 * repaint, and paintEvent derives the whole picture from passo_ and the widget's current size. The
 * timer needs a running event loop, so a long check that handles no messages leaves the picture
 * still.
 */
#include "gdlumo/ui/assistentes/TAnimacaoPesquisa.h"

#include <QPainter>

#include <cmath>

namespace gdlumo {

namespace {
constexpr int Passos = 24;
}

TAnimacaoPesquisa::TAnimacaoPesquisa(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("aniPesquisa"));
  // 24 steps of 80 ms make one turn in about 1.9 seconds.
  relogio_.setInterval(80);
  connect(&relogio_, &QTimer::timeout, this, [this] {
    passo_ = (passo_ + 1) % Passos;
    update();
  });
}

QSize TAnimacaoPesquisa::sizeHint() const { return QSize(fontMetrics().height() * 5, fontMetrics().height() * 4); }

void TAnimacaoPesquisa::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  relogio_.start();
}

void TAnimacaoPesquisa::hideEvent(QHideEvent* evento) {
  relogio_.stop();
  QWidget::hideEvent(evento);
}

void TAnimacaoPesquisa::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal lado = std::min(width(), height()) - 4;
  // For a 100 x 84 widget lado is 80, so the sheet is 64 wide and 80 high, with its left edge at
  // 18.
  const QRectF folha((width() - lado * 0.8) / 2, 2, lado * 0.8, lado);
  p.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
  p.setBrush(palette().color(QPalette::Base));
  p.drawRect(folha);
  p.setPen(QPen(QColor(0, 128, 128), 2));
  for (int i = 1; i <= 5; ++i) {
    const qreal y = folha.top() + folha.height() * i / 6.5;
    p.drawLine(QPointF(folha.left() + 6, y), QPointF(folha.right() - 6, y));
  }
  // The glass goes round the form, one turn per cycle.
  const qreal angulo = 2 * M_PI * passo_ / Passos;
  // y grows downwards, so the glass turns clockwise: step 0 is right of the centre and step 6 is
  // below it.
  const QPointF centro(folha.center().x() + std::cos(angulo) * folha.width() * 0.3,
                       folha.center().y() + std::sin(angulo) * folha.height() * 0.3);
  const qreal raio = lado * 0.18;
  p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(centro + QPointF(raio * 0.7, raio * 0.7), centro + QPointF(raio * 1.6, raio * 1.6));
  p.setBrush(QColor(255, 255, 255, 160));
  p.drawEllipse(centro, raio, raio);
}

} // namespace gdlumo
