// The calculator window offscreen: keys and buttons against the display, the
// tape and the marks; the state kept across closing; the window usable under
// a disabled main window; transport of the value by drag; and the pixels of
// the seven-segment display.
#include "vesk2010/ui/support/JanelaTeste.h"

#include "vesk2010/ui/edicao/VeskCustomEdit.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/ui/ferramentas/CLEDLabel.h"
#include "vesk2010/ui/ferramentas/Calculadora.h"
#include "vesk2010/ui/ferramentas/FCalcula.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>

using namespace vesk;
using namespace testsupport;

namespace {

struct Calculadora_ : ::testing::Test {
  void SetUp() override { Calculadora() = TCalculadora{}; }
  void TearDown() override {
    if (FoCalcula()) FoCalcula()->close();
    Processa();
    Calculadora() = TCalculadora{};
  }
  TFoCalcula* Abre() {
    ExecutaCalculadora(&principal);
    Processa();
    return FoCalcula();
  }
  static QString Visivel(TFoCalcula* c) {
    if (c->LlDisplay->Erro()) return QStringLiteral("Erro");
    return c->LlDisplay->Text().remove(' ');
  }
  static void Teclas(TFoCalcula* c, const QString& teclas) {
    for (QChar t : teclas) QTest::keyClick(c, t.toLatin1());
    Processa();
  }
  JanelaTeste principal;
};

using CalculadoraJanela = Calculadora_;

TEST_F(CalculadoraJanela, KeysAndButtonsDriveDisplayTapeAndMarks) {
  principal.Mostra();
  TFoCalcula* c = Abre();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(c->windowTitle(), "Calculadora");
  EXPECT_TRUE(c->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(c->size(), QSize(223, 320));
  EXPECT_EQ(Visivel(c), "0,00");
  EXPECT_TRUE(c->RbFixa2->isChecked());

  Teclas(c, "2+");
  EXPECT_TRUE(c->LbSom->isVisible());
  EXPECT_FALSE(c->LbSub->isVisible());
  c->Bt[3]->click();
  c->BtMul->click();
  EXPECT_TRUE(c->LbMult->isVisible());
  EXPECT_FALSE(c->LbSom->isVisible());
  Teclas(c, "4");
  QTest::keyClick(c, Qt::Key_Return);
  EXPECT_EQ(Visivel(c), "20,00");
  EXPECT_FALSE(c->LbMult->isVisible());
  EXPECT_EQ(c->MeFita->toPlainText(), "2+\n3+\n5,00=\n5,00x\n4 \n20,00=");

  // Memory by the keyboard's prefix and by the buttons.
  Teclas(c, "m+");
  EXPECT_TRUE(c->LbMemoria->isVisible());
  c->BtMC->click();
  EXPECT_FALSE(c->LbMemoria->isVisible());
  c->BtMSom->click();
  EXPECT_TRUE(c->LbMemoria->isVisible());

  // Decimal places: a redisplay.
  Teclas(c, "10/3=");
  c->RbLivre->click();
  EXPECT_EQ(Visivel(c), "3,333333333");
  c->RbFixa4->click();
  EXPECT_EQ(Visivel(c), "3,3333");

  // Ctrl+C copies the entry, Ctrl+V types the clipboard.
  QTest::keyClick(c, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "3,33333333333333");
  Copia("12+30=");
  QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Visivel(c), "42,0000");

  // Negative: red.
  Teclas(c, "3-5=");
  EXPECT_EQ(Visivel(c), "-2,0000");
  EXPECT_EQ(c->LlDisplay->OnColor(), QColor(255, 0, 0));
  c->BtAC->click();
  EXPECT_EQ(c->LlDisplay->Text(), "0");
  EXPECT_EQ(c->LlDisplay->OnColor(), QColor(Qt::black));
}

TEST_F(CalculadoraJanela, OneWindowWhoseStateOutlivesItAndWorksUnderADisabledMainWindow) {
  principal.Mostra();
  TFoCalcula* c = Abre();
  ASSERT_TRUE(c);
  ExecutaCalculadora(&principal);
  EXPECT_EQ(FoCalcula(), c);

  principal.setEnabled(false);
  EXPECT_TRUE(c->isEnabled());
  c->Bt[7]->click();
  c->BtMSom->click();
  EXPECT_EQ(Visivel(c), "7");
  principal.setEnabled(true);

  c->close();
  Processa();
  EXPECT_EQ(FoCalcula(), nullptr);
  c = Abre();
  ASSERT_TRUE(c);
  EXPECT_EQ(Visivel(c), "7,00");
  EXPECT_TRUE(c->LbMemoria->isVisible());
  EXPECT_TRUE(c->MeFita->toPlainText().isEmpty());  // the tape went with the window
}

// Opened over a form (Ctrl+L), the calculator takes the keyboard: what the
// clerk types next goes to it, never into the field under it. A box asked
// while it shows (the program's "Deseja sair do programa?") comes up above
// it, with the keyboard in the box.
TEST_F(CalculadoraJanela, TakesTheKeysWhenItOpensAndABoxComesUpAboveIt) {
  auto* campo = new QLineEdit(QStringLiteral("EMPRESA"), &principal);
  campo->setGeometry(10, 10, 200, 24);
  principal.Mostra();
  Foca(campo);
  campo->end(false);
  TFoCalcula* c = Abre();
  ASSERT_TRUE(c);
  ASSERT_TRUE(QTest::qWaitFor([c] { return QApplication::activeWindow() == c; }, 5000));
  // Keys go where the window system sends them: to the window with the keyboard.
  for (char t : std::string("123+4=")) {
    QTest::keyClick(QGuiApplication::focusWindow(), t);
    Processa();
  }
  EXPECT_EQ(campo->text(), QStringLiteral("EMPRESA"));
  EXPECT_EQ(Visivel(c), "127,00");

  platform::setDialogs(nullptr);
  bool acima = false, comTeclado = false;
  // Runs each time the events have run, until the box is up.
  QTimer responde;
  responde.setInterval(0);
  QObject::connect(&responde, &QTimer::timeout, [&] {
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!caixa || !caixa->isVisible()) return;
    responde.stop();
    comTeclado = QTest::qWaitForWindowActive(caixa) && caixa->isAncestorOf(QApplication::focusWidget());
    acima = caixa->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    for (QAbstractButton* b : caixa->buttons())
      if (b->text() == QStringLiteral("&Sim")) b->click();
  });
  responde.start();
  const int resposta = platform::showMessage(
      QStringLiteral("Deseja sair do programa?"), platform::DialogType::Confirmation,
      platform::Button::Yes | platform::Button::No);
  platform::setDialogs(&principal.dialogos);
  EXPECT_EQ(resposta, platform::Result::Yes);
  EXPECT_TRUE(acima);
  EXPECT_TRUE(comTeclado);
}

