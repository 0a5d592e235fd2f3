// The application object counts nested event handlers: work asked to run
// outside them waits until the handler that runs others inside itself (by
// pumping events or in a loop of its own) has returned, and the program's
// own work that counts as one, and until no modal window is up (one begun
// outside every handler included), and goes with its context.

#include "platform/windows/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// Runs what it is given when a user event reaches it.
class Handler : public QObject {
public:
  std::function<void()> onEvent;

protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    onEvent();
    return true;
  }
};

// Lets the queued events run until the trace holds what is awaited (a
// bounded number of passes, whatever the machine's speed).
void processUntil(const std::string& trace, const std::string& awaited) {
  for (int i = 0; i < 20 && trace.find(awaited) == std::string::npos; ++i) QCoreApplication::processEvents();
}

} // namespace

TEST(Application, WorkWaitsUntilTheHandlerThatRunsOthersHasReturned) {
  ASSERT_TRUE(dynamic_cast<platform::Application*>(QCoreApplication::instance()));
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"pumps events", [] { QCoreApplication::processEvents(); }},
      {"runs a loop of its own",
       [] {
         QEventLoop loop;
         Handler quit;
         quit.onEvent = [&] { loop.quit(); };
         QCoreApplication::postEvent(&quit, new QEvent(QEvent::User));
         loop.exec();
       }},
  };
  for (const auto& [name, runOthers] : ways) {
    SCOPED_TRACE(name);
    std::string trace;
    Handler handler;
    handler.onEvent = [&] {
      trace += "handler;";
      runOthers();
      trace += "returns;";
    };
    QObject context;
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    platform::runOutsideHandlers(&context, [&] { trace += "work;"; });
    processUntil(trace, "work;");
    EXPECT_EQ(trace, "handler;returns;work;");
  }
}

// A modal window begun outside every handler (as the program's first
// dialog is, before its event loop): its loop delivers the work's event
// with no handler around it, and the work still waits until the window has
// gone, whether the window runs a loop of its own or stands without one.
TEST(Application, WorkWaitsUntilAModalWindowBegunOutsideEveryHandlerHasGone) {
  struct Caso {
    const char* nome;
    std::function<void(QDialog&, Handler&)> mostra;
  };
  const Caso casos[] = {
      {"runs a loop of its own",
       [](QDialog& modal, Handler& fecha) {
         // Queued after the work's event: the window's loop delivers the work first.
         QCoreApplication::postEvent(&fecha, new QEvent(QEvent::User));
         modal.exec();
       }},
      {"stands without a loop",
       [](QDialog& modal, Handler& fecha) {
         modal.setWindowModality(Qt::ApplicationModal);
         modal.show();
         QCoreApplication::postEvent(&fecha, new QEvent(QEvent::User));
         for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string trace;
    QDialog modal;
    Handler fecha;
    fecha.onEvent = [&] {
      trace += "closes;";
      modal.done(0);
    };
    QObject context;
    platform::runOutsideHandlers(&context, [&] {
      trace += QApplication::activeModalWidget() ? "work under a modal window;" : "work;";
    });
    c.mostra(modal, fecha);
    processUntil(trace, "work");
    EXPECT_EQ(trace, "closes;work;");
  }
}

// Work of the program's own outside every handler (its end, after its
// event loop) that lets events run counts as a handler while it says so:
// the work waits until it has returned.
TEST(Application, WorkWaitsUntilTheProgramsOwnWorkOutsideHandlersHasReturned) {
  std::string trace;
  QObject context;
  {
    const platform::AsHandler asHandler;
    trace += "program's;";
    platform::runOutsideHandlers(&context, [&] { trace += "work;"; });
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    trace += "returns;";
  }
  processUntil(trace, "work;");
  EXPECT_EQ(trace, "program's;returns;work;");
}

TEST(Application, WorkGoesWithItsContext) {
  std::string trace;
  auto context = std::make_unique<QObject>();
  platform::runOutsideHandlers(context.get(), [&] { trace += "work;"; });
  context.reset();
  Handler marker;
  marker.onEvent = [&] { trace += "later;"; };
  QCoreApplication::postEvent(&marker, new QEvent(QEvent::User));
  processUntil(trace, "later;");
  EXPECT_EQ(trace, "later;");
}
