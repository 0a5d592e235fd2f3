#include "platform/text/Cp1252.h"
#include "platform/forms/FocusRouting.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/valores/Contribuinte.h"
#include "vesk2010/model/valores/Fone.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/model/valores/Texto.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/edicao/VeskMemo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace vesk;
using namespace testsupport;

namespace {

// The message an amount's strict setter gives for a text.
QString Recusa(const char* texto) {
  try {
    TMonetario().AtribuiTexto(texto);
  } catch (const TErro& e) {
    return platform::cp1252ToQString(e.Texto());
  }
  return {};
}

// A window with two money fields, a digits-only field bound to a phone area
// code, a plain field and a Cancel button, in tab order.
struct JanelaCampos : JanelaTeste {
  JanelaCampos() {
    auto* layout = new QVBoxLayout(this);
    for (auto* e : {valor, outroValor}) {
      e->DefineTipoDeDado(TTipoDeDado::Numerico);
      e->setAlignment(Qt::AlignRight);
    }
    ddd->DefineTipoDeDado(TTipoDeDado::ApenasNumeros);
    for (QWidget* w : std::initializer_list<QWidget*>{valor, outroValor, ddd, livre, cancelar}) layout->addWidget(w);
    platform::forms::setModalResult(cancelar, 2);
    valor->AssociaDado(&m1);
    outroValor->AssociaDado(&m2);
    ddd->AssociaDado(&fone.DDD);
    Mostra();
    Foca(livre);  // the fields are entered by the tests themselves
  }
  TMonetario m1, m2;
  TFone fone;
  TVeskEdit* valor = new TVeskEdit;
  TVeskEdit* outroValor = new TVeskEdit;
  TVeskEdit* ddd = new TVeskEdit;
  QLineEdit* livre = new QLineEdit;
  QPushButton* cancelar = new QPushButton("Cancelar");
};

} // namespace

TEST(VeskEdit, MoneyFilterByCaretAndSelection) {
  struct Caso {
    const char* texto;
    int inicio, tamanho;
    char c;
    TFiltroNumerico esperado;
  } casos[] = {
      {"123", 3, 0, ',', TFiltroNumerico::Aceita},          // separator after the integer part
      {"123", 3, 0, '.', TFiltroNumerico::Aceita},          // "." becomes the separator
      {"123,", 4, 0, ',', TFiltroNumerico::Recusa},         // a second one after the first
      {"1,23", 0, 0, ',', TFiltroNumerico::Aceita},         // left of it: left to the value
      {"12345678901", 11, 0, '5', TFiltroNumerico::Recusa}, // twelfth integer digit
      {"1234567890", 10, 0, '5', TFiltroNumerico::Aceita},  // eleventh
      {"123456789012", 12, 0, ',', TFiltroNumerico::Recusa},// separator beyond position 11
      {"123,", 4, 0, '4', TFiltroNumerico::Aceita},         // first decimal
      {"123,4", 5, 0, '5', TFiltroNumerico::AceitaEAvanca}, // second decimal moves on
      {"123,45", 6, 0, '6', TFiltroNumerico::Recusa},       // no third decimal
      {"123,45", 0, 6, '7', TFiltroNumerico::Aceita},       // all selected: replaced
      {"123", 1, 0, 'a', TFiltroNumerico::Recusa},
      {"123,45", 1, 0, '9', TFiltroNumerico::Aceita},       // integer digit before the separator
  };
  for (const Caso& c : casos) {
    QChar ch(c.c);
    EXPECT_EQ(FiltraNumerico(QString::fromLatin1(c.texto), c.inicio, c.tamanho, ch), c.esperado)
        << c.texto << " at " << c.inicio << " + " << c.tamanho << " '" << c.c << "'";
    if (c.esperado != TFiltroNumerico::Recusa && (c.c == '.' || c.c == ',')) {
      EXPECT_EQ(ch, QChar(','));
    }
  }
}