TEST_F(CalculadoraJanela, ValueCarriedOffByDragAndDroppedOnTheDisplay) {
  principal.Mostra();
  auto* campo = new TVeskEdit(&principal);
  campo->DefineTipoDeDado(TTipoDeDado::Numerico);
  TMonetario valor;
  campo->AssociaDado(&valor);
  TFoCalcula* c = Abre();
  ASSERT_TRUE(c);

  Teclas(c, "1234,5");
  QTest::mouseClick(c->BtTransportar, Qt::LeftButton);  // the mouse carries it
  ASSERT_EQ(principal.arrastos.started().size(), 1u);
  QString texto;
  ASSERT_TRUE(LeDragMonetario(principal.arrastos.started()[0].data, texto));
  EXPECT_EQ(texto, "1234,50");
  // A money field takes it.
  EXPECT_TRUE(platform::forms::deliverDrop(campo, principal.arrastos.started()[0].data, campo->rect().center()));
  EXPECT_EQ(valor.Valor(), 12345000);

  // Dragging the display: nothing before 20 pixels.
  const QPoint p(100, 15);
  QMouseEvent aperta(QEvent::MouseButtonPress, p, c->LlDisplay->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  QApplication::sendEvent(c->LlDisplay, &aperta);
  for (int dx : {10, 19, 20}) {
    const QPoint q = p + QPoint(dx, 0);
    QMouseEvent move(QEvent::MouseMove, q, c->LlDisplay->mapToGlobal(q), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(c->LlDisplay, &move);
    EXPECT_EQ(principal.arrastos.started().size(), dx < 20 ? 1u : 2u) << dx;
  }

  // A negative value gives no drag.
  Teclas(c, "S");
  QTest::mouseClick(c->BtTransportar, Qt::LeftButton);
  EXPECT_EQ(principal.arrastos.started().size(), 2u);

  // A value dropped on the display is what goes out next.
  QMimeData* vindo = CriaDragMonetario("987,65");
  EXPECT_TRUE(platform::forms::deliverDrop(c->LlDisplay, vindo, QPoint(50, 10)));
  delete vindo;
  EXPECT_EQ(Visivel(c), "987,65");
  QTest::mouseClick(c->BtTransportar, Qt::LeftButton);
  ASSERT_EQ(principal.arrastos.started().size(), 3u);
  ASSERT_TRUE(LeDragMonetario(principal.arrastos.started()[2].data, texto));
  EXPECT_EQ(texto, "987,65");
}

// By keys, "Transportar" (Alt+T) carries the value into the money field the
// clerk was in in the main window, stored as a drop there, and the keyboard
// goes back to that field; with no such field it says where the value goes.
TEST_F(CalculadoraJanela, AltTCarriesTheValueIntoTheFieldTheClerkWasIn) {
  auto* layout = new QVBoxLayout(&principal);
  auto* campo = new TVeskEdit;
  auto* livre = new QLineEdit;
  layout->addWidget(campo);
  layout->addWidget(livre);
  campo->DefineTipoDeDado(TTipoDeDado::Numerico);
  TMonetario valor;
  campo->AssociaDado(&valor);
  principal.Mostra();
  Foca(livre);
  TFoCalcula* c = Abre();
  ASSERT_TRUE(c);
  MostraAtiva(c);
  Teclas(c, "12,5");
  QTest::keyClick(c->windowHandle(), Qt::Key_T, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !principal.Mensagens().isEmpty(); }, 5000));
  EXPECT_EQ(valor.Valor(), 0);

  Foca(campo);
  MostraAtiva(c);
  QTest::keyClick(c->windowHandle(), Qt::Key_T, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return valor.Valor() == 125000; }, 5000));
  EXPECT_TRUE(principal.arrastos.started().empty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == campo; }, 5000));
}

