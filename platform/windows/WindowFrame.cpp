#include "platform/windows/WindowFrame.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {

// The frame the window system reports, once it is known.
std::optional<QMargins> knownFrame(const QWidget* w) { return frameBetween(w->frameGeometry(), w->geometry()); }

int titleBarHeight(const QWidget* window) {
  return window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
}

} // namespace

std::optional<QMargins> frameBetween(const QRect& outside, const QRect& inside) {
  if (outside == inside) return std::nullopt;
  const QMargins m(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                   outside.bottom() - inside.bottom());
  if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0) return std::nullopt;
  return m;
}

QMargins windowFrame(const QWidget* window, const QWidget* like) {
  if (window->windowFlags() & Qt::FramelessWindowHint) return {};
  if (const auto frame = knownFrame(window)) return *frame;
  // A window that is up has the frame its system gives (none on a platform
  // that draws none).
  if (like && like->isVisible()) {
    if (like->frameGeometry() == like->geometry()) return {};
    if (const auto frame = knownFrame(like)) return *frame;
  }
  const int border = 4;
  return QMargins(border, titleBarHeight(window) + border, border, border);
}

void moveFrameTo(QWidget* window, QPoint corner, const QMargins& frame) {
  if (!knownFrame(window)) corner += QPoint(frame.left(), frame.top());
  window->move(corner);
}

QRect keptInside(QRect rect, const QRect& area) {
  if (rect.right() > area.right()) rect.moveRight(area.right());
  if (rect.bottom() > area.bottom()) rect.moveBottom(area.bottom());
  if (rect.left() < area.left()) rect.moveLeft(area.left());
  if (rect.top() < area.top()) rect.moveTop(area.top());
  return rect;
}

void placeFrameInside(QWidget* window, const QRect& outside, const QRect& area, const QMargins& frame) {
  moveFrameTo(window, keptInside(outside, area).topLeft(), frame);
}

void centreFrameIn(QWidget* window, const QRect& area, const QMargins& frame) {
  const QSize outside = window->size().grownBy(frame);
  const QPoint corner(area.x() + (area.width() - outside.width()) / 2,
                      area.y() + (area.height() - outside.height()) / 2);
  placeFrameInside(window, QRect(corner, outside), area, frame);
}

QFont titleFont() {
  // Window systems draw the title in a bold face of the title bars' font.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  return font;
}

int titleBarRoom(const QWidget* window) {
  // The window's icon and three buttons, each about a title bar's height
  // wide, and as much again around the title.
  return 5 * titleBarHeight(window);
}

int widthForTitle(const QWidget* window, const QString& title) {
  return QFontMetrics(titleFont()).horizontalAdvance(title) + titleBarRoom(window);
}

} // namespace platform
