#include "platform/end/ProcessEnd.h"

#include <QGuiApplication>
#include <QString>
#include <QThread>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

void cutShort(int) { ::_exit(kEndCutShort); }

unsigned exitBound = 0;

// The plug-in's report of a broken connection, just before it calls exit()
// (from its event processing, or from the X library's handler).
bool displayLost(QtMsgType type, const QString& text) {
  return type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke"));
}

// The windows let go of the display: the X library, which the plug-in uses
// beside its own connection (a window's title), ends the process at its
// first call on a broken connection, and cannot go on after it. Windows
// without their native side reach neither; the plug-in's own calls on the
// broken connection fail quietly.
void releaseWindows() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) window->destroy();
}

std::mutex workMutex;
std::function<void()> displayWork;
bool workTellsClerk = false;
QtMessageHandler previousHandler = nullptr;
bool handlerInstalled = false;
bool working = false;
bool gone = false;

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // The clerk who started the program from a terminal reads why it ends
  // (from the work, when it says itself what it kept).
  bool tells = false;
  {
    const std::lock_guard lock(workMutex);
    tells = workTellsClerk && displayWork;
  }
  if (displayLost(type, text) && !gone && !tells)
    std::fputs("A conexão com a tela foi perdida: o programa guarda o que foi digitado e será encerrado.\n", stderr);
  if (previousHandler) previousHandler(type, context, text);
  if (!displayLost(type, text)) return;
  auto* application = QCoreApplication::instance();
  if (!application || QThread::currentThread() != application->thread() || working) return;
  std::function<void()> work;
  {
    const std::lock_guard lock(workMutex);
    work = displayWork;
  }
  if (!work) return;
  gone = true;
  releaseWindows();
  working = true;
  work();
  working = false;
}

} // namespace

void boundEnd(unsigned seconds) {
  struct sigaction action {};
  action.sa_handler = cutShort;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGALRM, &action, nullptr);
  if (seconds == 0) seconds = 1;  // 0 would take the bound away
  const unsigned left = ::alarm(seconds);
  if (left != 0 && left < seconds) ::alarm(left);
}

void liftEndBound() { ::alarm(0); }

void boundExit(unsigned seconds) {
  static std::once_flag once;
  std::call_once(once, [seconds] { exitBound = seconds; });
}

void boundTheExit() {
  if (exitBound != 0) boundEnd(exitBound);
}

void onDisplayLost(std::function<void()> work, bool workTells) {
  const std::lock_guard lock(workMutex);
  displayWork = std::move(work);
  workTellsClerk = workTells;
  if (!handlerInstalled) {
    handlerInstalled = true;
    previousHandler = qInstallMessageHandler(messageHandler);
  }
}

bool displayGone() { return gone; }

} // namespace platform