// --------------------------------------------------------------- display

QImage Imagem(QWidget* w) { return w->grab().toImage(); }

// A point of a segment: x from the cell's left edge plus the gap, y from the top.
QColor Ponto(const QImage& im, int celula, int x, int y, int gap = 1) {
  return im.pixelColor(celula * TCLEDLabel::kLarguraCelula + gap + x, y);
}

TEST(CLEDLabel, SegmentsLitAndUnlitPointsAndErro) {
  TCLEDLabel led;
  led.resize(209, 30);
  led.DefineBackGroundColor(Qt::white);
  led.DefineOffColor(QColor(200, 200, 200));
  led.DefineOnColor(Qt::black);
  EXPECT_EQ(led.Text(), "8");
  // From the right: "1" in cell 12, "," and "7" in cell 11, "-" in cell 10.
  led.DefineText("-7,1");
  const QImage im = Imagem(&led);
  const QColor aceso(Qt::black), apagado(200, 200, 200), fundo(Qt::white);
  // "1" in cell 12: both right segments lit, the top unlit.
  EXPECT_EQ(Ponto(im, 12, 10, 7), aceso);
  EXPECT_EQ(Ponto(im, 12, 11, 18), aceso);
  EXPECT_EQ(Ponto(im, 12, 6, 1), apagado);
  EXPECT_EQ(Ponto(im, 12, 6, 12), apagado);
  // "," at the right edge of cell 11 (the "7").
  EXPECT_EQ(Ponto(im, 11, 14, 25), aceso);
  EXPECT_EQ(Ponto(im, 11, 13, 28), aceso);
  // "7": top, upper right, lower right and upper left lit; middle, bottom,
  // lower left unlit; the inside of the upper loop is background.
  for (auto [x, y] : {std::pair{6, 1}, {10, 7}, {11, 18}, {1, 7}, {2, 5}}) EXPECT_EQ(Ponto(im, 11, x, y), aceso) << x << "," << y;
  for (auto [x, y] : {std::pair{6, 12}, {6, 25}, {1, 18}}) EXPECT_EQ(Ponto(im, 11, x, y), apagado) << x << "," << y;
  EXPECT_EQ(Ponto(im, 11, 6, 7), fundo);
  // "-": only the middle of cell 10; the rest of it stays background.
  EXPECT_EQ(Ponto(im, 10, 6, 12), aceso);
  EXPECT_EQ(Ponto(im, 10, 6, 1), fundo);
  EXPECT_EQ(Ponto(im, 9, 6, 12), fundo);
  // No antialiasing: a segment's edge is either lit or background.
  EXPECT_EQ(Ponto(im, 11, 2, 1), fundo);
  EXPECT_EQ(Ponto(im, 11, 3, 1), aceso);

  led.DefineErro(true);
  const QImage erro = Imagem(&led);
  // "E" in cell 9: top, bottom, both left and middle; no right segment.
  EXPECT_EQ(Ponto(erro, 9, 6, 1), aceso);
  EXPECT_EQ(Ponto(erro, 9, 6, 12), aceso);
  EXPECT_EQ(Ponto(erro, 9, 10, 7), apagado);
  // "o" in cell 12: the lower loop only.
  EXPECT_EQ(Ponto(erro, 12, 6, 25), aceso);
  EXPECT_EQ(Ponto(erro, 12, 6, 1), apagado);
  EXPECT_EQ(Ponto(erro, 8, 6, 1), fundo);
}

TEST_F(CalculadoraJanela, NegativeResultRedWithTheMinusBarAndPicture) {
  principal.Mostra();
  TFoCalcula* c = Abre();
  ASSERT_TRUE(c);
  Teclas(c, "3-125=");
  // "-122,00": digits in cells 8 to 12, the bar in cell 7.
  const QImage im = Imagem(c->LlDisplay);
  const QColor vermelho(255, 0, 0);
  EXPECT_EQ(Ponto(im, 7, 6, 12), vermelho);
  EXPECT_EQ(Ponto(im, 8, 10, 7), vermelho);  // "1": upper right
  EXPECT_EQ(Ponto(im, 9, 6, 1), vermelho);   // "2": top
  EXPECT_EQ(Ponto(im, 6, 6, 12), c->LlDisplay->BackGroundColor());
  EXPECT_FALSE(c->grab().isNull());
}

} // namespace
