// The page control with tabs on several rows: every caption whole, the rows
// by the width, the current tab's row next to the page, hidden and disabled
// tabs, the change event and the Alt + letter of the captions.
#include "vesk2010/ui/edicao/PaginasMultiLinha.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "platform/forms/FocusRouting.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

struct Janela {
  Janela() {
    auto* l = new QVBoxLayout(&j);
    paginas = new TPaginasMultiLinha;
    for (const char* nome : {"Um", "Dois", "Tres"}) {
      auto* p = new QWidget;
      p->setObjectName(QString::fromLatin1(nome));
      p->setMinimumSize(200, 100);
      campos.push_back(new QLineEdit(p));
      paginas->addTab(p, QString());
    }
    l->addWidget(paginas);
  }
  JanelaTeste j;
  TPaginasMultiLinha* paginas;
  std::vector<QLineEdit*> campos;
};

QString Legenda(TPaginasMultiLinha& p, int i) { return p.tabText(i); }

} // namespace

TEST(PaginasMultiLinha, TabsTakeTheRowsTheirCaptionsNeed) {
  Janela w;
  TPaginasMultiLinha& p = *w.paginas;
  const QStringList legendas = {QString::fromUtf8("Re&ndimentos Tributáveis"),
                                QString::fromUtf8("Com&pensação de Imposto por Decisão Judicial"),
                                QString::fromUtf8("Tributação com &Exigibilidade Suspensa")};
  for (int i = 0; i < 3; ++i) p.Aba(i)->setText(legendas[i]);
  int total = 0;
  for (int i = 0; i < 3; ++i) total += p.Aba(i)->sizeHint().width();
  p.setFixedWidth(total + 10);
  w.j.Mostra();
  EXPECT_EQ(p.LinhasAbas(), 1);
  EXPECT_EQ(Legenda(p, 1), legendas[1]);

  // Narrower: more rows, each tab as wide as its caption, the current one's
  // row next to the page.
  p.setFixedWidth(p.Aba(1)->sizeHint().width() + 20);
  Processa();
  EXPECT_GE(p.LinhasAbas(), 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.Aba(i)->width(), p.Aba(i)->sizeHint().width()) << i;
    EXPECT_LE(p.Aba(i)->geometry().right(), p.width()) << i;
  }
  auto abaixo = [&](int atual) {
    for (int i = 0; i < 3; ++i)
      if (i != atual && p.Aba(i)->isVisible()) {
        EXPECT_LE(p.Aba(i)->y(), p.Aba(atual)->y()) << i;
      }
  };
  abaixo(0);
  QSignalSpy mudou(&p, &TPaginasMultiLinha::currentChanged);
  Clica(p.Aba(2));
  EXPECT_EQ(p.currentIndex(), 2);
  EXPECT_EQ(mudou.count(), 1);
  EXPECT_TRUE(w.campos[2]->isVisible());
  EXPECT_FALSE(w.campos[0]->isVisible());
  abaixo(2);

  // Hidden and disabled tabs; a hidden current page gives way.
  p.setTabEnabled(1, false);
  Clica(p.Aba(1));
  EXPECT_EQ(p.currentIndex(), 2);
  p.setTabVisible(2, false);
  EXPECT_FALSE(p.isTabVisible(2));
  EXPECT_EQ(p.currentIndex(), 0);
  EXPECT_FALSE(p.Aba(2)->isVisible());
  p.setTabVisible(2, true);
  p.setTabEnabled(1, true);

  // Alt + the caption's letter, before a window shortcut of the same keys
  // (a menu's letter).
  QAction menu(&w.j);
  menu.setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
  w.j.addAction(&menu);
  int menus = 0;
  QObject::connect(&menu, &QAction::triggered, [&] { ++menus; });
  w.campos[0]->setFocus();
  Processa();
  QTest::keyClick(w.campos[0], Qt::Key_E, Qt::AltModifier);
  Processa();
  EXPECT_EQ(p.currentIndex(), 2);
  EXPECT_EQ(menus, 0);
  // A veto keeps the page the user is on, for clicks and letters alike;
  // the program's own change is not asked.
  std::vector<std::pair<int, int>> perguntas;
  p.PodeMudar = [&](int de, int para) {
    perguntas.emplace_back(de, para);
    return false;
  };
  Clica(p.Aba(0));
  QTest::keyClick(w.campos[2], Qt::Key_N, Qt::AltModifier);
  Processa();
  EXPECT_EQ(p.currentIndex(), 2);
  EXPECT_EQ(perguntas, (std::vector<std::pair<int, int>>{{2, 0}, {2, 0}}));
  p.setCurrentIndex(0);
  EXPECT_EQ(perguntas.size(), 2u);
  p.PodeMudar = nullptr;
  p.setCurrentIndex(2);

  // The focus that was on the page left goes to the page shown.
  w.campos[2]->setFocus();
  Processa();
  p.setCurrentIndex(1);
  Processa();
  EXPECT_TRUE(w.campos[1]->hasFocus());
}

// The focus on the page left goes straight to the page shown: the panels
// around the control never see it leave and come back. A field that
// refuses to be left keeps its page.
TEST(PaginasMultiLinha, TheFocusChangesPageWithoutLeavingTheControl) {
  Janela w;
  TPaginasMultiLinha& p = *w.paginas;
  auto* fora = new QLineEdit(&w.j);
  w.j.layout()->addWidget(fora);
  int saidas = 0, entradas = 0;
  platform::forms::setExitHandler(&p, [&] {
    ++saidas;
    return true;
  });
  platform::forms::setEnterHandler(&p, [&] { ++entradas; });
  w.j.Mostra();
  Foca(w.campos[0]);
  ASSERT_EQ(entradas, 1);
  Clica(p.Aba(1));
  EXPECT_TRUE(w.campos[1]->hasFocus());
  p.setCurrentIndex(2);
  Processa();
  EXPECT_TRUE(w.campos[2]->hasFocus());
  EXPECT_EQ(saidas, 0);
  EXPECT_EQ(entradas, 1);

  bool recusa = true;
  platform::forms::setExitHandler(w.campos[2], [&] { return !recusa; });
  Clica(p.Aba(0));
  EXPECT_EQ(p.currentIndex(), 2);
  EXPECT_TRUE(w.campos[2]->hasFocus());
  recusa = false;
  Clica(p.Aba(0));
  EXPECT_EQ(p.currentIndex(), 0);
  EXPECT_TRUE(w.campos[0]->hasFocus());
  Foca(fora);
  EXPECT_EQ(saidas, 1);
}
