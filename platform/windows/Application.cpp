#include "platform/windows/Application.h"

#include "platform/keys/KeyboardRules.h"
#include "platform/windows/WholeTextTips.h"

#include <QEvent>
#include <QPointer>
#include <QThread>

#include <utility>
#include <vector>

namespace platform {

namespace {

// Event dispatches running on the application's thread, one inside another.
int depth = 0;
bool counting = false;

class OutsideHandlers;
// Work whose event came inside a handler or under a modal window: posted
// again once the outermost dispatch has returned with no modal window up.
std::vector<QPointer<OutsideHandlers>>& waiting() {
  static std::vector<QPointer<OutsideHandlers>> list;
  return list;
}

const QEvent::Type kEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// A modal window is up: its loop runs (begun inside a handler or outside
// every one), or it stands over the others without one. Work waits until it
// has gone, so that nothing it shows or uses changes under it.
bool modalWindowUp() { return QApplication::activeModalWidget() != nullptr; }

class OutsideHandlers : public QObject {
public:
  OutsideHandlers(QObject* context, std::function<void()> work) : QObject(context), work_(std::move(work)) { post(); }
  void post() { QCoreApplication::postEvent(this, new QEvent(kEventType)); }

protected:
  bool event(QEvent* event) override {
    if (event->type() != kEventType) return QObject::event(event);
    if (counting && (depth > 1 || modalWindowUp())) {
      waiting().emplace_back(this);
      return true;
    }
    // The work may take its context away: it no longer takes this along.
    std::function<void()> work = std::move(work_);
    setParent(nullptr);
    deleteLater();
    if (work) work();
    return true;
  }

private:
  std::function<void()> work_;
};

void postWaiting() {
  std::vector<QPointer<OutsideHandlers>> list;
  list.swap(waiting());
  for (const QPointer<OutsideHandlers>& w : list)
    if (w) w->post();
}

// The outermost level gone, the work that waited for it is posted again.
void leaveLevel() {
  if (--depth == 0 && !waiting().empty() && !modalWindowUp()) postWaiting();
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { counting = true; }

Application::~Application() { counting = false; }

bool Application::notify(QObject* receiver, QEvent* event) {
  if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
  const AsHandler level;
  if (showWholeTextTip(receiver, event)) return true;
  return keyboard::deliver(receiver, event, [this](QObject* r, QEvent* e) { return QApplication::notify(r, e); });
}

void runOutsideHandlers(QObject* context, std::function<void()> work) {
  new OutsideHandlers(context, std::move(work));
}

AsHandler::AsHandler() { ++depth; }

AsHandler::~AsHandler() { leaveLevel(); }

} // namespace platform
