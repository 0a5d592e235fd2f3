/*
 * Checks that LimpaEdicoes empties free-standing line edits below a window and spares the editors
 * inside other controls.
 */
#include "gdlumo/ui/ugControles.h"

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
  // An editable combo and a spin box each hold an inner QLineEdit, so a sweep of all QLineEdit
  // descendants would empty them too.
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