TEST(VeskEdit, TypingThroughTheFiltersAndMovingOn) {
  JanelaCampos j;
  Foca(j.valor);
  EXPECT_EQ(j.valor->selectedText(), "0,00");  // editing text, whole selected
  Digita(j.valor, "12a.");
  EXPECT_EQ(j.valor->text(), "12,");
  EXPECT_EQ(Focado(), j.valor);
  Digita(j.valor, ",3");
  EXPECT_EQ(j.valor->text(), "12,3");
  EXPECT_EQ(Focado(), j.valor);
  // The second decimal arrives, then the focus moves on and the value is stored.
  Digita(j.valor, "4");
  EXPECT_EQ(Focado(), j.outroValor);
  EXPECT_EQ(j.m1.Valor(), 123400);
  EXPECT_EQ(j.valor->text(), "12,34");

  Foca(j.ddd);
  Digita(j.ddd, "6x1");
  EXPECT_EQ(j.ddd->text(), "61");
  Tab();
  EXPECT_EQ(j.fone.DDD.ObtemTexto(), "61");
  EXPECT_TRUE(j.Mensagens().isEmpty());
}

TEST(VeskEdit, RefusedValueKeepsFocusOnceAndCancelStoresNothing) {
  JanelaCampos j;
  j.m1.AtribuiValor(50000);
  int aceitos = 0, saidas = 0;
  j.valor->AposModificar = [&](QObject*) { ++aceitos; };
  j.valor->OnExit = [&](QObject*) { ++saidas; };
  Foca(j.valor);
  Copia("999999999999");
  // A pasted amount goes in as written, past the typing filter's limit: the
  // value judges it.
  Tecla(j.valor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(j.valor->text(), "999999999999,00");
  // A window forcing the check gets the same answer as leaving.
  EXPECT_FALSE(j.valor->ValidaSaida());
  EXPECT_EQ(j.Mensagens(), QStringList{Recusa("999999999999,00")});
  j.valor->setModified(true);
  Tab();
  EXPECT_EQ(j.Mensagens(), QStringList{Recusa("999999999999,00")});
  EXPECT_EQ(Focado(), j.valor);
  EXPECT_EQ(j.valor->text(), "999999999999,00");
  EXPECT_EQ(j.valor->selectedText(), "999999999999,00");
  EXPECT_EQ(j.m1.Valor(), 50000);
  EXPECT_EQ(aceitos, 0);
  EXPECT_EQ(saidas, 0);

  // Leaving again without typing: no second message, the stored value shows.
  Tab();
  EXPECT_TRUE(j.Mensagens().isEmpty());
  EXPECT_EQ(Focado(), j.outroValor);
  EXPECT_EQ(j.valor->text(), "5,00");

  EXPECT_EQ(saidas, 1);
  EXPECT_EQ(aceitos, 0);

  // Coming back shows the editing text again; an accepted text is reported.
  Foca(j.valor);
  EXPECT_EQ(j.valor->text(), "5,00");
  Digita(j.valor, "6");
  Tab();
  EXPECT_EQ(aceitos, 1);
  EXPECT_EQ(j.m1.Valor(), 60000);
  j.m1.AtribuiValor(50000);
  Foca(j.valor);
  Digita(j.valor, "7");
  // A click on the Cancel button stores nothing and shows nothing.
  Clica(j.cancelar);
  EXPECT_EQ(Focado(), j.cancelar);
  EXPECT_EQ(j.m1.Valor(), 50000);
  EXPECT_TRUE(j.Mensagens().isEmpty());
}

TEST(VeskEdit, RefusedExitDropsTheClickThatCausedIt) {
  JanelaCampos j;
  auto* ok = new QPushButton("OK", &j);
  j.layout()->addWidget(ok);
  ok->show();
  int cliques = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++cliques; });
  Foca(j.valor);
  Copia("999999999999");
  Tecla(j.valor, Qt::Key_V, Qt::ControlModifier);
  Clica(ok);
  EXPECT_EQ(cliques, 0);
  EXPECT_EQ(Focado(), j.valor);
  EXPECT_EQ(j.Mensagens().size(), 1);
  // Now valid: the next click goes through.
  Digita(j.valor, "1");
  Clica(ok);
  EXPECT_EQ(cliques, 1);
  EXPECT_EQ(j.m1.Valor(), 10000);
}

