// The paste rule of every one-line field: a text read as the clerk reads it
// and put in as written, or refused whole with a box naming the field; keys
// delivered as the window system delivers them, the real clipboard.
#include "platform/keys/PasteRule.h"
#include "platform/windows/Dialogs.h"
#include "support/CliqueDoSistema.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QValidator>
#include <gtest/gtest.h>

using platform::keyboard::PasteKind;
using platform::keyboard::PasteReading;
using testsupport::TeclaComoOSistema;

namespace {

using Refusal = PasteReading::Refusal;

void Mostra(QWidget* janela) {
  janela->show();
  janela->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([janela] { return QApplication::activeWindow() == janela; }, 5000));
}

void Foca(QWidget* w) {
  w->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

void Copia(const QString& texto) { QApplication::clipboard()->setText(texto); }

} // namespace

TEST(PasteRule, ReadsATextAsTheClerkReadsIt) {
  struct Caso {
    const char* colado;
    PasteKind tipo;
    const char* lido;  // nullptr: refused
    Refusal recusa;
  } casos[] = {
      // Amounts: a decimal point or comma, thousands separators, blanks around.
      {"1234.56", PasteKind::Money, "1234,56", Refusal::None},
      {"1.234,56", PasteKind::Money, "1234,56", Refusal::None},
      {"1,234.56", PasteKind::Money, "1234,56", Refusal::None},
      {"  1234\n", PasteKind::Money, "1234,00", Refusal::None},
      {"1.234", PasteKind::Money, "1234,00", Refusal::None},
      {"1.234.567,8", PasteKind::Money, "1234567,80", Refusal::None},
      {",5", PasteKind::Money, "0,50", Refusal::None},
      {"R$ 144,20", PasteKind::Money, "144,20", Refusal::None},
      {"007,10", PasteKind::Money, "7,10", Refusal::None},
      {"1,239", PasteKind::Money, nullptr, Refusal::NotMoney},   // three decimals are not dropped
      {"0.125", PasteKind::Money, nullptr, Refusal::NotMoney},
      {"12.34.5", PasteKind::Money, nullptr, Refusal::NotMoney},
      {"1.234.56", PasteKind::Money, nullptr, Refusal::NotMoney},
      {"-5,00", PasteKind::Money, nullptr, Refusal::NotMoney},
      {"10 reais", PasteKind::Money, nullptr, Refusal::NotMoney},
      {"1.234,56\t20,00", PasteKind::Money, nullptr, Refusal::Lines},
      // Numbers as the program writes them.
      {"111.444.777-35", PasteKind::Digits, "11144477735", Refusal::None},
      {"11.222.333/0001-81", PasteKind::Digits, "11222333000181", Refusal::None},
      {"70040-010\r\n", PasteKind::Digits, "70040010", Refusal::None},
      {"31/12/2010", PasteKind::Digits, "31122010", Refusal::None},
      {"88888888\n77", PasteKind::Digits, nullptr, Refusal::Lines},
      {"12,5", PasteKind::Digits, nullptr, Refusal::NotDigits},
      {"12a", PasteKind::Digits, nullptr, Refusal::NotDigits},
      // Any text: one line.
      {" ANA LIMA \n", PasteKind::Text, "ANA LIMA", Refusal::None},
      {"RUA A\nCASA 2", PasteKind::Text, nullptr, Refusal::Lines},
      {"A\tB", PasteKind::Text, nullptr, Refusal::Lines},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.colado);
    const PasteReading r = platform::keyboard::readPaste(QString::fromUtf8(c.colado), c.tipo);
    EXPECT_EQ(r.refusal, c.recusa);
    if (c.lido) {
      EXPECT_EQ(r.text, QString::fromUtf8(c.lido));
    }
  }
}

// Ctrl+V and Shift+Insert in a masked field of digits: a number written as
// the program writes it goes in whole; one with a line break inside is
// refused with a box that names the field, and the field keeps what it had.
TEST(PasteRule, AMaskedFieldTakesTheProgramsFormattingAndRefusesALineBreak) {
  platform::ScriptedDialogs dialogos;
  QDialog janela;
  auto* layout = new QFormLayout(&janela);
  auto* cnpj = new QLineEdit(&janela);
  cnpj->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
  auto* outro = new QLineEdit(&janela);
  layout->addRow(QStringLiteral("CNPJ/&CEI:"), cnpj);
  layout->addRow(QStringLiteral("Outro"), outro);
  Mostra(&janela);
  Foca(cnpj);

  Copia(QStringLiteral("88888888\n77"));
  TeclaComoOSistema(cnpj, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(cnpj->text(), QStringLiteral("../-"));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("\"CNPJ/CEI\""))) << dialogos.shown()[0].text.toStdString();
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Warning);

  Copia(QStringLiteral("11.222.333/0001-81"));
  cnpj->selectAll();
  TeclaComoOSistema(cnpj, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(cnpj->text(), QStringLiteral("11.222.333/0001-81"));
  EXPECT_TRUE(cnpj->isModified());

  // More digits than the mask has places: refused, not cut.
  cnpj->clear();
  Copia(QStringLiteral("112223330001810"));
  TeclaComoOSistema(cnpj, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(cnpj->text(), QStringLiteral("../-"));
  EXPECT_EQ(dialogos.shown().size(), 2u);
}

// A money field takes the amount in place of what it held; a field that
// takes no more than so many characters refuses a longer text whole; a
// field's own filter (a validator) refuses what it would refuse typed.
TEST(PasteRule, AValueTakesTheWholeFieldAndNothingIsCut) {
  platform::ScriptedDialogs dialogos;
  QDialog janela;
  auto* layout = new QFormLayout(&janela);
  auto* valor = new QLineEdit(QStringLiteral("100,00"), &janela);
  platform::keyboard::setPasteKind(valor, PasteKind::Money);
  platform::keyboard::setFieldName(valor, QStringLiteral("Imposto Retido, Março"));
  auto* curto = new QLineEdit(QStringLiteral("AB"), &janela);
  curto->setMaxLength(5);
  auto* letras = new QLineEdit(&janela);
  letras->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Z]*")), letras));
  layout->addRow(QStringLiteral("Valor"), valor);
  layout->addRow(QStringLiteral("Curto"), curto);
  layout->addRow(QStringLiteral("Letras"), letras);
  Mostra(&janela);

  Foca(valor);
  valor->setCursorPosition(2);
  Copia(QStringLiteral("1234.56"));
  TeclaComoOSistema(valor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(valor->text(), QStringLiteral("1234,56"));
  Copia(QStringLiteral("1.234,56\t20,00"));
  TeclaComoOSistema(valor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(valor->text(), QStringLiteral("1234,56"));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_TRUE(dialogos.shown()[0].text.contains(QString::fromUtf8("\"Imposto Retido, Março\"")));

  Foca(curto);
  curto->setCursorPosition(2);
  Copia(QStringLiteral("CDEF"));
  TeclaComoOSistema(curto, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(curto->text(), QStringLiteral("AB"));
  ASSERT_EQ(dialogos.shown().size(), 2u);
  EXPECT_TRUE(dialogos.shown()[1].text.contains(QString::fromUtf8("não cabe no campo \"Curto\"")));
  Copia(QStringLiteral("CDE"));
  TeclaComoOSistema(curto, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(curto->text(), QStringLiteral("ABCDE"));

  Foca(letras);
  Copia(QStringLiteral("AB1"));
  TeclaComoOSistema(letras, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(letras->text(), QString());
  EXPECT_EQ(dialogos.shown().size(), 3u);
}
