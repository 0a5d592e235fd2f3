#pragma once
// Clicks and keys as the window system delivers them, for window tests
// offscreen. A click's press and its release are read together: whatever
// the press starts before it reaches its control (the checks of the field it
// leaves, with a box they show) runs before the release arrives. A box
// shown meanwhile is a real modal window here, so that it takes the release
// as on screen; the dialogs service in use still answers it. Test programs
// that use this link Qt6::Test.

#include "platform/windows/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace testsupport {

// Every message as a real modal window with its own event loop, closed by a
// click on its button after enquantoAberta ran; answered by the service it
// stands in front of.
class CaixasModais : public platform::Dialogs {
public:
  explicit CaixasModais(std::function<void()> enquantoAberta = {})
      : anterior_(&platform::dialogs()), enquantoAberta_(std::move(enquantoAberta)) {
    platform::setDialogs(this);
  }
  ~CaixasModais() override { platform::setDialogs(anterior_); }
  CaixasModais(const CaixasModais&) = delete;
  CaixasModais& operator=(const CaixasModais&) = delete;

  int message(const platform::MessageRequest& pedido) override {
    QDialog caixa(QApplication::activeWindow());
    auto* ok = new QPushButton(QStringLiteral("OK"), &caixa);
    new QVBoxLayout(&caixa);
    caixa.layout()->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &caixa, &QDialog::accept);
    QTimer::singleShot(0, &caixa, [&] {
      if (enquantoAberta_) enquantoAberta_();
      QTest::mouseClick(caixa.windowHandle(), Qt::LeftButton, {}, ok->geometry().center());
    });
    caixa.exec();
    return anterior_->message(pedido);
  }
  std::optional<QString> chooseFile(const platform::FileRequest& pedido) override {
    return anterior_->chooseFile(pedido);
  }
  void beep() override { anterior_->beep(); }
  std::unique_ptr<platform::Wait> beginWait(const QString& texto) override { return anterior_->beginWait(texto); }

private:
  platform::Dialogs* anterior_;
  std::function<void()> enquantoAberta_;
};

// A left click on the widget (at its centre unless a point is given). When
// a box came up, the window manager gives the window its activation back
// afterwards.
inline void ClicaComoOSistema(QWidget* alvo, QPoint ponto = {}) {
  if (ponto.isNull()) ponto = alvo->rect().center();
  QWidget* janela = alvo->window();
  QWindow* w = janela->windowHandle();
  const QPoint p = alvo->mapTo(janela, ponto);
  bool liberado = false;
  auto libera = [&] {
    if (liberado) return;
    liberado = true;
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
  };
  {
    CaixasModais caixas(libera);
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    libera();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  if (!janela->isActiveWindow()) {
    janela->activateWindow();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
}

// A key pressed and released as the window system delivers it: to the
// window, whose shortcuts see it first, then to its focused control.
inline void TeclaComoOSistema(QWidget* janela, Qt::Key tecla, Qt::KeyboardModifiers modificadores = {}) {
  QTest::keyClick(janela->window()->windowHandle(), tecla, modificadores);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

} // namespace testsupport