// A panel that refuses to be left (a frame whose record is not whole) and a
// field in it whose entry runs the events queued meanwhile, as a frame that
// refreshes itself on entry does: a click on a button outside, as the window
// system gives it, clicks nothing; once the panel lets the focus go, one
// click clicks once.
TEST(VeskEdit, AClickRefusedByThePanelLeftClicksNothingWhateverTheFieldEnteredRuns) {
  JanelaTeste j;
  auto* layout = new QVBoxLayout(&j);
  auto* painel = new QWidget;
  auto* campo = new TVeskEdit(painel);
  new QVBoxLayout(painel);
  painel->layout()->addWidget(campo);
  auto* ok = new QPushButton("OK");
  layout->addWidget(painel);
  layout->addWidget(ok);
  bool recusa = true;
  platform::forms::setExitHandler(painel, [&] { return !recusa; });
  campo->OnEnter = [](QObject*) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  int cliques = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++cliques; });
  j.Mostra();
  Foca(campo);
  ClicaComoOSistema(ok);
  EXPECT_EQ(cliques, 0);
  EXPECT_EQ(Focado(), campo);
  EXPECT_FALSE(ok->isDown());
  recusa = false;
  ClicaComoOSistema(ok);
  EXPECT_EQ(cliques, 1);
  EXPECT_EQ(Focado(), ok);
}

// In a dialog, the first Esc gives the field its stored value back and the
// next closes the dialog, as its Cancel does.
TEST(VeskEdit, TheFirstEscRestoresTheFieldTheNextClosesTheDialog) {
  QDialog dialogo;
  auto* campo = new TVeskEdit(&dialogo);
  auto* outro = new TVeskEdit(&dialogo);
  auto* layout = new QVBoxLayout(&dialogo);
  layout->addWidget(campo);
  layout->addWidget(outro);
  TMonetario valor;
  valor.AtribuiValor(50000);
  campo->DefineTipoDeDado(TTipoDeDado::Numerico);
  campo->AssociaDado(&valor);
  MostraAtiva(&dialogo);
  Foca(campo);
  Digita(campo, "7");
  TeclaComoOSistema(&dialogo, Qt::Key_Escape);
  EXPECT_TRUE(dialogo.isVisible());
  EXPECT_EQ(campo->text(), "5,00");
  TeclaComoOSistema(&dialogo, Qt::Key_Escape);
  EXPECT_FALSE(dialogo.isVisible());
  EXPECT_EQ(dialogo.result(), QDialog::Rejected);
  EXPECT_EQ(valor.Valor(), 50000);
}

TEST(VeskEdit, EscRestoresAndEnterRaisesOrAdvances) {
  JanelaCampos j;
  j.m1.AtribuiValor(12345600);
  Foca(j.valor);
  Digita(j.valor, "9");
  EXPECT_TRUE(j.valor->isModified());
  Tecla(j.valor, Qt::Key_Escape);
  EXPECT_EQ(j.valor->text(), "1234,56");
  EXPECT_FALSE(j.valor->isModified());
  EXPECT_EQ(j.valor->selectedText(), "1234,56");

  // With a handler Enter calls it and stays, even with AutoAvanco.
  int enter = 0;
  j.valor->DefineAutoAvanco(true);
  j.valor->OnPressEnter = [&](QObject* sender) {
    EXPECT_EQ(sender, j.valor);
    ++enter;
  };
  Tecla(j.valor, Qt::Key_Return);
  EXPECT_EQ(enter, 1);
  EXPECT_EQ(Focado(), j.valor);
  // Without one, AutoAvanco moves on; without either, nothing happens.
  j.valor->OnPressEnter = nullptr;
  Tecla(j.valor, Qt::Key_Return);
  EXPECT_EQ(Focado(), j.outroValor);
  Tecla(j.outroValor, Qt::Key_Return);
  EXPECT_EQ(Focado(), j.outroValor);

  // A window's default button takes Enter first.
  QDialog dialogo;
  auto* campo = new TVeskEdit(&dialogo);
  auto* ok = new QPushButton("OK", &dialogo);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
  int enterCampo = 0;
  campo->OnPressEnter = [&](QObject*) { ++enterCampo; };
  MostraAtiva(&dialogo);
  Foca(campo);
  Tecla(campo, Qt::Key_Return);
  EXPECT_EQ(dialogo.result(), QDialog::Accepted);
  EXPECT_EQ(enterCampo, 0);
}

