/*
 * Lays out a report made of bands and records it page by page. prepare() pulls rows through
 * needData and hands each band to printBand(), which starts a new page when room runs out, lets
 * drawBand() draw at y_ and moves y_ down. page_ and painter_ exist from startPage() until
 * endPage() moves the page into store_ and emits pageAvailable. Events are pumped between rows,
 * which is how a cancel gets in; the loops look at cancelRequested_ for it.
 */
#include "platform/report/Report.h"

#include "platform/windows/EventPump.h"
#include "platform/report/ReportText.h"

#include <QPainter>
#include <algorithm>

namespace platform::report {

Report::Report(QString title, QObject* parent) : QObject(parent), title_(std::move(title)) {}

Report::~Report() = default;

// The temporary store serves just to work out the page size for the orientation, so this works
// before prepare().
double Report::bandWidth() const {
  return PageStore(paper_, orientation_).pageSize().width() - margins_.left() - margins_.right();
}

// Gives the first band of the type, or null. addBand() keeps some types unique; for the others the
// earliest added wins.
Band* Report::single(BandType type) const {
  for (const auto& b : bands_)
    if (b->type() == type) return b.get();
  return nullptr;
}

// Adding a second band of a unique type destroys the first, so references to that one must not be
// kept. Other references survive later additions, as each band has its own allocation.
Band& Report::addBand(BandType type, double height) {
  const bool onlyOne = type == BandType::PageHeader || type == BandType::Title || type == BandType::Detail ||
                       type == BandType::Summary || type == BandType::PageFooter;
  if (onlyOne)
    std::erase_if(bands_, [type](const std::unique_ptr<Band>& b) { return b->type() == type; });
  bands_.push_back(std::make_unique<Band>(type, height));
  return *bands_.back();
}

Band& Report::addChild(Band& parent, double height) {
  bands_.push_back(std::make_unique<Band>(BandType::Child, height));
  parent.setChild(bands_.back().get());
  return *bands_.back();
}

// Groups are added from the outermost inwards: a change in one also closes and reopens those added
// after it. Header and footer may be null.
void Report::addGroup(std::function<QString()> key, Band* header, Band* footer) {
  groups_.push_back(Group{std::move(key), header, footer, QString()});
}

int Report::pagesGenerated() const { return store_ ? store_->count() : 0; }

// Height left above the page footer. With a page of 1000, a bottom margin of 40, a footer of 30
// and y_ at 800, 130 remain. The footer's room is kept on the last page as well.
double Report::spaceLeft() const {
  if (!store_) return 0;
  Band* footer = single(BandType::PageFooter);
  return store_->pageSize().height() - margins_.bottom() - (footer && footer->enabled() ? footer->height() : 0) - y_;
}

void Report::setProgress(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == progress_) return;
  progress_ = percent;
  emit progressChanged(percent);
}

// Returns false if cancelled or already running; the second can happen because events are handled
// during a run.
bool Report::prepare() {
  if (generating_) return false;
  generating_ = true;
  cancelRequested_ = false;
  pageNumber_ = 0;
  y_ = 0;
  progress_ = 0;
  store_ = std::make_shared<PageStore>(paper_, orientation_);
  for (Group& g : groups_) g.current.clear();

  // The new store already exists here, so this hook can attach a preview to it.
  if (beforePrint) beforePrint();

  bool first = true;
  bool any = false;
  if (needData) {
    while (!cancelRequested_) {
      // The first row is fetched before a page is started, so a report without data produces no
      // page.
      const bool more = needData();
      if (!more || cancelRequested_) break;
      if (first) {
        startPage();
        if (Band* title = single(BandType::Title)) printBand(*title);
        if (Band* columns = single(BandType::ColumnHeader)) printBand(*columns);
      }
      if (first) {
        openGroups(0);
      } else {
        // The outermost changed key decides. With region and city, a new city closes and opens
        // city alone; a new region prints the footers of city and region, then the headers of
        // region and city. needData() has already moved on when the footers print.
        for (size_t i = 0; i < groups_.size(); ++i) {
          if (groups_[i].key() != groups_[i].current) {
            closeGroups(i);
            openGroups(i);
            break;
          }
        }
      }
      first = false;
      any = true;
      if (Band* detail = single(BandType::Detail)) printBand(*detail);
      printSubDetail();
      pumpEvents();
    }
  } else {
    startPage();
    if (Band* title = single(BandType::Title)) printBand(*title);
    any = true;
  }

  if (any) {
    if (!cancelRequested_) {
      if (needData) closeGroups(0);
      if (Band* summary = single(BandType::Summary)) printBand(*summary);
    }
    // Runs after a cancel as well, so the page begun is kept, without group footers and summary.
    endPage(true);
  }
  if (!cancelRequested_) setProgress(100);
  if (afterPrint) afterPrint();
  generating_ = false;
  return !cancelRequested_;
}

// The first sub-row is fetched before the header, so a row without sub-rows prints neither header
// nor footer.
void Report::printSubDetail() {
  if (!subDetail_.detail || !subDetail_.needData) return;
  if (cancelRequested_ || !subDetail_.needData()) return;
  if (subDetail_.header) printBand(*subDetail_.header);
  do {
    printBand(*subDetail_.detail);
    pumpEvents();
  } while (!cancelRequested_ && subDetail_.needData());
  if (subDetail_.footer && !cancelRequested_) printBand(*subDetail_.footer);
}

void Report::closeGroups(size_t from) {
  // Innermost footer first. Testing before the decrement lets the unsigned index stop correctly at
  // from = 0.
  for (size_t i = groups_.size(); i-- > from;)
    if (groups_[i].footer) printBand(*groups_[i].footer);
}

