/*
 * Lets pending Qt events run from inside long work, at most about every 20 ms unless forced, and
 * ties the wait cursor to an object's lifetime.
 */
#include "platform/windows/EventPump.h"

#include "platform/end/ProcessEnd.h"
#include "platform/windows/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>
#include <chrono>

namespace platform {

void pumpEvents(bool force) {
  using clock = std::chrono::steady_clock;
  static clock::time_point last;
  if (!QCoreApplication::instance()) return;
  auto now = clock::now();
  if (!force && now - last < std::chrono::milliseconds(20)) return;
  // Forced calls stamp the time too, so an unforced call 5 ms after one returns at once.
  last = now;
  if (displayGone()) {
    QCoreApplication::sendPostedEvents();
    return;
  }
  QCoreApplication::processEvents();
}

// The cast gives null without a widgets application, and active_ then keeps the destructor from
// restoring a cursor that was not set.
BusyCursor::BusyCursor() : active_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
  if (active_) QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
  if (active_) QApplication::restoreOverrideCursor();
}

void endProgram(int status) { requestEnd(status); }

} // namespace platform
