#pragma once
// A band of a report: a strip of fixed height with labels, lines and
// pictures placed in report units relative to the band's top-left corner.
// A label's text is either fixed or an expression evaluated each time the
// band prints.
//
// Word-wrapped text: a label with wordWrap set breaks its text into the
// lines that the width of its rect holds (wrapText() of ReportText.h) and
// draws them one under the other from the rect's top, each aligned in the
// rect, lineHeight() apart. It shows as many lines as its rect is high (at
// least one), unless it also has stretch set: then the text is measured
// each time the band prints, the label grows to the height of all its lines
// and the band grows by as much, and so do the band's shapes that have
// stretch set (column rules, frames). A band never shrinks below its
// height. wrappedHeight() gives the same measure to a report that sizes a
// band itself.
//
// A band with startsNewPage set begins a new page when it prints, unless
// the page holds nothing yet but its page header.

#include "platform/report/PageStore.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QPainter;

namespace platform::report {

enum class BandType {
  PageHeader,
  Title,
  ColumnHeader,
  GroupHeader,
  Detail,
  GroupFooter,
  Summary,
  PageFooter,
  Child,
  SubDetailHeader,
  SubDetail,
  SubDetailFooter
};

// A font sized in points for report units.
QFont reportFont(const QString& family, double points, bool bold = false);
// The report's ordinary fonts: proportional and fixed pitch.
QFont sansFont(double points, bool bold = false);
QFont monoFont(double points, bool bold = false);

struct Label {
  QString name;
  QRectF rect;  // the text starts at the left, centre or right of the rect, baseline by its top
  QString text;
  std::function<QString()> expression;  // when set, replaces text at print time
  QFont font = sansFont(8);
  Align align = Align::Left;
  bool visible = true;
  bool wordWrap = false;
  bool stretch = false;  // with wordWrap: grows with its text, and its band with it

  QString currentText() const { return expression ? expression() : text; }
  // With wordWrap: the lines of `text` in the rect's width, kept for the
  // next call with the same text, font and width (a band measures, then
  // draws; a page header wraps the same title on every page).
  const QStringList& wrappedLines(const QString& text) const;

  // The font's ascent, and the widths of texts in it, kept for as long as
  // the font stays: labels print the same texts page after page, and an
  // amount column prints the same amounts line after line. A text of digits
  // and their punctuation is as wide as its characters together (the
  // report fonts neither kern nor join them): its width is their sum, from
  // the advances kept for each.
  double ascent() const;
  double textWidth(const QString& text) const;

  // What wrappedLines(), ascent() and textWidth() keep.
  mutable QString wrappedText_;
  mutable QFont wrappedFont_;
  mutable double wrappedWidth_ = -1;
  mutable QStringList wrappedLines_;
  mutable QFont measuredFont_;
  mutable double ascent_ = -1;
  // Widths by text, direct-mapped on the text's hash: a text met again
  // finds its width at once, a new one only takes the place of the one
  // there.
  struct MeasuredText {
    QString text;
    double width = -1;
  };
  mutable std::vector<MeasuredText> widths_;
  // Advances of the characters of amounts, numbers and dates, by code (-1:
  // not measured yet); empty when the font's spacing makes a text more than
  // the sum of its characters.
  mutable std::vector<double> advances_;
};

struct Shape {
  enum class Kind { Line, Rectangle };
  Kind kind = Kind::Line;
  QRectF rect;  // a line runs from the rect's top-left to its top-right
  double penWidth = 3;
  bool visible = true;
  bool stretch = false;  // grows in height as its band stretches
};

struct Picture {
  QRectF rect;
  QImage image;
  bool visible = true;
};

class Band {
public:
  Band(BandType type, double height) : type_(type), height_(height) {}
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  BandType type() const { return type_; }
  double height() const { return height_; }
  void setHeight(double height) { height_ = height; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool startsNewPage() const { return startsNewPage_; }
  void setStartsNewPage(bool starts) { startsNewPage_ = starts; }
  // The height the band takes if it prints now: its height, grown as its
  // stretching labels' texts need (measured now).
  double stretchedHeight() const;

  Label& addLabel(const QString& name, const QRectF& rect, const QString& text = {}, Align align = Align::Left);
  Label& addLabel(const QString& name, const QRectF& rect, std::function<QString()> expression,
                  Align align = Align::Left);
  Shape& addLine(const QRectF& rect, double penWidth = 3);
  Shape& addRectangle(const QRectF& rect, double penWidth = 3);
  Picture& addPicture(const QRectF& rect, const QImage& image);

  // nullptr when the band has no label of that name.
  Label* label(const QString& name);
  const std::deque<Label>& labels() const { return labels_; }
  const std::deque<Shape>& shapes() const { return shapes_; }
  const std::deque<Picture>& pictures() const { return pictures_; }

  // Runs before the band prints; clearing the flag skips the band (and its
  // child) this time.
  std::function<void(Band&, bool& print)> beforePrint;
  // Runs after the band printed or was skipped.
  std::function<void(Band&, bool printed)> afterPrint;
  // Extra drawing after the band's elements, in band coordinates; the rect
  // is as high as the band printed (stretched).
  std::function<void(QPainter&, const QRectF& bandRect)> paint;

  // A band printed right after this one whenever this one prints.
  Band* child() const { return child_; }
  void setChild(Band* child) { child_ = child; }

private:
  BandType type_;
  double height_;
  bool enabled_ = true;
  bool startsNewPage_ = false;
  std::deque<Label> labels_;
  std::deque<Shape> shapes_;
  std::deque<Picture> pictures_;
  Band* child_ = nullptr;
};

} // namespace platform::report
