#include "vesk2010/ui/support/JanelaTeste.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace testsupport {

namespace {

// Every message as a real modal window with its own event loop, answered by
// the service it stands in front of.
class CaixasModais : public platform::Dialogs {
public:
  explicit CaixasModais(std::function<void()> enquantoAberta)
      : anterior_(&platform::dialogs()), enquantoAberta_(std::move(enquantoAberta)) {
    platform::setDialogs(this);
  }
  ~CaixasModais() override { platform::setDialogs(anterior_); }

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

} // namespace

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
  QTest::mouseClick(alvo, Qt::LeftButton, modificadores, ponto);
  Processa();
}

void ClicaComoOSistema(QWidget* alvo, QPoint ponto) {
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
    Processa();
  }
  if (!janela->isActiveWindow()) {
    janela->activateWindow();
    Processa();
  }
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
