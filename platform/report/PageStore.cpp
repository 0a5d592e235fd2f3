/*
 * Converts the paper's millimetres to report units and swaps the sides for landscape: A4, 210 by
 * 297 mm, becomes 2970 by 2100.
 */
#include "platform/report/PageStore.h"

namespace platform::report {

PageStore::PageStore(const QPageSize& paper, QPageLayout::Orientation orientation)
    : paper_(paper), orientation_(orientation) {}

QSizeF PageStore::pageSize() const {
  const QSizeF mm = paper_.size(QPageSize::Millimeter);
  const QSizeF units(mm.width() * 10.0, mm.height() * 10.0);
  return orientation_ == QPageLayout::Landscape ? units.transposed() : units;
}

} // namespace platform::report
