/*
 * Decides on a tool tip event whether the widget under it shows its text cut, and if so shows the
 * whole text in a tip. showWholeTextTip picks the text by the kind of widget: for labels and
 * read-only boxes it takes the text and then has it measured against the room, while cutItem does
 * both for an item or a header section. An empty text means nothing is cut and leaves the event to
 * its usual handling.
 */
#include "platform/windows/WholeTextTips.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>

namespace platform {

namespace {

QString plainText(const QLabel* label) {
  QString text = label->text();
  if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
  }
  // A label treats & as a shortcut mark only when it has a buddy. Doubled ones are set aside
  // first, so "Save && &Quit" becomes "Save & Quit".
  if (label->buddy()) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  }
  return text;
}

bool labelCut(const QLabel* label, const QString& text) {
  // Wrapped text is cut in height, not width: the height it needs at the present width decides.
  if (label->wordWrap()) return label->heightForWidth(label->width()) > label->height();
  const QFontMetrics metrics(label->font());
  const QStringList lines = text.split(QLatin1Char('\n'));
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int margin = label->margin();
  const QRect room = label->contentsRect().marginsRemoved(QMargins(margin, margin, margin, margin));
  // indent() is -1 while unset, which max() counts as no indent.
  return room.width() < widest + std::max(0, label->indent()) ||
         room.height() < metrics.height() * static_cast<int>(lines.size()) - metrics.leading();
}

// The room a box leaves its text, as the box lays it out.
bool boxCut(const QLineEdit* box, const QString& text) {
  QStyleOptionFrame option;
  option.initFrom(box);
  // A box without a frame gets width 0, so no border is taken off its room.
  option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  const QRect room =
      box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).marginsRemoved(box->textMargins());
  // Four more pixels are taken off: a room 100 wide holds text up to 96.
  return room.width() - 4 < QFontMetrics(box->font()).horizontalAdvance(text);
}

// QAbstractItemView has no wordWrap() of its own, so each kind of view is asked in turn; other
// kinds count as not wrapping.
bool wraps(const QAbstractItemView* view) {
  if (auto* t = qobject_cast<const QTableView*>(view)) return t->wordWrap();
  if (auto* t = qobject_cast<const QTreeView*>(view)) return t->wordWrap();
  if (auto* l = qobject_cast<const QListView*>(view)) return l->wordWrap();
  return false;
}

// The whole text of the cut item under the point of the list's viewport,
// with the item's place; empty when it shows whole or has a tip of its own.
QString cutItem(QAbstractItemView* view, QPoint at, QRect& area) {
  // Headers come first because a QHeaderView is an item view too, but its sections are not found
  // through indexAt().
  if (auto* header = qobject_cast<QHeaderView*>(view)) {
    const int section = header->logicalIndexAt(at);
    const QAbstractItemModel* model = header->model();
    // Outside the sections the index is -1. Any tool tip value set on a section suppresses this
    // one, even an empty string, whereas a cell's empty tip below does not.
    if (section < 0 || !model || model->headerData(section, header->orientation(), Qt::ToolTipRole).isValid())
      return {};
    const bool horizontal = header->orientation() == Qt::Horizontal;
    if (header->sectionSize(section) >= header->sectionSizeHint(section)) return {};
    const int start = header->sectionViewportPosition(section);
    area = horizontal ? QRect(start, 0, header->sectionSize(section), header->height())
                      : QRect(0, start, header->width(), header->sectionSize(section));
    return model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
  }
  const QModelIndex index = view->indexAt(at);
  if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty()) return {};
  const QString text = index.data(Qt::DisplayRole).toString();
  const QRect rect = view->visualRect(index);
  if (text.trimmed().isEmpty() || rect.width() >= view->sizeHintForIndex(index).width()) return {};
  if (wraps(view)) {
    // The height of 100000 leaves wrapping unlimited downwards: a cell 108 wide wraps its text at
    // 100, and max() keeps the width positive in very narrow cells. The width is checked as well,
    // since a single long word does not break.
    const QRect needed =
        QFontMetrics(view->font()).boundingRect(QRect(0, 0, std::max(1, rect.width() - 8), 100000), Qt::TextWordWrap, text);
    if (needed.height() <= rect.height() && needed.width() <= rect.width()) return {};
  }
  area = rect;
  return text;
}

} // namespace

bool showWholeTextTip(QObject* receiver, QEvent* event) {
  if (event->type() != QEvent::ToolTip || !receiver->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(receiver);
  const QPoint at = static_cast<QHelpEvent*>(event)->pos();
  QString text;
  QRect area = widget->rect();
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (!label->toolTip().isEmpty() || !label->pixmap().isNull()) return false;
    text = plainText(label);
    if (!labelCut(label, text)) return false;
  } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
    if (!box->toolTip().isEmpty() || !box->isReadOnly()) return false;
    // displayText() follows the echo mode, so a masked box would show its mask and not what it
    // holds.
    text = box->displayText().trimmed();
    if (!boxCut(box, text)) return false;
  } else if (auto* view = qobject_cast<QAbstractItemView*>(widget->parentWidget()); view && view->viewport() == widget) {
    // An item view gets its tool tip events at the viewport, hence the look at the parent; the
    // position is then already in the coordinates indexAt() expects. area shrinks to the item, so
    // the tip goes when the mouse leaves it.
    text = cutItem(view, at, area);
  }
  if (text.trimmed().isEmpty()) return false;
  QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, widget, area);
  event->accept();
  return true;
}

} // namespace platform
