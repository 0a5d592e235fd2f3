#include "platform/end/EndSignals.h"

#include "platform/end/ProcessEnd.h"

#include <QObject>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Written by the signal handler, read by the event loop.
int channel[2] = {-1, -1};

// Requests taken, and whether the program ends already; read by the
// handler.
std::atomic<int> requests = 0;
std::atomic<bool> endingNow = false;
std::atomic<int> clerkAnswers = 0;
std::atomic<unsigned> insistence = 0;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<unsigned>::is_always_lock_free);

void insist() {
  if (clerkAnswers.load() == 0) boundEnd(insistence.load());
}

void onSignal(int) {
  const char c = 1;
  (void)!::write(channel[1], &c, 1);
  // One that comes while the program ends, or a second one before the
  // first was taken: the end may be stuck where no one reads the channel
  // any more.
  if (endingNow.load() || requests.fetch_add(1) >= 1) insist();
}

} // namespace

sigset_t endSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, s);
  return set;
}

HeldEndSignals::HeldEndSignals() {
  const sigset_t set = endSignals();
  held_ = ::pthread_sigmask(SIG_BLOCK, &set, &original_) == 0;
}

HeldEndSignals::~HeldEndSignals() { release(); }

void HeldEndSignals::release() {
  if (!held_) return;
  held_ = false;
  ::pthread_sigmask(SIG_SETMASK, &original_, nullptr);
}

EndRequests::EndRequests(std::function<void()> onRequest, unsigned insistSeconds)
    : onRequest_(std::move(onRequest)) {
  insistence = insistSeconds;
  requests = 0;
  endingNow = false;
}

EndRequests::~EndRequests() {
  // Signals that came while the end went on, held back where nothing reads
  // them any more, ask for the end that is done: taken here, they do not
  // end the process by signal once the signals are let go.
  if (endingNow.load()) {
    const sigset_t set = endSignals();
    const timespec now{};
    while (::sigtimedwait(&set, nullptr, &now) > 0) {
    }
  }
  stopListeningWhileHeld();
  if (notifier_) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &standard, nullptr);
    notifier_.reset();
    ::close(channel[0]);
    ::close(channel[1]);
    channel[0] = channel[1] = -1;
  }
  requests = 0;
  endingNow = false;
}

void EndRequests::listenWhileHeld() {
  if (heldNotifier_ || notifier_) return;
  const sigset_t set = endSignals();
  heldChannel_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (heldChannel_ < 0) return;
  heldNotifier_ = std::make_unique<QSocketNotifier>(heldChannel_, QSocketNotifier::Read);
  QObject::connect(heldNotifier_.get(), &QSocketNotifier::activated, heldNotifier_.get(), [this] {
    signalfd_siginfo signal;
    int read = 0;
    while (::read(heldChannel_, &signal, sizeof signal) > 0) ++read;
    // As in the handler: one more while the program ends is bounded.
    if (endingNow.load() || requests.fetch_add(read) + read >= 2) insist();
    endingNow = true;
    if (onRequest_) onRequest_();
  });
}

void EndRequests::stopListeningWhileHeld() {
  heldNotifier_.reset();
  if (heldChannel_ >= 0) ::close(heldChannel_);
  heldChannel_ = -1;
}

void EndRequests::listen(HeldEndSignals* held) {
  if (notifier_ || ::pipe2(channel, O_CLOEXEC | O_NONBLOCK) != 0) {
    stopListeningWhileHeld();
    if (held) held->release();
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(channel[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
    char c;
    while (::read(channel[0], &c, 1) > 0) {
    }
    endingNow = true;
    if (onRequest_) onRequest_();
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // What the held channel took counts already.
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &action, nullptr);
  // A signal that comes between the two stays pending and goes to the
  // handler just set.
  stopListeningWhileHeld();
  if (held) held->release();
}

void EndRequests::markEnding() { endingNow = true; }

bool EndRequests::ending() const { return endingNow.load(); }

void EndRequests::resume() {
  endingNow = false;
  requests = 0;
  liftEndBound();
}

EndRequests::ClerkAnswers::ClerkAnswers() {
  clerkAnswers.fetch_add(1);
  liftEndBound();
}

EndRequests::ClerkAnswers::~ClerkAnswers() { clerkAnswers.fetch_sub(1); }

} // namespace platform
