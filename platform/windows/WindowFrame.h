#pragma once
// The frame the window system puts around a top-level window, and placing
// a window by its frame: the frame is known only once the window is up, and
// until then a move places the window's inside.

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <optional>

class QFont;
class QString;
class QWidget;

namespace platform {

// The frame between a window's outside and inside rectangles, as the window
// system reports them: none where they are the same, and none where the
// outside does not hold the inside. A window manager still framing a window
// has it in a frame of one pixel for a moment, and the system then reports
// that frame: a window centred by it has its corner at the screen's centre.
std::optional<QMargins> frameBetween(const QRect& outside, const QRect& inside);

// The window's frame: as the window system tells it once the window is up;
// before, the frame of `like` (a window the same system framed) when that
// one is shown, else a title bar and thin borders; none for a frameless
// window.
QMargins windowFrame(const QWidget* window, const QWidget* like = nullptr);

// Moves the window so that its frame's top-left corner lands on `corner`
// (frame: as windowFrame gives it). Before the window system tells the
// frame, the inside goes where the frame leaves it.
void moveFrameTo(QWidget* window, QPoint corner, const QMargins& frame);

// The rectangle moved as little as it takes to lie inside `area`; one wider
// or taller than the area starts at the area's left or top edge.
QRect keptInside(QRect rect, const QRect& area);

// Places the window by its frame at `outside` (the frame's rectangle it is
// meant to take), moved whole into `area` (a screen's free area).
void placeFrameInside(QWidget* window, const QRect& outside, const QRect& area, const QMargins& frame);

// Centres the window, frame included, on `area`, whole inside it where it
// fits.
void centreFrameIn(QWidget* window, const QRect& area, const QMargins& frame);

// The font a frame writes its title in.
QFont titleFont();
// The width of a frame's title bar that its title's text cannot take: the
// window's icon and buttons beside the title, and the room around it.
int titleBarRoom(const QWidget* window);
// The least width of the window at which its frame shows `title` whole.
int widthForTitle(const QWidget* window, const QString& title);

} // namespace platform
