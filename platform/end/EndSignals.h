#pragma once
// The requests to end a program from outside: SIGTERM (the session ends),
// SIGINT, SIGHUP (the terminal that started it went). Both programs take
// them the same way. They are held back from the start, before the toolkit
// and the database engine start threads of their own (the engine also sets
// handlers of its own for them, which would stop the engine and leave the
// program running); the program reads them in its user-interface thread,
// through a channel of their own while they are held (a box of the start
// gives way), then through handlers of ours set once the engine has set its
// own. A request that comes while the program ends already, or a second one
// before the first was taken, bounds what is left of the end (boundEnd),
// unless the end waits for the clerk's answer about data it would lose.

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// SIGTERM, SIGINT and SIGHUP.
sigset_t endSignals();

// The end signals held back in the thread that makes the guard and in every
// thread started from it while they are held. The mask found comes back at
// release() or when the guard goes, whichever comes first.
class HeldEndSignals {
public:
  HeldEndSignals();
  ~HeldEndSignals();
  HeldEndSignals(const HeldEndSignals&) = delete;
  HeldEndSignals& operator=(const HeldEndSignals&) = delete;

  // In the thread that made the guard: a signal that came meanwhile is
  // taken now, by the handler in place.
  void release();
  bool held() const { return held_; }

private:
  sigset_t original_;
  bool held_ = false;
};

// The program's ear for the end signals; one listens at a time in a
// process. onRequest runs in the user-interface thread for the requests
// read at one turn of its loop; the end counts as under way from then on.
class EndRequests {
public:
  EndRequests(std::function<void()> onRequest, unsigned insistSeconds);
  ~EndRequests();
  EndRequests(const EndRequests&) = delete;
  EndRequests& operator=(const EndRequests&) = delete;

  // While the signals are held back, in the thread that holds them: read
  // through a descriptor of their own.
  void listenWhileHeld();
  // From now on through handlers of ours, in place of whatever handlers
  // were set (the engine's); the signals held (held, may be null) are let
  // go then, and one that came meanwhile is taken by them.
  void listen(HeldEndSignals* held);
  bool listening() const { return notifier_ != nullptr; }

  // The program ends already (its own end began, or a request was taken):
  // one more request bounds what is left.
  void markEnding();
  bool ending() const;
  // The end did not happen (what the program holds could not be kept
  // without the clerk): the program goes on, and the next request is a
  // first one again.
  void resume();

  // While one lives, the end waits for the clerk's answer: a request then
  // leaves the end unbounded, and a bound set before is lifted.
  class ClerkAnswers {
  public:
    ClerkAnswers();
    ~ClerkAnswers();
    ClerkAnswers(const ClerkAnswers&) = delete;
    ClerkAnswers& operator=(const ClerkAnswers&) = delete;
  };

private:
  void stopListeningWhileHeld();
  std::function<void()> onRequest_;
  int heldChannel_ = -1;
  std::unique_ptr<QSocketNotifier> heldNotifier_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace platform
