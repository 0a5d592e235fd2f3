#pragma once
// Long operations run on the user-interface thread: they call pumpEvents()
// between steps so windows stay alive and a Cancel button can be pressed,
// and poll a CancelFlag that the button sets.

#include <atomic>

namespace platform {

// Processes pending window events; throttled so that tight loops do not
// spend their time in the event loop. force pumps regardless. Every place
// of the programs' own that lets events run does so here. Once the window
// system's connection was lost (displayGone), only the events the program
// posted itself run: the event loop would read that connection again,
// whatever loop Qt runs, and the window system's plug-in ends the process
// where it finds it broken.
void pumpEvents(bool force = false);

class CancelFlag {
public:
  void set() { flag_.store(true); }
  void clear() { flag_.store(false); }
  bool isSet() const { return flag_.load(); }

private:
  std::atomic<bool> flag_{false};
};

// Ends the program with status, through the program's own end as an end
// requested from outside (requestEnd): every event loop is left, loops
// started later return at once, boxes answer nothing, and the program's
// main, once the caller has returned, does the end's work (what was typed
// kept, the databases closed, the engine stopped) and returns status.
// Nothing is cut short mid-call, and the process never ends here, whatever
// loop runs or none.
// The status is then requestedEndStatus() (Dialogs.h).
void endProgram(int status);

// Hourglass cursor while an object of this type lives.
class BusyCursor {
public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

private:
  bool active_;
};

} // namespace platform
