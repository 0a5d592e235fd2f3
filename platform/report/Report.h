#pragma once
// The band-report engine. A report is a set of bands; generation asks the
// report for records one at a time (needData) and lays the bands out on
// pages, each recorded into a fresh page store:
//
//   page header (every page; on the first only with firstPageHeader)
//   title (first page)
//   for each record: group footers/headers where a group key changes,
//                    the detail band and its children
//   group footers, summary
//   page footer (at the bottom of every page; on the last only with
//                lastPageFooter)
//
// A sub-detail runs after each record's detail band: its own needData is
// asked once before its header prints; when that first answer is "no more
// data" nothing of it prints for the record; else the header, the sub-detail
// band for each record it answers, then its footer.
//
// A band that would pass the page footer's top goes to a new page (with
// the height it stretches to, see Band.h); a band marked to begin a new page
// begins one. Events
// are plain callbacks; generation pumps window events between records and
// stops at the next record once cancel() was called.
//
// A report fed by needData that answers "no more data" at once produces no
// page at all.

#include "platform/report/Band.h"
#include "platform/report/PageStore.h"

#include <QMarginsF>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace platform::report {

class Report : public QObject {
  Q_OBJECT

public:
  explicit Report(QString title, QObject* parent = nullptr);
  ~Report() override;

  const QString& title() const { return title_; }
  void setTitle(const QString& title) { title_ = title; }

  void setPaper(const QPageSize& paper) { paper_ = paper; }
  const QPageSize& paper() const { return paper_; }
  void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }
  QPageLayout::Orientation orientation() const { return orientation_; }
  // Margins in report units.
  void setMargins(const QMarginsF& margins) { margins_ = margins; }
  const QMarginsF& margins() const { return margins_; }
  // Width between the margins, in report units.
  double bandWidth() const;

  bool firstPageHeader = true;
  bool lastPageFooter = true;

  // Bands are owned by the report. Adding a second band of a single kind
  // (page header, title, detail, summary, page footer) replaces the first.
  Band& addBand(BandType type, double height);
  Band& addChild(Band& parent, double height);
  // The first band of a kind, or nullptr.
  Band* band(BandType type) const { return single(type); }
  // A group: when key() changes between records, the footer closes the
  // previous group and the header opens the next. Either band may be null.
  void addGroup(std::function<QString()> key, Band* header, Band* footer);
  // The sub-detail printed after every record's detail band (see above).
  // Its bands are added with the types SubDetailHeader, SubDetail and
  // SubDetailFooter; either of the header and footer may be absent.
  struct SubDetail {
    Band* header = nullptr;
    Band* detail = nullptr;
    Band* footer = nullptr;
    std::function<bool()> needData;
  };
  void setSubDetail(SubDetail subDetail) { subDetail_ = std::move(subDetail); }
  // Key of the open group `index` (in the order added); while its footer
  // prints it is still the key of the group being closed.
  QString groupKey(size_t index) const { return index < groups_.size() ? groups_[index].current : QString(); }

  // Generation events.
  std::function<void()> beforePrint;
  std::function<void()> afterPrint;
  // Loads the next record and answers true, or answers false at the end.
  std::function<bool()> needData;

  // Generates the report into a new page store; false when cancelled.
  bool prepare();
  void cancel() { cancelRequested_ = true; }
  // From needData: what prints next starts on a new page; the current page
  // is closed with its footer. A page that holds nothing but its header is
  // laid out again instead, so that its header shows what needData just
  // set (no blank page). Before the first page it does nothing.
  void newPage();
  bool generating() const { return generating_; }
  bool cancelled() const { return cancelRequested_; }

  // During generation: the page being laid out (from 1 in this generation)
  // and the position reached on it, report units from the paper's top.
  int pageNumber() const { return pageNumber_; }
  double currentY() const { return y_; }
  // Pages finished so far in this generation.
  int pagesGenerated() const;
  // During generation: the room left on the page being laid out, from the
  // position reached down to the top of its page footer (report units).
  double spaceLeft() const;

  void setProgress(int percent);
  int progress() const { return progress_; }

  // The store the last generation wrote (also while it writes). It is
  // shared: whoever shows the pages keeps them after the report lets go.
  std::shared_ptr<PageStore> pageStore() const { return store_; }
  void releasePageStore() { store_.reset(); }

signals:
  void pageAvailable(int pages);
  void progressChanged(int percent);

private:
  struct Group {
    std::function<QString()> key;
    Band* header;
    Band* footer;
    QString current;
  };

  Band* single(BandType type) const;
  void startPage();
  void endPage(bool last);
  void printBand(Band& band);
  void drawBand(Band& band, double top, double height);
  // One line of a label's text, its top at `top`, aligned in `rect`.
  void addText(const Label& label, const QString& text, const QRectF& rect, double top);
  void closeGroups(size_t from);
  void openGroups(size_t from);
  void printSubDetail();

  QString title_;
  QPageSize paper_{QPageSize::A4};
  QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
  QMarginsF margins_{100, 100, 100, 100};
  std::vector<std::unique_ptr<Band>> bands_;
  std::vector<Group> groups_;
  SubDetail subDetail_;

  std::shared_ptr<PageStore> store_;
  std::unique_ptr<RecordedPage> page_;
  std::unique_ptr<QPainter> painter_;
  int pageNumber_ = 0;
  double y_ = 0;
  double bodyTop_ = 0;  // below the page header of the page being laid out
  int progress_ = 0;
  bool generating_ = false;
  bool cancelRequested_ = false;
};

} // namespace platform::report
