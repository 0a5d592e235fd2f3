#include "platform/report/ReportText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace platform::report {

namespace {

// Appends the words of one paragraph as lines. Runs of blanks inside a line
// are kept (an empty part of the split stands for one more blank); a line
// does not start with blanks.
void wrapParagraph(const QString& paragraph, const QFontMetricsF& metrics, double width, QStringList& lines) {
  QString line;
  const auto fits = [&](const QString& t) { return metrics.horizontalAdvance(t) <= width; };
  for (const QString& word : paragraph.split(QLatin1Char(' '))) {
    const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (fits(candidate)) {
      line = candidate;
      continue;
    }
    if (!line.isEmpty()) lines << line;
    line = word;
    if (line.isEmpty()) continue;
    // A word wider than the line is cut where it must be.
    while (!fits(line) && line.size() > 1) {
      qsizetype n = line.size() - 1;
      while (n > 1 && !fits(line.left(n))) --n;
      lines << line.left(n);
      line = line.mid(n);
    }
  }
  if (!line.isEmpty()) lines << line;
}

} // namespace

QStringList wrapText(const QString& text, const QFont& font, double width) {
  QStringList lines;
  const QFontMetricsF metrics(font);
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    QString p = paragraph;
    if (p.endsWith(QLatin1Char('\r'))) p.chop(1);
    wrapParagraph(p, metrics, width, lines);
  }
  return lines;
}

double lineHeight(const QFont& font) { return QFontMetricsF(font).lineSpacing(); }

double wrappedHeight(const QString& text, const QFont& font, double width) {
  return static_cast<double>(wrapText(text, font, width).size()) * lineHeight(font);
}

void drawLabel(QPainter& painter, const Label& label, const QColor& colour) {
  const QString text = label.currentText();
  if (text.isEmpty()) return;
  const QFontMetricsF metrics(label.font);
  double x = label.rect.left();
  if (label.align != Align::Left) {
    const double width = metrics.horizontalAdvance(text);
    x = label.align == Align::Right ? label.rect.right() - width : label.rect.left() + (label.rect.width() - width) / 2;
  }
  painter.save();
  painter.setPen(colour);
  painter.setFont(label.font);
  painter.drawText(QPointF(x, label.rect.top() + metrics.ascent()), text);
  painter.restore();
}

} // namespace platform::report
