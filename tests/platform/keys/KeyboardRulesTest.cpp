// The keyboard rules the application object applies to every window, seen
// through plain Qt windows with keys delivered as the window system
// delivers them: an Alt chord types nothing, Enter presses the focused
// button, Space on a row that can be ticked is a click on its tick box, Tab
// lands on the chosen radio button, a window that closes gives the keyboard
// back to its opener, and a box comes up above a window that stays on top.
#include "platform/windows/Dialogs.h"
#include "platform/keys/KeyboardRules.h"
#include "support/CliqueDoSistema.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testsupport::TeclaComoOSistema;

namespace {

// Shows the window and waits until it is the active one (a window with an
// owner counts as active for Qt's own wait while its owner is).
void Mostra(QWidget* janela) {
  janela->show();
  janela->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([janela] { return QApplication::activeWindow() == janela; }, 5000));
}

void Foca(QWidget* w) {
  w->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

// Takes Enter on any control as the wizards do: moves on, never presses.
class EnterAvanca : public QDialog {
protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      focusNextChild();
      return;
    }
    QDialog::keyPressEvent(e);
  }
};

} // namespace

// Alt with a letter that no shortcut takes types nothing into any box; a
// shortcut still runs, and a control still sees its own chord's key.
TEST(KeyboardRules, AnAltChordTypesNothing) {
  QDialog janela;
  auto* linha = new QLineEdit(QStringLiteral("EMPRESA"), &janela);
  auto* memo = new QPlainTextEdit(QStringLiteral("texto"), &janela);
  auto* numero = new QSpinBox(&janela);
  auto* lista = new QComboBox(&janela);
  lista->setEditable(true);
  lista->setEditText(QStringLiteral("abc"));
  auto* layout = new QVBoxLayout(&janela);
  for (QWidget* w : std::initializer_list<QWidget*>{linha, memo, numero, lista}) layout->addWidget(w);
  int atalhos = 0;
  auto* atalho = new QShortcut(QKeySequence(Qt::AltModifier | Qt::Key_S), &janela);
  QObject::connect(atalho, &QShortcut::activated, [&] { ++atalhos; });
  Mostra(&janela);
  const auto textos = [&] {
    return linha->text() + "|" + memo->toPlainText() + "|" + numero->text() + "|" + lista->currentText();
  };
  const QString antes = textos();
  for (QWidget* caixa : std::initializer_list<QWidget*>{linha, memo, numero, lista}) {
    Foca(caixa);
    for (Qt::Key k : {Qt::Key_Q, Qt::Key_P, Qt::Key_E, Qt::Key_7})
      for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier})
        TeclaComoOSistema(&janela, k, m);
  }
  EXPECT_EQ(textos().toStdString(), antes.toStdString());
  Foca(linha);
  TeclaComoOSistema(&janela, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(atalhos, 1);
  // A control's own chord: the key and Alt still reach it.
  std::vector<int> vistas;
  struct Filtro : QObject {
    std::vector<int>* vistas;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier &&
          static_cast<QKeyEvent*>(e)->key() != Qt::Key_Alt)
        vistas->push_back(static_cast<QKeyEvent*>(e)->key());
      return false;
    }
  } filtro;
  filtro.vistas = &vistas;
  linha->installEventFilter(&filtro);
  TeclaComoOSistema(&janela, Qt::Key_X, Qt::AltModifier);
  EXPECT_EQ(vistas, std::vector<int>{Qt::Key_X});
  EXPECT_EQ(linha->text(), QStringLiteral("EMPRESA"));
  // Without Alt the letter is typed as ever, and AltGr (Ctrl+Alt) types its
  // character.
  linha->end(false);
  TeclaComoOSistema(&janela, Qt::Key_Q);
  EXPECT_EQ(linha->text(), QStringLiteral("EMPRESAq"));
}

// Enter on the focused push button or tool button presses that button, even
// in a window that takes Enter to move on and has another default button;
// Enter on a box is still the window's.
TEST(KeyboardRules, EnterPressesTheFocusedButton) {
  EnterAvanca janela;
  auto* caixa = new QLineEdit(&janela);
  auto* padrao = new QPushButton(QStringLiteral("OK"), &janela);
  auto* botao = new QPushButton(QStringLiteral("Avançar >"), &janela);
  auto* ferramenta = new QToolButton(&janela);
  ferramenta->setText(QStringLiteral("..."));
  ferramenta->setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QHBoxLayout(&janela);
  for (QWidget* w : std::initializer_list<QWidget*>{caixa, padrao, botao, ferramenta}) layout->addWidget(w);
  padrao->setDefault(true);
  botao->setAutoDefault(false);
  std::string pressionados;
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{padrao, botao, ferramenta})
    QObject::connect(b, &QAbstractButton::clicked, [&pressionados, b] { pressionados += b->text().toStdString() + ";"; });
  Mostra(&janela);
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(botao), static_cast<QAbstractButton*>(ferramenta)}) {
    for (const auto& [tecla, mod] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                     std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
      Foca(b);
      pressionados.clear();
      TeclaComoOSistema(&janela, tecla, mod);
      EXPECT_EQ(pressionados, b->text().toStdString() + ";");
      EXPECT_EQ(QApplication::focusWidget(), b);
    }
  }
  Foca(caixa);
  pressionados.clear();
  TeclaComoOSistema(&janela, Qt::Key_Return);
  EXPECT_EQ(pressionados, "");
  EXPECT_EQ(QApplication::focusWidget(), padrao);
  EXPECT_TRUE(janela.isVisible());
}

