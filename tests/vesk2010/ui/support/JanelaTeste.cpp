#include "vesk2010/ui/support/JanelaTeste.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWindow>

namespace testsupport {

void MostraAtiva(QWidget* janela) {
  janela->show();
  QApplication::setActiveWindow(janela);
  janela->activateWindow();
  (void)QTest::qWaitForWindowActive(janela);
  Processa();
}

void Processa() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QWidget* Focado() { return QApplication::focusWidget(); }

void Tecla(QWidget* alvo, int tecla, Qt::KeyboardModifiers modificadores) {
  QTest::keyClick(alvo, static_cast<Qt::Key>(tecla), modificadores);
  Processa();
}

void Digita(QWidget* alvo, const QString& texto) {
  for (QChar c : texto) {
    // Each character to whatever has the focus by then: a field that moves
    // on after its last character passes the rest on.
    QWidget* w = Focado() && Focado()->window() == alvo->window() ? Focado() : alvo;
    QTest::keyClick(w, c.toLatin1());
    Processa();
  }
}

void Clica(QWidget* alvo, QPoint ponto, Qt::KeyboardModifiers modificadores) {
  if (ponto.isNull()) ponto = alvo->rect().center();
  // Through the window, as the window system gives it, where the control is
  // there to be hit; straight to the control otherwise.
  QWidget* janela = alvo->window();
  QWindow* w = janela->windowHandle();
  const QPoint p = alvo->mapTo(janela, ponto);
  QWidget* ali = w && alvo->isVisible() ? janela->childAt(p) : nullptr;
  if (!ali && w && alvo == janela && janela->isVisible()) ali = janela;
  if (ali && (ali == alvo || alvo->isAncestorOf(ali)))
    QTest::mouseClick(w, Qt::LeftButton, modificadores, p);
  else
    QTest::mouseClick(alvo, Qt::LeftButton, modificadores, ponto);
  Processa();
}

void Tab(bool paraTras) {
  QWidget* w = Focado();
  if (!w) return;
  QTest::keyClick(w, paraTras ? Qt::Key_Backtab : Qt::Key_Tab, paraTras ? Qt::ShiftModifier : Qt::NoModifier);
  Processa();
}

void Foca(QWidget* alvo) {
  alvo->setFocus(Qt::MouseFocusReason);
  Processa();
}

void Copia(const QString& texto) { QApplication::clipboard()->setText(texto); }

JanelaTeste::JanelaTeste() { resize(400, 300); }

QStringList JanelaTeste::Mensagens() {
  QStringList t = dialogos.texts();
  dialogos.clear();
  return t;
}

} // namespace testsupport