void Report::openGroups(size_t from) {
  for (size_t i = from; i < groups_.size(); ++i) {
    groups_[i].current = groups_[i].key();
    if (groups_[i].header) printBand(*groups_[i].header);
  }
}

void Report::startPage() {
  ++pageNumber_;
  page_ = std::make_unique<RecordedPage>();
  painter_ = std::make_unique<QPainter>(&page_->picture);
  painter_->setRenderHint(QPainter::TextAntialiasing);
  y_ = margins_.top();
  if (Band* header = single(BandType::PageHeader); header && (pageNumber_ > 1 || firstPageHeader))
    printBand(*header);
  // Marks where the header ended; y_ still near it means the page has no body yet.
  bodyTop_ = y_;
}

void Report::newPage() {
  if (!page_) return;
  // A page holding just its header is discarded and its number reused, so a break asked for twice
  // leaves no blank page. The painter must end before its picture is destroyed.
  if (y_ <= bodyTop_ + 0.5) {
    painter_->end();
    painter_.reset();
    page_.reset();
    --pageNumber_;
  } else {
    endPage(false);
  }
  startPage();
}

void Report::endPage(bool last) {
  if (!page_) return;
  Band* footer = single(BandType::PageFooter);
  if (footer && footer->enabled() && (!last || lastPageFooter)) {
    bool print = true;
    if (footer->beforePrint) footer->beforePrint(*footer, print);
    // Drawn at a fixed place through drawBand(), since printBand() could start another page from
    // here.
    if (print)
      drawBand(*footer, store_->pageSize().height() - margins_.bottom() - footer->height(), footer->height());
    if (footer->afterPrint) footer->afterPrint(*footer, print);
  }
  painter_->end();
  painter_.reset();
  // The picture's bounds are the whole paper, whatever was drawn.
  page_->picture.setBoundingRect(QRectF(QPointF(0, 0), store_->pageSize()).toRect());
  store_->add(std::move(*page_));
  page_.reset();
  emit pageAvailable(store_->count());
}

void Report::printBand(Band& band) {
  if (!band.enabled()) return;
  bool print = true;
  if (band.beforePrint) band.beforePrint(band, print);
  if (print) {
    const bool header = band.type() == BandType::PageHeader;
    // A band that begins a page, on a page that holds more than its header.
    if (band.startsNewPage() && !header && page_ && y_ > bodyTop_ + 0.5) {
      endPage(false);
      startPage();
    }
    // Measured after beforePrint, which may have changed the texts.
    const double height = band.stretchedHeight();
    // With 20 left, a band of 35 moves to a new page. This breaks at most once, so a band taller
    // than a page is drawn past the bottom. Headers are exempt because startPage() prints them
    // itself.
    if (height > spaceLeft() && y_ > margins_.top() + 0.5 && !header) {
      endPage(false);
      startPage();
    }
    drawBand(band, y_, height);
    y_ += height;
  }
  if (band.afterPrint) band.afterPrint(band, print);
  if (print && band.child()) printBand(*band.child());
}

void Report::drawBand(Band& band, double top, double height) {
  QPainter& p = *painter_;
  const double left = margins_.left();
  // A band of 20 drawn 32 high has a growth of 12, which stretching shapes add to their height.
  const double growth = height - band.height();
  for (const Picture& pic : band.pictures())
    if (pic.visible && !pic.image.isNull()) p.drawImage(pic.rect.translated(left, top), pic.image);
  for (const Shape& s : band.shapes()) {
    if (!s.visible) continue;
    p.setPen(QPen(Qt::black, s.penWidth));
    p.setBrush(Qt::NoBrush);
    QRectF r = s.rect.translated(left, top);
    if (s.stretch) r.setHeight(r.height() + growth);
    if (s.kind == Shape::Kind::Line)
      p.drawLine(r.topLeft(), r.topRight());
    else
      p.drawRect(r);
  }
  for (const Label& l : band.labels()) {
    if (!l.visible) continue;
    const QString text = l.currentText();
    if (text.isEmpty()) continue;
    const QRectF r = l.rect.translated(left, top);
    if (!l.wordWrap) {
      addText(l, text, r, r.top());
      continue;
    }
    const QStringList& lines = l.wrappedLines(text);
    // Without stretch, a rect of 30 with lines of 12 shows 2 lines, and one of 8 still shows 1.
    const double step = lineHeight(l.font);
    // Without stretch the rect holds what it can, one line at least.
    const auto shown = l.stretch ? lines.size()
                                 : std::clamp<qsizetype>(static_cast<qsizetype>(r.height() / step), 1, lines.size());
    for (qsizetype i = 0; i < shown; ++i)
      if (!lines[i].isEmpty()) addText(l, lines[i], r, r.top() + static_cast<double>(i) * step);
  }
  if (band.paint) {
    // Saving the state keeps the hook's pen and origin from reaching later bands.
    p.save();
    p.translate(left, top);
    band.paint(p, QRectF(0, 0, bandWidth(), height));
    p.restore();
  }
}

// Stores the text as a run beside the picture. For a rect from 100 to 200 and a text 40 wide,
// right alignment gives x 160 and anchor 200, centring x 130 and anchor 150.
void Report::addText(const Label& label, const QString& text, const QRectF& rect, double top) {
  double x = rect.left();
  if (label.align != Align::Left) {
    const double width = label.textWidth(text);
    x = label.align == Align::Right ? rect.right() - width : rect.left() + (rect.width() - width) / 2;
  }
  const QPointF baseline(x, top + label.ascent());
  const double anchor = label.align == Align::Left    ? rect.left()
                        : label.align == Align::Right ? rect.right()
                                                      : rect.center().x();
  page_->texts.push_back(TextRun{baseline, text, label.font, label.align, anchor});
}

} // namespace platform::report
