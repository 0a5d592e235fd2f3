#pragma once
// The application object of the programs and of the tests. It counts how
// deeply event handlers run one inside another (a handler that pumps events
// or opens a modal window runs others inside itself), so that work that
// must not run under a handler can wait until the outermost one returned.
// Every event passes through the keyboard rules of both programs on its way
// (KeyboardRules.h), and a text cut anywhere shows whole as its tool tip
// (WholeTextTips.h).

#include <QApplication>

#include <functional>

namespace platform {

class Application : public QApplication {
public:
  Application(int& argc, char** argv);
  ~Application() override;
  bool notify(QObject* receiver, QEvent* event) override;
};

// Runs work on the user-interface thread once no event handler runs and no
// modal window is up: from an event of its own that the event loop
// delivers. Delivered inside a handler (one that pumps events, a modal
// window's loop), it waits until that handler and every one around it have
// returned; delivered while a modal window is up (one whose loop was begun
// outside every handler, or one shown without a loop), it waits until no
// modal window is left. It is delivered again then. Dropped when context
// goes first. Under an application object that is not an Application
// neither is seen, and the work runs when its event is delivered.
void runOutsideHandlers(QObject* context, std::function<void()> work);

// Work the program runs itself outside every event handler (its end, once
// its event loop has returned or its display has gone) that lets events
// run: while an object of this type lives, it counts as a handler, so that
// the work runOutsideHandlers was given waits until that work has returned
// and never runs under it.
class AsHandler {
public:
  AsHandler();
  ~AsHandler();
  AsHandler(const AsHandler&) = delete;
  AsHandler& operator=(const AsHandler&) = delete;
};

} // namespace platform
