#pragma once
// Enter and exit of controls and of the containers around them as the focus
// moves inside one window. Qt only tells the two widgets that lose and gain
// the focus; data entry also needs the panels around a field to learn that
// the focus left them, in order (innermost first), and needs to refuse such
// an exit: the focus then goes back and the click that caused the move is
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

// Installs the routing's application-wide filter of presses (the first
// handler set installs it too); from then on every window of the
// application goes through it. A press that moves the focus runs the exit
// handlers before its control gets it; a message one of them shows takes
// the press's release, and the click would be lost: the filter hands the
// control its release once the press has reached it (a refused exit still
// drops the press). Windows that check their fields on focus changes of
// their own call this before their first window shows.
void installApplicationClickFilter();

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

// Modal result of a button (as the dialogs number them: 1 OK, 2 Cancel ...).
void setModalResult(QAbstractButton* button, int result);
int modalResult(const QWidget* widget);
// A button whose modal result is Cancel: leaving a field for it stores nothing.
bool isCancelButton(const QWidget* widget);

} // namespace platform::forms
