#include "platform/forms/FocusRouting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace platform::forms {
namespace {

constexpr const char* kModalResult = "ModalResult";

class Router : public QObject {
public:
  Router() {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (now) route(now->window());
    });
    qApp->installEventFilter(this);
  }

  void setEnter(QWidget* w, EnterHandler h) {
    watch(w);
    handlers_[w].enter = std::move(h);
  }
  void setExit(QWidget* w, ExitHandler h) {
    watch(w);
    handlers_[w].exit = std::move(h);
  }

  QWidget* active(QWidget* window) {
    if (!active_.contains(window))
      connect(window, &QObject::destroyed, this, [this, window] { active_.remove(window); });
    QPointer<QWidget>& a = active_[window];
    if (!a) a = window;
    return a;
  }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick) return false;
    auto* m = static_cast<QMouseEvent*>(event);
    if (receiver->isWindowType()) {
      // The press as the window system gives it, before it moves the focus.
      if (presses_.size() >= 8) presses_.erase(presses_.begin());
      presses_.push_back({static_cast<QWindow*>(receiver), t, m->timestamp(), m->button()});
      return false;
    }
    if (!receiver->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(receiver);
    const std::optional<Press> press = takePress(w, m);
    if (!press) return false;
    // The press that moved the focus out of a field that refused to be left
    // must not reach its control (a button would be clicked).
    if (press->dropped) return true;
    completeClick(w, m, *press);
    return false;
  }

  // The window's press that has not reached a control yet (the one whose
  // delivery is moving the focus now) will not reach it.
  void dropPending(QWidget* window) {
    const QWindow* handle = window ? window->window()->windowHandle() : nullptr;
    if (!handle) return;
    for (auto it = presses_.rbegin(); it != presses_.rend(); ++it) {
      if (it->window != handle) continue;
      it->dropped = true;
      return;
    }
  }

private:
  // A press of the window system, seen first by its window and then, with
  // the same time, by the control it lands on.
  struct Press {
    QPointer<QWindow> window;
    QEvent::Type type = QEvent::MouseButtonPress;  // or the second press of a double click
    quint64 timestamp = 0;
    Qt::MouseButton button = Qt::NoButton;
    bool dropped = false;
  };

  // The window's press that this control's press comes from, and forgets
  // it (with any later one that never reached a control).
  std::optional<Press> takePress(QWidget* receiver, const QMouseEvent* event) {
    QWindow* window = receiver->window()->windowHandle();
    for (auto it = presses_.rbegin(); it != presses_.rend(); ++it) {
      if (it->window != window || it->type != event->type() || it->timestamp != event->timestamp() ||
          it->button != event->button())
        continue;
      Press press = *it;
      presses_.erase(std::prev(it.base()), presses_.end());
      return press;
    }
    return std::nullopt;
  }

  // A message shown by a handler while a press moves the focus runs an
  // event loop of its own before the press reaches its control: the
  // press's release arrives meanwhile and the message's modality swallows
  // it (or, without one, it reaches the control before the press). The
  // press still clicks what it landed on: once it has been delivered, the
  // control gets its release.
  void completeClick(QWidget* receiver, const QMouseEvent* event, const Press& press) {
    if (QGuiApplication::mouseButtons() & press.button) return;  // still held: its own release comes
    QCoreApplication::postEvent(receiver, new QMouseEvent(QEvent::MouseButtonRelease, event->position(),
                                                          event->scenePosition(), event->globalPosition(),
                                                          press.button, QGuiApplication::mouseButtons(),
                                                          event->modifiers()));
  }

  struct Handlers {
    EnterHandler enter;
    ExitHandler exit;
  };

  void watch(QWidget* w) {
    if (handlers_.contains(w)) return;
    connect(w, &QObject::destroyed, this, [this, w] { handlers_.remove(w); });
  }

  bool callExit(QWidget* w) {
    auto it = handlers_.find(w);
    if (it == handlers_.end() || !it->exit) return true;
    ExitHandler h = it->exit;  // the handler may replace itself
    return h();
  }
  void callEnter(QWidget* w) {
    auto it = handlers_.find(w);
    if (it == handlers_.end() || !it->enter) return;
    EnterHandler h = it->enter;
    h();
  }

  // Walks from the window's active control to the focused one: exits up to
  // their common container, then enters down to the focused control. A
  // handler that moves the focus restarts the walk from where it stands.
  void route(QWidget* window) {
    if (routing_) {
      // Only a handler that moves the focus to another control of this
      // window restarts the walk; a message box it shows takes the focus
      // and gives it back to the same control.
      if (window == routingWindow_ && QApplication::focusWidget() != routingTarget_) pending_ = true;
      return;
    }
    routing_ = true;
    routingWindow_ = window;
    QPointer<QWidget> origin = active(window);
    for (int round = 0; round < 32; ++round) {
      pending_ = false;
      QWidget* target = QApplication::focusWidget();
      routingTarget_ = target;
      if (!target || target->window() != window) break;
      QPointer<QWidget>& act = active_[window];
      if (!act) act = window;
      bool refused = false;
      while (act && act != target && !act->isAncestorOf(target)) {
        QPointer<QWidget> leaving = act;
        if (!callExit(leaving)) {
          refused = true;
          break;
        }
        if (pending_) break;
        act = leaving && leaving != window ? leaving->parentWidget() : window;
      }
      if (refused) {
        // The press that moved the focus here, if one did and has not
        // reached its control yet, goes no further. A move made by a key, or
        // by a control's own handling of a press that already reached it (a
        // tab whose page change takes the focus along), drops nothing.
        dropPending(window);
        // Back to where the focus was, unless the handler moved it itself.
        if (!pending_) (origin ? origin.data() : act.data())->setFocus(Qt::OtherFocusReason);
        if (pending_) continue;
        break;
      }
      if (pending_) continue;
      if (!act) act = window;
      while (act != target) {
        QWidget* next = target;
        while (next->parentWidget() && next->parentWidget() != act) next = next->parentWidget();
        act = next;
        callEnter(next);
        if (pending_) break;
      }
      if (!pending_) break;
    }
    routing_ = false;
    routingWindow_ = nullptr;
    routingTarget_ = nullptr;
  }

  QHash<QWidget*, Handlers> handlers_;
  QHash<QWidget*, QPointer<QWidget>> active_;
  std::vector<Press> presses_;
  bool routing_ = false;
  bool pending_ = false;
  QPointer<QWidget> routingWindow_;
  QPointer<QWidget> routingTarget_;
};

