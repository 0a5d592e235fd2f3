// A text a window cannot show whole shows whole as its tool tip, asked as
// the window system asks (a tool tip event at the point): a label, a box
// that only shows a description, a list's cell and a column title; what
// shows whole, or has a tip of its own, keeps its own.
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

const QString kLonga = QStringLiteral("Comércio varejista de combustíveis para veículos automotores, exceto lubrificantes");

// The tip shown at the point; the one shown before has gone first (it
// fades out after a moment).
QString Dica(QWidget* w, QPoint ponto) {
  QToolTip::hideText();
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
  QHelpEvent e(QEvent::ToolTip, ponto, w->mapToGlobal(ponto));
  QApplication::sendEvent(w, &e);
  const QString texto = QToolTip::isVisible() ? QToolTip::text() : QString();
  QToolTip::hideText();
  return texto;
}

} // namespace

TEST(WholeTextTips, ACutTextShowsWholeAsItsTip) {
  QDialog janela;
  auto* rotulo = new QLabel(kLonga, &janela);
  rotulo->setGeometry(5, 5, 120, 20);
  auto* inteiro = new QLabel(QStringLiteral("CNAE"), &janela);
  inteiro->setGeometry(5, 30, 120, 20);
  auto* proprio = new QLabel(kLonga, &janela);
  proprio->setGeometry(5, 55, 120, 20);
  proprio->setToolTip(QStringLiteral("Atividade"));
  auto* descricao = new QLineEdit(kLonga, &janela);
  descricao->setReadOnly(true);
  descricao->setGeometry(5, 80, 120, 24);
  auto* digitavel = new QLineEdit(kLonga, &janela);
  digitavel->setGeometry(5, 110, 120, 24);
  auto* grade = new QTableWidget(1, 2, &janela);
  grade->setGeometry(5, 140, 300, 120);
  grade->setHorizontalHeaderLabels({QStringLiteral("Nome/Nome Empresarial do declarante"), QStringLiteral("Ano")});
  grade->setItem(0, 0, new QTableWidgetItem(kLonga));
  grade->setItem(0, 1, new QTableWidgetItem(QStringLiteral("2009")));
  grade->setWordWrap(false);
  grade->setColumnWidth(0, 90);
  grade->setColumnWidth(1, 90);
  janela.resize(320, 280);
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));

  EXPECT_EQ(Dica(rotulo, {10, 10}), kLonga);
  EXPECT_EQ(Dica(inteiro, {10, 10}), QString());
  EXPECT_EQ(Dica(proprio, {10, 10}), QStringLiteral("Atividade"));
  EXPECT_EQ(Dica(descricao, {10, 10}), kLonga);
  EXPECT_EQ(Dica(digitavel, {10, 10}), QString());
  const QRect celula = grade->visualRect(grade->model()->index(0, 0));
  EXPECT_EQ(Dica(grade->viewport(), celula.center()), kLonga);
  const QRect ano = grade->visualRect(grade->model()->index(0, 1));
  EXPECT_EQ(Dica(grade->viewport(), ano.center()), QString());
  QHeaderView* cabecalho = grade->horizontalHeader();
  EXPECT_EQ(Dica(cabecalho->viewport(), {cabecalho->sectionViewportPosition(0) + 10, cabecalho->height() / 2}),
            QStringLiteral("Nome/Nome Empresarial do declarante"));
  EXPECT_EQ(Dica(cabecalho->viewport(), {cabecalho->sectionViewportPosition(1) + 10, cabecalho->height() / 2}),
            QString());
}
