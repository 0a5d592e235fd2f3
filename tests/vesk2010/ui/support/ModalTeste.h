#pragma once
// Acting on a modal window from a test: the action runs once a visible
// top-level window of the type exists (the modal loop that shows it is
// running then), so a test queues what the user would do before the call
// that opens the window.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

template <class T>
void QuandoAbrir(std::function<void(T*)> acao) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, acao] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* janela = qobject_cast<T*>(w); janela && janela->isVisible()) {
        timer->stop();
        timer->deleteLater();
        acao(janela);
        return;
      }
  });
  timer->start();
}

} // namespace testsupport