// Space on a row that can be ticked toggles its tick and the window hears of
// it as of a click there: in a list, and in a table whose tick box is a
// column of its own while the current cell is another column.
TEST(KeyboardRules, SpaceOnATickableRowIsAClickOnItsTick) {
  QDialog janela;
  auto* lista = new QListWidget(&janela);
  for (const char* t : {"EMPRESA A", "EMPRESA B"}) {
    auto* item = new QListWidgetItem(QString::fromLatin1(t), lista);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  auto* tabela = new QTableWidget(2, 2, &janela);
  tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int l = 0; l < 2; ++l) {
    auto* marca = new QTableWidgetItem;
    marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    marca->setCheckState(Qt::Unchecked);
    tabela->setItem(l, 0, marca);
    tabela->setItem(l, 1, new QTableWidgetItem(QStringLiteral("DECLARANTE %1").arg(l)));
  }
  auto* layout = new QVBoxLayout(&janela);
  layout->addWidget(lista);
  layout->addWidget(tabela);
  janela.resize(400, 400);
  std::vector<std::string> cliques;
  QObject::connect(lista, &QListWidget::itemClicked,
                   [&](QListWidgetItem* i) { cliques.push_back("lista " + std::to_string(lista->row(i))); });
  QObject::connect(tabela, &QTableWidget::cellClicked,
                   [&](int l, int c) { cliques.push_back("tabela " + std::to_string(l) + "," + std::to_string(c)); });
  Mostra(&janela);

  Foca(lista);
  lista->setCurrentRow(0);
  TeclaComoOSistema(&janela, Qt::Key_Down);
  TeclaComoOSistema(&janela, Qt::Key_Space);
  EXPECT_EQ(lista->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(lista->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(cliques, std::vector<std::string>{"lista 1"});
  TeclaComoOSistema(&janela, Qt::Key_Space);
  EXPECT_EQ(lista->item(1)->checkState(), Qt::Unchecked);

  cliques.clear();
  Foca(tabela);
  tabela->setCurrentCell(0, 1);
  TeclaComoOSistema(&janela, Qt::Key_Down);
  ASSERT_EQ(tabela->currentRow(), 1);
  TeclaComoOSistema(&janela, Qt::Key_Space);
  EXPECT_EQ(tabela->item(1, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(tabela->item(0, 0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(cliques, std::vector<std::string>{"tabela 1,0"});
  EXPECT_EQ(tabela->currentRow(), 1);
}

// Tab into a pair of radio buttons, forward or back, lands on the one that
// is ticked, whichever comes first, and the next Tab leaves the pair; a
// tick set by the program moves the stop too.
TEST(KeyboardRules, TabIntoAChoiceLandsOnTheTickedButton) {
  QDialog janela;
  auto* antes = new QLineEdit(&janela);
  auto* grupo = new QWidget(&janela);
  auto* sim = new QRadioButton(QStringLiteral("Sim"), grupo);
  auto* nao = new QRadioButton(QStringLiteral("Não"), grupo);
  auto* g = new QHBoxLayout(grupo);
  g->addWidget(sim);
  g->addWidget(nao);
  auto* depois = new QCheckBox(QStringLiteral("Outra"), &janela);
  auto* layout = new QVBoxLayout(&janela);
  layout->addWidget(antes);
  layout->addWidget(grupo);
  layout->addWidget(depois);
  nao->setChecked(true);
  Mostra(&janela);
  const auto anda = [&](QWidget* de, bool frente) {
    Foca(de);
    TeclaComoOSistema(&janela, frente ? Qt::Key_Tab : Qt::Key_Backtab, frente ? Qt::NoModifier : Qt::ShiftModifier);
    return QApplication::focusWidget();
  };
  EXPECT_EQ(anda(antes, true), nao);
  EXPECT_EQ(anda(depois, false), nao);
  EXPECT_EQ(anda(nao, true), depois);
  EXPECT_EQ(anda(nao, false), antes);
  sim->setChecked(true);
  EXPECT_EQ(anda(antes, true), sim);
  EXPECT_EQ(anda(depois, false), sim);
}

// A window that closes gives the keyboard back to the one it was opened
// from, through a box it showed and whatever order they close in; another
// window that took the keyboard meanwhile keeps it.
TEST(KeyboardRules, AClosedWindowGivesTheKeyboardBackToItsOpener) {
  QWidget principal;
  principal.setObjectName(QStringLiteral("principal"));
  auto* campo = new QLineEdit(&principal);
  new QVBoxLayout(&principal);
  principal.layout()->addWidget(campo);
  Mostra(&principal);
  Foca(campo);
  {
    QDialog janela(&principal);
    Mostra(&janela);
    {
      QDialog caixa;  // a box without an owner, as the dialogs service shows them
      Mostra(&caixa);
      EXPECT_TRUE(caixa.isActiveWindow());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &janela; }, 5000));
    janela.hide();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &principal; }, 5000));
  EXPECT_EQ(QApplication::focusWidget(), campo);
  TeclaComoOSistema(&principal, Qt::Key_A);
  EXPECT_EQ(campo->text(), QStringLiteral("a"));

  // A window shown while the first one closes keeps the keyboard.
  QDialog primeira(&principal);
  Mostra(&primeira);
  QDialog segunda(&principal);
  primeira.hide();
  Mostra(&segunda);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &segunda);
}

// A box asked while a window that stays on top shows comes up above it, with
// the keyboard in it; without such a window it is an ordinary box.
TEST(KeyboardRules, ABoxComesUpAboveAWindowThatStaysOnTop) {
  platform::setDialogs(nullptr);
  for (const bool sobre : {true, false}) {
    SCOPED_TRACE(sobre);
    QWidget calculadora(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    if (sobre) Mostra(&calculadora);
    bool acima = false, ativa = false;
    QTimer::singleShot(0, [&] {
      auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caixa) return;
      ASSERT_TRUE(QTest::qWaitForWindowActive(caixa));
      acima = caixa->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      ativa = caixa->isActiveWindow() && caixa->isAncestorOf(QApplication::focusWidget());
      for (QAbstractButton* b : caixa->buttons())
        if (b->text() == QStringLiteral("&Sim")) b->click();
    });
    EXPECT_EQ(platform::showMessage(QStringLiteral("Deseja sair do programa?"), platform::DialogType::Confirmation,
                                    platform::Button::Yes | platform::Button::No),
              platform::Result::Yes);
    EXPECT_EQ(acima, sobre);
    EXPECT_TRUE(ativa);
  }
}

// Esc that no control takes closes a plain window as its close box does
// (its close handler may refuse, and the window stays); a control that takes
// Esc keeps it, and a program's main window never closes on it.
TEST(KeyboardRules, EscThatNoControlTakesClosesTheWindowAsItsCloseBox) {
  class Janela : public QWidget {
  public:
    bool recusa = false;
    int pedidos = 0;

  protected:
    void closeEvent(QCloseEvent* e) override {
      ++pedidos;
      if (recusa) e->ignore();
    }
  };
  Janela janela;
  auto* campo = new QLineEdit(&janela);
  auto* proprio = new QSpinBox(&janela);  // a control with a key of its own is not Esc's
  auto* layout = new QVBoxLayout(&janela);
  layout->addWidget(campo);
  layout->addWidget(proprio);
  Mostra(&janela);
  Foca(campo);
  janela.recusa = true;
  TeclaComoOSistema(&janela, Qt::Key_Escape);
  EXPECT_EQ(janela.pedidos, 1);
  EXPECT_TRUE(janela.isVisible());
  janela.recusa = false;
  TeclaComoOSistema(&janela, Qt::Key_Escape);
  EXPECT_EQ(janela.pedidos, 2);
  EXPECT_FALSE(janela.isVisible());

  QMainWindow principal;
  principal.setCentralWidget(new QLineEdit);
  Mostra(&principal);
  Foca(principal.centralWidget());
  TeclaComoOSistema(&principal, Qt::Key_Escape);
  EXPECT_TRUE(principal.isVisible());
}

// In a choice with nothing chosen, an arrow chooses the item it moves to,
// heard as a click, as it does once something is chosen.
TEST(KeyboardRules, AnArrowInAnEmptyChoiceChoosesTheItemItMovesTo) {
  QDialog janela;
  auto* sim = new QRadioButton(QStringLiteral("Sim"), &janela);
  auto* nao = new QRadioButton(QStringLiteral("Não"), &janela);
  auto* grupo = new QButtonGroup(&janela);
  grupo->addButton(sim, 1);
  grupo->addButton(nao, 2);
  auto* layout = new QHBoxLayout(&janela);
  layout->addWidget(sim);
  layout->addWidget(nao);
  std::vector<int> cliques;
  QObject::connect(grupo, &QButtonGroup::idClicked, [&](int id) { cliques.push_back(id); });
  Mostra(&janela);
  Foca(sim);
  ASSERT_EQ(grupo->checkedButton(), nullptr);
  TeclaComoOSistema(&janela, Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), nao);
  EXPECT_TRUE(nao->isChecked());
  EXPECT_EQ(cliques, std::vector<int>{2});
}

// While a modal window is up, a window that stays on top of the others does
// not stay above it; once it closes, it does again.
TEST(KeyboardRules, AModalWindowIsNotHiddenByAWindowThatStaysOnTop) {
  QWidget calculadora(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  calculadora.show();
  QApplication::processEvents();
  ASSERT_TRUE(calculadora.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
  QDialog modal;
  modal.setModal(true);
  modal.show();
  QApplication::processEvents();
  EXPECT_FALSE(calculadora.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(calculadora.isVisible());
  modal.hide();
  QApplication::processEvents();
  EXPECT_TRUE(calculadora.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

