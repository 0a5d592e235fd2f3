#pragma once
// Enter and exit of controls and of the containers around them as the focus
// moves inside one window. Qt only tells the two widgets that lose and gain
// the focus; data entry also needs the panels around a field to learn that
// the focus left them, in order (innermost first), and needs to refuse such
// an exit: the focus then goes back and the press that caused the move is
// dropped.
//
// Only moves inside a window are routed: a message box that takes the focus
// and gives it back exits nothing.

#include <functional>

class QAbstractButton;
class QWidget;

namespace platform::forms {

// Called when the focus comes into the widget or one of its children.
using EnterHandler = std::function<void()>;
// Called when the focus leaves the widget (and its children) for another
// control of the same window; false refuses the exit.
using ExitHandler = std::function<bool()>;

// One handler of each kind per widget; an empty function removes it. The
// handlers go with the widget.
void setEnterHandler(QWidget* widget, EnterHandler handler);
void setExitHandler(QWidget* widget, ExitHandler handler);

// The routing watches every press of every window of the application, from
// the window system's delivery to the control it lands on, through one
// application-wide event filter, installed by the first handler set or by
// this call. From then on, in every window:
// - a press that moves the focus runs the exit handlers before its control
//   gets it; a message one of them shows takes the press's release, and the
//   click would be lost: the control gets its release once the press has
//   reached it;
// - a press whose focus move was refused (an exit handler answered false,
//   or dropFocusPress was called) never reaches its control.
// Windows that check their fields on focus changes of their own call this
// before their first window shows.
void installApplicationClickFilter();

// Called by a check of a window's own that refuses a focus move: the press
// of the window that moved the focus and has not reached its control yet
// does not reach it (the button it landed on is not clicked). A move made
// by a key, or by a control's own handling of a press that already reached
// it, has no such press: nothing is dropped, and no later click is lost.
void dropFocusPress(QWidget* window);

// The control of the window that the routing last reached (the window itself
// before any control had the focus).
QWidget* activeControl(QWidget* window);

// Gives the focus to the control of from's window that follows from (or
// precedes it) in tab order and is visible, enabled, takes the focus by Tab
// and is not inside from; false when there is none other.
bool focusNextControl(QWidget* from, bool forward = true);
// Moves on from the window's focused control once the events queued now
// have run (a field that moves on after its last character lets that
// character arrive first).
void postFocusNextControl(QWidget* window, bool forward = true);

// A field's own advance after its last character (an amount's second
// decimal): `advance` runs once the events queued now have run, so that the
// character arrives first, unless the clerk pressed Tab meanwhile (the Tab
// is the move); and a plain Tab pressed right after it moves nothing more,
// so that a clerk who ends each value with Tab lands where aimed. Any other
// key or a click in between forgets the advance.
void advanceByItself(QWidget* from, std::function<void()> advance);

// Modal result of a button (as the dialogs number them: 1 OK, 2 Cancel ...).
void setModalResult(QAbstractButton* button, int result);
int modalResult(const QWidget* widget);
// A button whose modal result is Cancel: leaving a field for it stores nothing.
bool isCancelButton(const QWidget* widget);

} // namespace platform::forms
