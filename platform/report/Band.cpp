/*
 * Makes the report fonts, measures label texts and fills bands with their elements. Measuring is
 * costly and labels repeat their texts, so each label keeps its wrapped lines, ascent and widths
 * in mutable members, checked against the present font, text and width on every call. Callers may
 * therefore change a label's public fields freely between prints. Those const methods write to the
 * label, so two threads must not measure the same one at once.
 */
#include "platform/report/Band.h"

#include "platform/report/PageStore.h"
#include "platform/report/ReportText.h"

#include <QFontMetricsF>
#include <QHashFunctions>
#include <algorithm>
#include <cmath>

namespace platform::report {

QFont reportFont(const QString& family, double points, bool bold) {
  QFont font(family);
  // Pixels here are report units: 8 points give 8 * 254 / 72 = 28.2, rounded to 28. The minimum of
  // 1 is there because Qt refuses a pixel size of 0.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * kUnitsPerInch / 72.0))));
  font.setBold(bold);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QFont sansFont(double points, bool bold) { return reportFont(QStringLiteral("Liberation Sans"), points, bold); }

QFont monoFont(double points, bool bold) {
  QFont font = reportFont(QStringLiteral("Liberation Mono"), points, bold);
  font.setStyleHint(QFont::Monospace);
  return font;
}

const QStringList& Label::wrappedLines(const QString& text) const {
  if (wrappedWidth_ != rect.width() || wrappedText_ != text || wrappedFont_ != font) {
    wrappedLines_ = wrapText(text, font, rect.width());
    wrappedText_ = text;
    wrappedFont_ = font;
    wrappedWidth_ = rect.width();
  }
  return wrappedLines_;
}

double Label::ascent() const {
  // A changed font drops everything measured in the old one. The 128 slots cover each character
  // additive() accepts, all of them ASCII; left empty, they send textWidth() to whole-text
  // measuring.
  if (ascent_ < 0 || measuredFont_ != font) {
    measuredFont_ = font;
    ascent_ = QFontMetricsF(font).ascent();
    widths_.clear();
    advances_.clear();
    if (!font.kerning() && font.letterSpacing() == 0 && font.wordSpacing() == 0 &&
        font.capitalization() == QFont::MixedCase)
      advances_.assign(128, -1);
  }
  return ascent_;
}

namespace {

// The characters whose advances add up to the width of the text: digits
// and what amounts, numbers, dates and page numbers put between them.
bool additive(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || u == u'.' || u == u',' || u == u'-' || u == u'/' || u == u' ' ||
         u == u'(' || u == u')' || u == u'%' || u == u':' || u == u'*';
}

} // namespace

double Label::textWidth(const QString& text) const {
  ascent();  // the widths kept are of the current font
  if (!advances_.empty() && std::all_of(text.begin(), text.end(), additive)) {
    double width = 0;
    for (const QChar c : text) {
      double& advance = advances_[c.unicode()];
      if (advance < 0) advance = QFontMetricsF(font).horizontalAdvance(c);
      width += advance;
    }
    return width;
  }
  constexpr std::size_t kSlots = 256;
  if (widths_.empty()) widths_.resize(kSlots);
  MeasuredText& slot = widths_[qHash(text) % kSlots];
  // The negative width marks an unused slot, whose empty text would otherwise match an empty
  // string. Two texts that share a slot overwrite each other, which costs a new measurement but
  // never gives a wrong width.
  if (slot.width < 0 || slot.text != text) {
    slot.text = text;
    slot.width = QFontMetricsF(font).horizontalAdvance(text);
  }
  return slot.width;
}

double Band::stretchedHeight() const {
  double height = height_;
  for (const Label& l : labels_) {
    if (!l.visible || !l.wordWrap || !l.stretch) continue;
    const double need = static_cast<double>(l.wrappedLines(l.currentText()).size()) * lineHeight(l.font);
    // The band grows by the largest single excess, not by their sum: height 60 with a rect 40 high
    // and text needing 105 gives 60 + 105 - 40 = 125. A text that fits leaves the height as it
    // was.
    height = std::max(height, height_ + need - l.rect.height());
  }
  return height;
}

Label& Band::addLabel(const QString& name, const QRectF& rect, const QString& text, Align align) {
  // A deque keeps references to its elements valid as more are added at the end, so callers may
  // hold on to the returned label.
  Label& l = labels_.emplace_back();
  l.name = name;
  l.rect = rect;
  l.text = text;
  l.align = align;
  return l;
}

Label& Band::addLabel(const QString& name, const QRectF& rect, std::function<QString()> expression, Align align) {
  Label& l = addLabel(name, rect, QString(), align);
  l.expression = std::move(expression);
  return l;
}

Shape& Band::addLine(const QRectF& rect, double penWidth) {
  Shape& s = shapes_.emplace_back();
  s.kind = Shape::Kind::Line;
  s.rect = rect;
  s.penWidth = penWidth;
  return s;
}

Shape& Band::addRectangle(const QRectF& rect, double penWidth) {
  Shape& s = addLine(rect, penWidth);
  s.kind = Shape::Kind::Rectangle;
  return s;
}

Picture& Band::addPicture(const QRectF& rect, const QImage& image) {
  Picture& p = pictures_.emplace_back();
  p.rect = rect;
  p.image = image;
  return p;
}

Label* Band::label(const QString& name) {
  // With duplicate names the label added first is found.
  for (Label& l : labels_)
    if (l.name == name) return &l;
  return nullptr;
}

} // namespace platform::report
