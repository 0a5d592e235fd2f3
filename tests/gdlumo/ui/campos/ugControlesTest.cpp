#include "gdlumo/ui/campos/ugControles.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ugControles, EmptiesEveryEditBoxAtAnyDepth) {
  QWidget janela;
  auto* direta = new QLineEdit("a", &janela);
  auto* grupo = new QGroupBox(&janela);
  auto* funda = new QLineEdit("b", new QWidget(grupo));
  auto* combo = new QComboBox(&janela);
  combo->setEditable(true);
  combo->addItem("item");
  auto* numero = new QSpinBox(&janela);
  numero->setValue(5);
  QLineEdit fora("c");

  gdlumo::LimpaEdicoes(&janela);
  EXPECT_TRUE(direta->text().isEmpty());
  EXPECT_TRUE(funda->text().isEmpty());
  EXPECT_EQ(fora.text(), "c");
  EXPECT_EQ(combo->currentText(), "item");
  EXPECT_EQ(numero->value(), 5);
  gdlumo::LimpaEdicoes(nullptr);
}

// What a box holds in the code page: accented letters as the code page has
// them (pasted with a separate accent mark too), and a character it lacks as
// a control character the text rules refuse, never a "?" they would store.
TEST(ugControles, TextOfABoxInTheCodePage) {
  const struct {
    QString caixa;
    std::string esperado;
  } casos[] = {
      {QString::fromUtf8("JOSÉ"), "JOS\xC9"},
      {QStringLiteral("JOSE") + QChar(0x0301), "JOS\xC9"},
      {QString::fromUtf8("€ 10"), "\x80 10"},
      {QString::fromUtf8("ŁODZ"), "\x7FODZ"},
      {QString::fromUtf8("A?B"), "A?B"},
  };
  for (const auto& c : casos) EXPECT_EQ(gdlumo::TextoDaCaixa(c.caixa), c.esperado) << c.caixa.toStdString();
}
