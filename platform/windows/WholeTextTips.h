#pragma once
// A text the window cannot show whole (a label, a box that only shows a
// description, a list's cell or column title) shows whole as its tool tip,
// in every window of both programs: the application object asks this
// before a tool tip event reaches the control. A control with a tool tip
// of its own, or an item with one, keeps it.

class QEvent;
class QObject;

namespace platform {

// Shows the whole text of the cut control or item under the tool tip event;
// false when nothing there is cut (the event goes on as usual).
bool showWholeTextTip(QObject* receiver, QEvent* event);

} // namespace platform
