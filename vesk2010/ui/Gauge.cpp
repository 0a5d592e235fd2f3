/*
 * Draws progress as text, bar, pie or needle. A setter given a new value goes through Repaint,
 * except that SetProgress does so only when the truncated percentage moves. paintEvent copies what
 * Render builds: the shape on a black overlay, XORed onto a black image, then the percentage text
 * XORed over that, and the border last. Shapes and text both come from PercentDone, so they agree.
 */
#include "vesk2010/ui/Gauge.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace vesk {

TGauge::TGauge(QWidget* owner) : QWidget(owner) {
  resize(100, 100);
  // Qt skips erasing the background, so paintEvent must cover the whole widget, as Render's
  // full-size image does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::Repaint() {
  // Counts requests, not paints: Qt may merge several update calls into one paintEvent.
  ++repaints_;
  update();
}

void TGauge::SetKind(TGaugeKind k) {
  if (k == kind_) return;
  kind_ = k;
  Repaint();
}

void TGauge::SetShowText(bool v) {
  if (v == showText_) return;
  showText_ = v;
  Repaint();
}

void TGauge::SetBorderStyle(TBorderStyle b) {
  if (b == border_) return;
  border_ = b;
  Repaint();
}

void TGauge::SetForeColor(const QColor& c) {
  if (c == fore_) return;
  fore_ = c;
  Repaint();
}

void TGauge::SetBackColor(const QColor& c) {
  if (c == back_) return;
  back_ = c;
  Repaint();
}

void TGauge::SetMinValue(std::int64_t v) {
  if (v == min_) return;
  // Loading skips this check so that limits can arrive in either order; otherwise a throw leaves
  // the gauge unchanged.
  if (v > max_ && !loading_)
    throw EInvalidOperation("Value must be between -2147483647 and " + std::to_string(max_ - 1));
  min_ = v;
  if (progress_ < v) progress_ = v;
  Repaint();
}

void TGauge::SetMaxValue(std::int64_t v) {
  if (v == max_) return;
  if (v < min_ && !loading_)
    throw EInvalidOperation("Value must be between " + std::to_string(min_ + 1) + " and 2147483647");
  max_ = v;
  if (progress_ > v) progress_ = v;
  Repaint();
}

void TGauge::SetProgress(std::int64_t v) {
  v = std::max(min_, std::min(max_, v));
  if (v == progress_) return;
  // With limits 0 and 1000, going from 500 to 509 stays at 50% and costs no repaint.
  std::int64_t antes = PercentDone();
  progress_ = v;
  if (PercentDone() != antes) Repaint();
}

std::int64_t TGauge::PercentDone() const {
  // Equal limits are allowed and would divide by zero below.
  if (max_ == min_) return 0;
  long double p = static_cast<long double>(progress_ - min_) / static_cast<long double>(max_ - min_) * 100.0L;
  // Truncated, so 2 of 3 gives 66 and 100 appears only at the maximum.
  return static_cast<std::int64_t>(std::trunc(p));
}

int TGauge::Share(int length) const {
  return static_cast<int>(std::trunc(length * (static_cast<double>(PercentDone()) * 0.01)));
}

QImage TGauge::Render() const {
  QImage image(size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  QRect area = rect();
  if (border_ == TBorderStyle::Single) area.adjust(1, 1, -1, -1);
  // One more than the area's width: a 100-pixel bordered gauge has w = 99, so 50% fills 49 pixels
  // and 100% is clipped to the 98 inside.
  const int w = area.width() + 1;
  const int h = area.height() + 1;

  QImage overlay(size(), QImage::Format_RGB32);
  overlay.fill(Qt::black);
  {
    QPainter p(&overlay);
    QColor controlColor = palette().color(QPalette::Window);
    switch (kind_) {
      case TGaugeKind::Text:
        p.fillRect(area, back_);
        break;
      case TGaugeKind::HorizontalBar: {
        p.fillRect(area, back_);
        int share = std::min(Share(w), w);
        if (share > 0) p.fillRect(QRect(area.left(), area.top(), share, h - 1).intersected(area), fore_);
        break;
      }
      case TGaugeKind::VerticalBar: {
        p.fillRect(area, back_);
        int share = std::min(Share(h), h - 1);
        if (share > 0) p.fillRect(QRect(area.left(), area.top() + h - 1 - share, w - 1, share).intersected(area), fore_);
        break;
      }
      case TGaugeKind::Pie: {
        p.fillRect(area, controlColor);
        p.setPen(fore_);
        p.setBrush(back_);
        p.drawEllipse(area);
        if (PercentDone() > 0) {
          p.setBrush(fore_);
          // Qt counts sixteenths of a degree and a negative span runs clockwise: 25% gives -1440,
          // a quarter turn from twelve o'clock.
          int span = static_cast<int>(-PercentDone() * 360 * 16 / 100);
          p.drawPie(area, 90 * 16, span);
        }
        break;
      }
      case TGaugeKind::Needle: {
        p.fillRect(area, controlColor);
        p.setPen(fore_);
        p.setBrush(back_);
        // Twice the area's height, so the ellipse's upper half fills the area.
        QRect half(area.left(), area.top(), area.width(), area.height() * 2);
        p.drawChord(half, 0, 180 * 16);
        p.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
        if (PercentDone() > 0) {
          // The needle points left near 0%, straight up at 50% and right at 100%.
          double angle = M_PI * static_cast<double>(PercentDone()) / 100.0;
          double cx = area.width() / 2.0;
          p.drawLine(QPointF(area.left() + cx, area.bottom()),
                     QPointF(area.left() + cx * (1 - std::cos(angle)), area.top() + (area.height() - 1) * (1 - std::sin(angle))));
        }
        break;
      }
    }
  }
  {
    QPainter p(&image);
    // XOR with black leaves the overlay's colours as they are.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(0, 0, overlay);
  }
  if (showText_) {
    QImage text(size(), QImage::Format_RGB32);
    text.fill(Qt::black);
    {
      QPainter p(&text);
      p.setFont(font());
      p.setPen(Qt::white);
      p.drawText(area, Qt::AlignCenter, QString::number(PercentDone()) + "%");
    }
    QPainter p(&image);
    // White text inverts what lies under it, so the digits change colour where the bar's edge
    // crosses them.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(0, 0, text);
  }
  if (border_ == TBorderStyle::Single) {
    QPainter p(&image);
    p.setPen(Qt::black);
    // The one-pixel pen draws past the rectangle's right and bottom, hence the -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  return image;
}

void TGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Render());
}

} // namespace vesk
