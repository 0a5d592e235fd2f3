#pragma once
// The pages a report has generated, each kept as a recorded picture in
// report units (tenths of a millimetre from the paper's top-left corner)
// with the texts to draw over it.

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPicture>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <deque>

namespace platform::report {

// Report units per inch: the unit is a tenth of a millimetre.
inline constexpr double kUnitsPerInch = 254.0;

// One text: left end of its baseline, in report units. Texts are kept
// beside the picture, not in it, so that they scale exactly on every device
// and the plain-text output can place them.
enum class Align { Left, Center, Right };

// `anchor` is the x of the label's left end, centre or right end as it is
// aligned: the plain-text output keeps that point in place.
struct TextRun {
  QPointF baseline;
  QString text;
  QFont font;
  Align align = Align::Left;
  double anchor = 0;
};

struct RecordedPage {
  QPicture picture;
  std::vector<TextRun> texts;
};

class PageStore {
public:
  PageStore(const QPageSize& paper, QPageLayout::Orientation orientation);

  const QPageSize& paper() const { return paper_; }
  QPageLayout::Orientation orientation() const { return orientation_; }
  // Size of a page in report units, oriented.
  QSizeF pageSize() const;

  int count() const { return static_cast<int>(pages_.size()); }
  // Pages are numbered from 1.
  const RecordedPage& page(int number) const { return pages_.at(static_cast<size_t>(number - 1)); }
  void add(RecordedPage page) { pages_.push_back(std::move(page)); }

private:
  QPageSize paper_;
  QPageLayout::Orientation orientation_;
  std::deque<RecordedPage> pages_;
};

} // namespace platform::report
