#pragma once
// Enter on each push button and tool button of a window, the focus on it
// and the key given to the window as the window system gives it: every
// button takes it as its press. The buttons' own handlers are taken off
// first, so that a press opens, closes and stores nothing.
#include "support/CliqueDoSistema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

namespace gdlumo_test {

// The names of the visible, enabled buttons Enter did not press (Return,
// then the numeric pad's Enter); `vistos` counts the buttons tried.
inline std::vector<std::string> BotoesSemEnter(QWidget* janela, int& vistos) {
  const std::pair<Qt::Key, Qt::KeyboardModifiers> teclas[] = {{Qt::Key_Return, Qt::NoModifier},
                                                              {Qt::Key_Enter, Qt::KeypadModifier}};
  std::vector<std::string> falhas;
  vistos = 0;
  for (QAbstractButton* botao : janela->findChildren<QAbstractButton*>()) {
    if (!qobject_cast<QPushButton*>(botao) && !qobject_cast<QToolButton*>(botao)) continue;
    if (!botao->isVisible() || !botao->isEnabled() || botao->focusPolicy() == Qt::NoFocus) continue;
    ++vistos;
    QObject::disconnect(botao, &QAbstractButton::clicked, nullptr, nullptr);
    int pressoes = 0;
    const auto conta = QObject::connect(botao, &QAbstractButton::clicked, botao, [&pressoes] { ++pressoes; });
    for (const auto& [tecla, modificador] : teclas) {
      janela->activateWindow();
      botao->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      const int antes = pressoes;
      testsupport::TeclaComoOSistema(janela, tecla, modificador);
      if (pressoes != antes + 1 || QApplication::focusWidget() != botao)
        falhas.push_back(botao->objectName().toStdString() + (tecla == Qt::Key_Return ? " (Return)" : " (Enter)"));
    }
    QObject::disconnect(conta);
  }
  return falhas;
}

} // namespace gdlumo_test