Router& router() {
  static auto* r = new Router;  // lives as long as the application
  return *r;
}

// The advance a field makes by itself, and the Tab that may follow it.
class SelfAdvance : public QObject {
public:
  SelfAdvance() { qApp->installEventFilter(this); }

  void post(QWidget* from, std::function<void()> advance) {
    const quint64 token = ++token_;
    pending_ = token;
    swallowTab_ = false;
    QPointer<QWidget> field = from;
    QMetaObject::invokeMethod(
        this,
        [this, token, field, advance = std::move(advance)] {
          if (pending_ != token) return;  // the clerk moved first, or went on
          pending_ = 0;
          if (!field) return;
          advancing_ = true;
          advance();
          advancing_ = false;
          // The Tab swallowed is the one pressed where the advance left the
          // keyboard.
          landed_ = QApplication::focusWidget();
          swallowTab_ = landed_ != nullptr;
        },
        Qt::QueuedConnection);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (advancing_ || (!pending_ && !swallowTab_)) return false;
    switch (event->type()) {
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
        const bool moves = tab || key->key() == Qt::Key_Backtab;
        if (swallowTab_) {
          swallowTab_ = false;
          return tab && landed_ && QApplication::focusWidget() == landed_;
        }
        if (moves) pending_ = 0;
        return false;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        pending_ = 0;
        swallowTab_ = false;
        return false;
      default: return false;
    }
  }

private:
  quint64 token_ = 0;
  quint64 pending_ = 0;
  bool swallowTab_ = false;
  bool advancing_ = false;
  QPointer<QWidget> landed_;
};

bool takesTabFocus(QWidget* w, QWidget* from) {
  return w->window() == from->window() && !from->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
         (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

} // namespace

void setEnterHandler(QWidget* widget, EnterHandler handler) { router().setEnter(widget, std::move(handler)); }
void setExitHandler(QWidget* widget, ExitHandler handler) { router().setExit(widget, std::move(handler)); }
QWidget* activeControl(QWidget* window) { return router().active(window); }
void installApplicationClickFilter() { router(); }
void dropFocusPress(QWidget* window) { router().dropPending(window); }

bool focusNextControl(QWidget* from, bool forward) {
  if (!from) return false;
  QWidget* w = from;
  for (;;) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == from) return false;
    if (takesTabFocus(w, from)) {
      w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
}

void postFocusNextControl(QWidget* window, bool forward) {
  if (!window) return;
  QPointer<QWidget> w = window->window();
  QMetaObject::invokeMethod(
      qApp,
      [w, forward] {
        if (w) focusNextControl(w->focusWidget() ? w->focusWidget() : w.data(), forward);
      },
      Qt::QueuedConnection);
}

void advanceByItself(QWidget* from, std::function<void()> advance) {
  static auto* self = new SelfAdvance;  // lives as long as the application
  self->post(from, std::move(advance));
}

void setModalResult(QAbstractButton* button, int result) { button->setProperty(kModalResult, result); }
int modalResult(const QWidget* widget) { return widget ? widget->property(kModalResult).toInt() : 0; }
bool isCancelButton(const QWidget* widget) {
  return qobject_cast<const QAbstractButton*>(widget) && modalResult(widget) == 2;
}

} // namespace platform::forms
