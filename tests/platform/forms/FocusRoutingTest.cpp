// The routing of the focus with clicks as the window system delivers them:
// the press and its release are read together, so a message an exit handler
// shows while the press moves the focus is up when the release comes.
#include "platform/forms/FocusRouting.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

namespace f = platform::forms;

// A field in a panel that checks its exit, and a button outside the panel
// that takes the focus on a click (as the record buttons do).
class CliquesComMensagem : public ::testing::Test {
protected:
  CliquesComMensagem() {
    auto* coluna = new QVBoxLayout(&janela);
    painel = new QWidget;
    campo = new QLineEdit(painel);
    new QVBoxLayout(painel);
    painel->layout()->addWidget(campo);
    botao = new QToolButton;
    botao->setText(QStringLiteral("+"));
    botao->setFocusPolicy(Qt::ClickFocus);
    coluna->addWidget(painel);
    coluna->addWidget(botao);
    QObject::connect(botao, &QToolButton::clicked, [this] { ++cliques; });
    f::setExitHandler(painel, [this] { return !saida || saida(); });
    f::setEnterHandler(campo, [this] {
      if (entrada) entrada();
    });
    janela.show();
    janela.activateWindow();
    QApplication::processEvents();
    campo->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }

  // A left click on the widget through its window, as the window system
  // gives it: the release is delivered once the press is done with, or
  // earlier if something the press started reads the pending events.
  void Clica(QWidget* alvo) {
    QWindow* w = alvo->window()->windowHandle();
    const QPoint ponto = alvo->mapTo(alvo->window(), alvo->rect().center());
    liberacao = [w, ponto] { QTest::mouseRelease(w, Qt::LeftButton, {}, ponto); };
    QTest::mousePress(w, Qt::LeftButton, {}, ponto);
    Libera();
    QApplication::processEvents();
    // The window manager gives the window back its activation after a box.
    if (!janela.isActiveWindow()) {
      janela.activateWindow();
      QApplication::processEvents();
    }
  }
  void Libera() {
    if (!liberacao) return;
    auto l = std::move(liberacao);
    liberacao = {};
    l();
  }

  // A message box of the program: modal, with its own event loop. The
  // pending release is read while it is up, then the clerk answers it with
  // a click on its button.
  void Mensagem() {
    QDialog caixa(&janela);
    auto* ok = new QPushButton(QStringLiteral("OK"), &caixa);
    new QVBoxLayout(&caixa);
    caixa.layout()->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &caixa, &QDialog::accept);
    QTimer::singleShot(0, &caixa, [&] {
      Libera();
      QTest::mouseClick(caixa.windowHandle(), Qt::LeftButton, {}, ok->mapTo(&caixa, ok->rect().center()));
    });
    ++mensagens;
    caixa.exec();
  }

  QWidget janela;
  QWidget* painel;
  QLineEdit* campo;
  QToolButton* botao;
  std::function<bool()> saida;
  std::function<void()> entrada;
  std::function<void()> liberacao;
  int cliques = 0, mensagens = 0;
};

// An exit that shows a message (a warning) and lets the focus go: the one
// click on the button clicks it; a refused exit drops it, also when the
// field, entered again on the way back, runs the events queued meanwhile
// (as a frame that refreshes itself on entry does); without a message the
// click counts once.
TEST_F(CliquesComMensagem, AButtonClickedWhileALeftFieldShowsAMessageIsClickedOnce) {
  struct Caso {
    const char* nome;
    bool mostra;    // the exit shows a message
    bool aceita;    // and lets the focus go
    bool le;        // or only reads the events pending
    bool bombeia;   // the field entered again runs the events queued
    int cliques;
  };
  const Caso casos[] = {
      {"warning", true, true, false, false, 1},
      {"refusal", true, false, false, false, 0},
      {"silent", false, true, false, false, 1},
      {"events read", false, true, true, false, 1},
      {"silent refusal, events run on the way back", false, false, false, true, 0},
      {"refusal, events run on the way back", true, false, false, true, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    cliques = mensagens = 0;
    saida = [&] {
      if (c.mostra) Mensagem();
      if (c.le) {  // the pending release is read here, before the press reaches the button
        Libera();
        QApplication::processEvents();
      }
      return c.aceita;
    };
    campo->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (c.bombeia) entrada = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    Clica(botao);
    entrada = {};
    EXPECT_EQ(mensagens, c.mostra ? 1 : 0);
    EXPECT_EQ(cliques, c.cliques);
    EXPECT_FALSE(botao->isDown());
    EXPECT_EQ(QApplication::focusWidget(), c.aceita ? static_cast<QWidget*>(botao) : campo);

    // The next click is an ordinary one: once.
    saida = {};
    campo->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    Clica(botao);
    EXPECT_EQ(cliques, c.cliques + 1);
  }
}

// Both presses of a double click on the button, each refused by the field,
// go no further than the field: nothing is clicked.
TEST_F(CliquesComMensagem, ADoubleClickRefusedByTheFieldClicksNothing) {
  botao->setFocusPolicy(Qt::StrongFocus);
  int recusas = 0;
  saida = [&] {
    ++recusas;
    return false;
  };
  QTest::mouseDClick(janela.windowHandle(), Qt::LeftButton, {}, botao->mapTo(&janela, botao->rect().center()));
  QApplication::processEvents();
  EXPECT_GE(recusas, 2);
  EXPECT_EQ(cliques, 0);
  EXPECT_FALSE(botao->isDown());
  EXPECT_EQ(QApplication::focusWidget(), campo);
}

// A refusal drops only the press that moved the focus. When the focus moved
// otherwise, by a key or from inside a control's own handling of its press
// (a tab whose page change takes the focus along), the next click on that
// control, once the field is put right, clicks at once.
TEST_F(CliquesComMensagem, ARefusalCostsNoLaterClick) {
  auto* aba = new QPushButton(QStringLiteral("aba"), &janela);
  aba->setFocusPolicy(Qt::NoFocus);
  janela.layout()->addWidget(aba);
  int abas = 0;
  QObject::connect(aba, &QPushButton::pressed, [aba] { aba->setFocus(Qt::OtherFocusReason); });
  QObject::connect(aba, &QPushButton::clicked, [&abas] { ++abas; });
  QApplication::processEvents();

  struct Caso {
    const char* nome;
    QWidget* alvo;
    std::function<void()> move;
  };
  const Caso casos[] = {
      {"by a key", botao, [this] { QTest::keyClick(campo, Qt::Key_Tab); }},
      {"by the press's own handling", aba, [this, aba] { Clica(aba); }},
  };
  botao->setFocusPolicy(Qt::StrongFocus);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    cliques = abas = 0;
    campo->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    bool recusou = false;
    saida = [&] {
      recusou = true;
      return false;
    };
    c.move();
    QApplication::processEvents();
    ASSERT_TRUE(recusou);
    ASSERT_EQ(QApplication::focusWidget(), campo);

    saida = {};  // put right
    const int antes = cliques + abas;
    Clica(c.alvo);
    EXPECT_EQ(cliques + abas, antes + 1);
  }
}

} // namespace
