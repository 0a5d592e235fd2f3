#pragma once
// The keyboard rules every window of both programs keeps. The application
// object (Application::notify) passes each event through them, so that no
// window has to apply them itself and none can miss one:
//
// - An Alt chord (AltGr, which comes as Ctrl+Alt, aside) types nothing: a
//   chord that no shortcut took reaches the focused control without its
//   character, so a control's own chords (Alt+Down on a list box) still
//   work on its key, and no box takes the letter.
// - Enter (Return, or the numeric pad's Enter) on a focused push button or
//   tool button presses it, in every window: the forms and the wizards move
//   on from a box with Enter, never from a button.
// - Space on a list whose current row can be ticked is a click on the row's
//   tick box: the list toggles it and tells the window as it tells a click
//   of the mouse there, so the window counts it as it counts a click.
// - Tab into a choice of radio buttons lands on the chosen one: a ticked
//   radio button is the only tab stop of its group. In a choice with nothing
//   chosen, an arrow chooses the item it moves to.
// - The list of a list box with no value opens on no entry: Down then
//   highlights its first.
// - Esc that no control took closes the window as its close box does (a
//   program's main window aside; a dialog takes it itself, as its Cancel),
//   so that it asks what the close box asks.
// - A window that closes gives the keyboard back to the window it was opened
//   from (or, when that one went too, to the one before it), unless another
//   window took it meanwhile.
// - A window that stays on top of the others (a calculator, a search) never
//   hides a box: keptAboveTopWindows gives the box the same rank; and while
//   a modal window is up, such a window does not stay on top of it.
// - A one-line field the program gives the keyboard to (a check sending
//   the clerk back, a window choosing its field) has its text selected:
//   what is typed replaces it, and is never glued to it.
// - A paste into a one-line field (its keys, its menu, the middle button)
//   keeps the paste rule (PasteRule.h): taken as written, or refused whole
//   with a box.

#include <functional>

class QAbstractButton;
class QEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace platform::keyboard {

using Delivery = std::function<bool(QObject*, QEvent*)>;

// Delivers the event to the receiver through `deliver` (the application's
// own delivery) under the rules above; answers what the delivery answered,
// or true for a key the rules took themselves.
bool deliver(QObject* receiver, QEvent* event, const Delivery& deliver);

// A button that Enter does not press (a wait box's "Cancelar", which comes
// up under keys meant for the window below it).
void setEnterIgnored(QAbstractButton* button);

// A field that keeps its caret where it is when the program gives it the
// keyboard (one that selects what it wants itself).
void setKeepsCaret(QLineEdit* field, bool keeps = true);

// A window that Esc never closes: Esc is one of its own keys (a
// calculator's clear), or it ends only by its own button.
void setEscapeStays(QWidget* window);

// Gives a window about to show (a box) the rank of the windows that stay on
// top, when one of them shows, so that it comes up above them.
void keptAboveTopWindows(QWidget* window);

} // namespace platform::keyboard