TEST(VeskEdit, DigitsOnlyFieldFiltersPasteAndDrop) {
  JanelaCampos j;
  Foca(j.ddd);
  Copia("12a");
  Tecla(j.ddd, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(j.ddd->text(), "");
  Tecla(j.ddd, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(j.ddd->text(), "");
  // Refused with a box each time, never in silence.
  EXPECT_EQ(j.Mensagens().size(), 2);
  // The context menu's paste goes through the same filter.
  auto colaPeloMenu = [&] {
    QTimer::singleShot(0, [] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions())
        if (a->text().startsWith(QLineEdit::tr("&Paste"))) a->trigger();
      menu->close();
    });
    QContextMenuEvent evento(QContextMenuEvent::Mouse, {5, 5}, j.ddd->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(j.ddd, &evento);
    Processa();
  };
  colaPeloMenu();
  EXPECT_EQ(j.ddd->text(), "");
  EXPECT_EQ(j.Mensagens().size(), 1);
  Copia("");
  j.ddd->ColaTexto();
  EXPECT_EQ(j.ddd->text(), "");
  Copia("12");
  colaPeloMenu();
  EXPECT_EQ(j.ddd->text(), "12");
  j.ddd->clear();
  Copia("123");
  Tecla(j.ddd, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(j.ddd->text(), "123");

  QMimeData letras, digitos;
  letras.setText("4b");
  digitos.setText("45");
  EXPECT_FALSE(platform::forms::deliverDrop(j.ddd, &letras, j.ddd->rect().center()));
  EXPECT_EQ(j.ddd->text(), "123");
  EXPECT_TRUE(platform::forms::deliverDrop(j.ddd, &digitos, j.ddd->rect().center()));
  EXPECT_TRUE(j.ddd->text().contains("45"));
}

TEST(VeskEdit, LimitedFieldStopsAtItsWidth) {
  JanelaTeste j;
  auto* e = new TVeskEdit(&j);
  e->setGeometry(10, 10, 60, 24);
  e->DefineLimitado(true);
  j.Mostra();
  Foca(e);
  Digita(e, QString(40, 'W'));
  EXPECT_GT(e->text().size(), 0);
  EXPECT_LT(e->text().size(), 40);
  const qsizetype cabe = e->text().size();
  Copia("WWWW");
  Tecla(e, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(e->text().size(), cabe);
  e->DefineLimitado(false);
  Digita(e, "WW");
  EXPECT_EQ(e->text().size(), cabe + 2);
}

// A CNPJ field takes 14 digits; its masked text has 18 characters and must
// come back whole, or the next read of the field gives another number.
TEST(VeskEdit, TypingLimitNeverCutsTheDisplayText) {
  JanelaTeste j;
  auto* layout = new QVBoxLayout(&j);
  auto* ni = new TVeskEdit;
  auto* livre = new QLineEdit;
  layout->addWidget(ni);
  layout->addWidget(livre);
  ni->DefineTipoDeDado(TTipoDeDado::ApenasNumeros);
  ni->setMaxLength(14);
  TContribuinte contribuinte;
  ni->AssociaDado(&contribuinte);
  j.Mostra();
  Foca(ni);
  Digita(ni, "112223330001819");
  EXPECT_EQ(ni->text(), "11222333000181");
  Tab();
  EXPECT_EQ(ni->text(), "11.222.333/0001-81");
  EXPECT_EQ(contribuinte.ObtemNi(), "11222333000181");
  Foca(ni);
  EXPECT_EQ(ni->text(), "11222333000181");
  Digita(ni, "9");  // the whole text is selected: replaced
  EXPECT_EQ(ni->text(), "9");
  ni->setText("11222333000181");
  Digita(ni, "9");
  EXPECT_EQ(ni->text(), "11222333000181");
  Tab();
  contribuinte.AtribuiNi("11144477735");
  EXPECT_EQ(ni->text(), "111.444.777-35");
  contribuinte.AtribuiNi("11222333000181");
  EXPECT_EQ(ni->text(), "11.222.333/0001-81");
  EXPECT_EQ(ni->maxLength(), 14);
  // A number copied from the program's own screens pastes as that number.
  Foca(ni);
  Copia("111.444.777-35");
  Tecla(ni, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ni->text(), "11144477735");
  Tab();
  EXPECT_EQ(contribuinte.ObtemNi(), "11144477735");
  EXPECT_TRUE(j.Mensagens().isEmpty());
}

TEST(VeskEdit, FollowsItsValueWithOneRegistration) {
  JanelaCampos j;
  EXPECT_EQ(j.m1.QuantidadeObservadores(), 1u);
  j.valor->AssociaDado(&j.m1);
  EXPECT_EQ(j.m1.QuantidadeObservadores(), 1u);
  j.m1.AtribuiValor(123456780000);
  EXPECT_EQ(j.valor->text(), "12.345.678,00");  // not focused: display text
  Foca(j.valor);
  j.m1.AtribuiValor(10000);
  EXPECT_EQ(j.valor->text(), "1,00");  // focused: editing text

  j.valor->AssociaDado(&j.m2);
  EXPECT_EQ(j.m1.QuantidadeObservadores(), 0u);
  EXPECT_EQ(j.m2.QuantidadeObservadores(), 2u);  // both money fields
  j.valor->AssociaDado(nullptr);
  EXPECT_EQ(j.valor->text(), "");
  EXPECT_EQ(j.m2.QuantidadeObservadores(), 1u);

  // The field goes first: the value tells it nothing afterwards.
  auto campo = std::make_unique<TVeskEdit>();
  campo->AssociaDado(&j.m1);
  campo.reset();
  EXPECT_EQ(j.m1.QuantidadeObservadores(), 0u);
  j.m1.AtribuiValor(1);
  // The value goes first: the field forgets it.
  auto valor = std::make_unique<TMonetario>();
  j.valor->AssociaDado(valor.get());
  valor.reset();
  EXPECT_FALSE(j.valor->TemDado());
  Digita(j.valor, "5");
  Tab();
  EXPECT_TRUE(j.Mensagens().isEmpty());
}

TEST(VeskEdit, MoneyDragsBetweenFields) {
  JanelaCampos j;
  j.m1.AtribuiValor(123450000);
  // Shift + press, then 20 pixels of movement start the drag.
  const QPoint p = j.valor->rect().center();
  QTest::mousePress(j.valor, Qt::LeftButton, Qt::ShiftModifier, p);
  QTest::mouseMove(j.valor, p + QPoint(10, 0));
  EXPECT_TRUE(j.arrastos.started().empty());
  QTest::mouseMove(j.valor, p + QPoint(20, 0));
  QTest::mouseRelease(j.valor, Qt::LeftButton, Qt::ShiftModifier, p + QPoint(20, 0));
  ASSERT_EQ(j.arrastos.started().size(), 1u);
  const QMimeData* dados = j.arrastos.started()[0].data;

  EXPECT_TRUE(platform::forms::deliverDrop(j.outroValor, dados, {5, 5}));
  EXPECT_EQ(j.m2.Valor(), 123450000);
  EXPECT_EQ(j.outroValor->text(), "12.345,00");
  EXPECT_FALSE(j.outroValor->isModified());
  // Fields that are not money fields, or read-only, take no money.
  EXPECT_FALSE(platform::forms::deliverDrop(j.ddd, dados, {5, 5}));
  EXPECT_FALSE(platform::forms::deliverDrop(j.livre, dados, {5, 5}));
  j.outroValor->setReadOnly(true);
  j.m2.AtribuiValor(0);
  EXPECT_FALSE(platform::forms::deliverDrop(j.outroValor, dados, {5, 5}));
  EXPECT_EQ(j.m2.Valor(), 0);

  // A plain press (no Shift) drags nothing.
  QTest::mousePress(j.valor, Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseMove(j.valor, p + QPoint(30, 0));
  QTest::mouseRelease(j.valor, Qt::LeftButton, Qt::NoModifier, p + QPoint(30, 0));
  EXPECT_EQ(j.arrastos.started().size(), 1u);
  EXPECT_TRUE(j.Mensagens().isEmpty());
}

TEST(VeskEdit, PanelsLearnEnterAndExitAndMayRefuse) {
  JanelaTeste j;
  auto* layout = new QVBoxLayout(&j);
  auto* painelA = new QWidget;
  auto* painelB = new QWidget;
  auto* a1 = new TVeskEdit(painelA);
  auto* a2 = new TVeskEdit(painelA);
  auto* b1 = new TVeskEdit(painelB);
  new QVBoxLayout(painelA);
  new QVBoxLayout(painelB);
  painelA->layout()->addWidget(a1);
  painelA->layout()->addWidget(a2);
  painelB->layout()->addWidget(b1);
  layout->addWidget(painelA);
  layout->addWidget(painelB);
  QStringList ordem;
  bool recusa = false;
  a1->OnExit = [&](QObject*) { ordem << "a1 sai"; };
  b1->OnEnter = [&](QObject*) { ordem << "b1 entra"; };
  platform::forms::setEnterHandler(painelB, [&] { ordem << "B entra"; });
  platform::forms::setExitHandler(painelA, [&] {
    ordem << "A sai";
    return !recusa;
  });
  j.Mostra();
  Foca(a1);
  ordem.clear();
  Foca(a2);  // inside the panel: the panel is not left
  EXPECT_EQ(ordem, QStringList{"a1 sai"});

  ordem.clear();
  recusa = true;
  Foca(b1);
  EXPECT_EQ(ordem, (QStringList{"A sai"}));
  EXPECT_EQ(Focado(), a2);
  EXPECT_EQ(platform::forms::activeControl(&j), a2);

  ordem.clear();
  recusa = false;
  Foca(b1);
  EXPECT_EQ(ordem, (QStringList{"A sai", "B entra", "b1 entra"}));
  EXPECT_EQ(Focado(), b1);
}

// A handler that shows a box (another window takes the focus and gives it
// back to the control being entered) runs once: the move is not walked again.
TEST(VeskEdit, AMessageShownWhileLeavingAPanelLeavesItOnce) {
  JanelaTeste j;
  auto* layout = new QVBoxLayout(&j);
  auto* painelA = new QWidget;
  auto* a1 = new TVeskEdit(painelA);
  new QVBoxLayout(painelA);
  painelA->layout()->addWidget(a1);
  auto* b1 = new TVeskEdit;
  layout->addWidget(painelA);
  layout->addWidget(b1);
  QWidget caixa;
  auto* botao = new QLineEdit(&caixa);
  new QVBoxLayout(&caixa);
  caixa.layout()->addWidget(botao);
  int saidas = 0;
  platform::forms::setExitHandler(painelA, [&] {
    ++saidas;
    MostraAtiva(&caixa);
    botao->setFocus(Qt::OtherFocusReason);
    Processa();
    caixa.hide();
    MostraAtiva(&j);
    return true;
  });
  j.Mostra();
  Foca(a1);
  Foca(b1);
  EXPECT_EQ(saidas, 1);
  EXPECT_EQ(Focado(), b1);
}

TEST(VeskMemo, BlankLinesGoBeforeTheTextIsStored) {
  JanelaTeste j;
  auto* layout = new QVBoxLayout(&j);
  auto* memo = new TVeskMemo;
  auto* depois = new QLineEdit;
  layout->addWidget(memo);
  layout->addWidget(depois);
  TTexto texto;
  texto.AtribuiTexto("antes");
  memo->AssociaDado(&texto);
  EXPECT_EQ(texto.QuantidadeObservadores(), 1u);
  memo->AssociaDado(&texto);
  EXPECT_EQ(texto.QuantidadeObservadores(), 1u);
  j.Mostra();
  Foca(memo);
  EXPECT_EQ(memo->textCursor().selectedText(), "antes");
  memo->selectAll();
  QTest::keyClicks(memo, "linha 1");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "  ");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "linha 2");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "   ");
  Foca(depois);
  EXPECT_EQ(memo->toPlainText(), "linha 1\nlinha 2");
  EXPECT_EQ(texto.ObtemTexto(), "linha 1\r\nlinha 2");

  // The length limit holds for typing and pasting.
  memo->DefineMaxLength(10);
  Foca(memo);
  memo->selectAll();
  QTest::keyClicks(memo, "abcdefghijklmno");
  EXPECT_EQ(memo->toPlainText(), "abcdefghij");
  Copia("XYZ");
  memo->paste();
  EXPECT_EQ(memo->toPlainText(), "abcdefghij");
  QTest::keyClick(memo, Qt::Key_Backspace);
  memo->paste();
  EXPECT_EQ(memo->toPlainText(), "abcdefghiX");
  memo->DefineMaxLength(0);
  Foca(depois);
  EXPECT_EQ(texto.ObtemTexto(), "abcdefghiX");

  // Not modified: entering and leaving stores nothing.
  int saidas = 0;
  memo->OnExit = [&](QObject*) { ++saidas; };
  texto.AtribuiTexto("outro");
  Foca(memo);
  Foca(depois);
  EXPECT_EQ(texto.ObtemTexto(), "outro");
  EXPECT_EQ(saidas, 1);
}
