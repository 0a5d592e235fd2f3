#include "platform/report/PreviewView.h"

#include "platform/report/ReportOutput.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace platform::report {
namespace {
constexpr int kGap = 12;  // grey border around the page, in screen pixels
}

class PreviewView::Canvas : public QWidget {
public:
  explicit Canvas(PreviewView* view) : QWidget(view), view_(view) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    const auto& store = view_->pageStore();
    if (!store || store->count() == 0) return;
    const double s = view_->scale();
    const QSizeF size = store->pageSize() * s;
    const QRectF paper(kGap, kGap, size.width(), size.height());
    p.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
    p.fillRect(paper, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(paper);
    p.translate(paper.topLeft());
    paintPage(p, *store, std::clamp(view_->pageNumber(), 1, store->count()), s);
  }

private:
  PreviewView* view_;
};

PreviewView::PreviewView(QWidget* parent) : QScrollArea(parent), canvas_(new Canvas(this)) {
  setObjectName(QStringLiteral("QRPreview"));
  setWidget(canvas_);
  setWidgetResizable(false);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  horizontalScrollBar()->setTracking(true);
  verticalScrollBar()->setTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  relayout();
}

PreviewView::~PreviewView() = default;

void PreviewView::setPageStore(std::shared_ptr<PageStore> store) {
  store_ = std::move(store);
  page_ = 1;
  relayout();
}

void PreviewView::setPageNumber(int page) {
  page_ = std::max(1, std::min(page, std::max(1, pageCount())));
  verticalScrollBar()->setValue(0);
  canvas_->update();
}

void PreviewView::setZoom(Zoom zoom) {
  zoom_ = zoom;
  relayout();
}

int PreviewView::verticalBarWidth() const {
  // As the scroll area lays its bar out beside the viewport.
  const QScrollBar* bar = verticalScrollBar();
  int width = bar->sizeHint().width() - style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, bar);
  if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this))
    width += style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, this);
  return std::max(0, width);
}

double PreviewView::scale() const {
  const double normal = logicalDpiX() / kUnitsPerInch;
  const QSizeF page = store_ ? store_->pageSize() : PageStore(QPageSize(QPageSize::A4), QPageLayout::Portrait).pageSize();
  // Measured on the room the view has without scroll bars, not on the
  // viewport of the moment: the fit is then the same whichever bars the
  // last zoom left, on opening as after a click.
  const QSize margin(2 * kGap + 4, 2 * kGap + 4);
  const QSize room = maximumViewportSize() - margin;
  switch (zoom_) {
    case Zoom::Normal:
      return normal;
    case Zoom::PageWidth: {
      const double fit = room.width() / page.width();
      // A page taller than the view brings the vertical bar, which takes
      // its width from the page's.
      if (page.height() * fit <= room.height()) return std::max(0.01, fit);
      return std::max(0.01, (room.width() - verticalBarWidth()) / page.width());
    }
    case Zoom::WholePage:
      return std::max(0.01, std::min(room.width() / page.width(), room.height() / page.height()));
  }
  return normal;
}

void PreviewView::pagesChanged() {
  if (page_ > pageCount()) page_ = std::max(1, pageCount());
  relayout();
}

void PreviewView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  if (zoom_ != Zoom::Normal) relayout();
}

void PreviewView::relayout() {
  const QSizeF page = store_ ? store_->pageSize() : QSizeF(2100, 2970);
  const QSizeF size = page * scale();
  canvas_->resize(static_cast<int>(size.width()) + 2 * kGap + 4, static_cast<int>(size.height()) + 2 * kGap + 4);
  canvas_->update();
}

} // namespace platform::report
