#pragma once
// The preview control: one page of a page store at a time, zoomed to the
// whole page, to 100 % or to the page width, with scroll bars.

#include "platform/report/PageStore.h"

#include <QScrollArea>
#include <memory>

namespace platform::report {

class PreviewView : public QScrollArea {
  Q_OBJECT

public:
  enum class Zoom { WholePage, Normal, PageWidth };

  explicit PreviewView(QWidget* parent = nullptr);
  ~PreviewView() override;

  void setPageStore(std::shared_ptr<PageStore> store);
  const std::shared_ptr<PageStore>& pageStore() const { return store_; }
  // Pages available now (the store may still be growing).
  int pageCount() const { return store_ ? store_->count() : 0; }

  // The page shown, from 1 (1 also while the store is empty).
  int pageNumber() const { return page_; }
  void setPageNumber(int page);

  Zoom zoom() const { return zoom_; }
  void setZoom(Zoom zoom);
  // Screen pixels per report unit at the current zoom.
  double scale() const;

  // Redraws after pages were added.
  void pagesChanged();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  class Canvas;
  void relayout();
  // The width the vertical scroll bar takes from the viewport when shown.
  int verticalBarWidth() const;

  std::shared_ptr<PageStore> store_;
  Canvas* canvas_;
  int page_ = 1;
  Zoom zoom_ = Zoom::Normal;
};

} // namespace platform::report
