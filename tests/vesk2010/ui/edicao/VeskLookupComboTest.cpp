// The lookup combo and the date box, offscreen through their keys and clicks:
// the list's columns, style and button by the list, positioning and picking
// with the hooks in their order, the filters of typing and pasting, and the
// date box's blank state, range, calendar and typed one-digit days.

#include "vesk2010/ui/edicao/CampoData.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"
#include "vesk2010/ui/support/JanelaTeste.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

struct JanelaCombo : JanelaTeste {
  JanelaCombo() {
    auto* l = new QVBoxLayout(this);
    l->addWidget(combo);
    l->addWidget(outro);
    combo->DefineColunas({{"CPF", "CPF", 14}, {"NM_RESP", "Nome", 44}, {"NR_PF", "", 9}});
    combo->DefineCampoBusca("NR_PF");
    combo->OnDropDown = [this] { eventos << "DropDown"; };
    combo->OnCloseUp = [this](bool escolheu) { eventos << (escolheu ? "CloseUp+" : "CloseUp-"); };
    combo->OnChange = [this] { eventos << "Change:" + combo->Texto(); };
    Mostra();
  }
  void Preenche() {
    combo->DefineLinhas({{"111.444.777-35", "JOSE", "111444777"},
                         {"222.333.444-05", "MARIA", "222333444"},
                         {"222.555.666-10", "ANA", "222555666"}});
  }
  TVeskLookupCombo* combo = new TVeskLookupCombo;
  QLineEdit* outro = new QLineEdit;
  QStringList eventos;
};

} // namespace

TEST(VeskLookupCombo, StyleAndButtonFollowTheList) {
  JanelaCombo j;
  j.combo->DefineBotaoPorLista(true);
  j.combo->DefineEstiloPorLista(true);
  EXPECT_FALSE(j.combo->BotaoVisivel());
  EXPECT_EQ(j.combo->Estilo(), TVeskLookupCombo::TEstilo::DropDown);
  Foca(j.combo);
  Tecla(j.combo->Edit(), Qt::Key_F4);
  EXPECT_FALSE(j.combo->ListaAberta());  // nothing to show
  Digita(j.combo->Edit(), "12");
  EXPECT_EQ(j.combo->Texto(), "12");

  j.Preenche();
  EXPECT_TRUE(j.combo->BotaoVisivel());
  EXPECT_EQ(j.combo->Estilo(), TVeskLookupCombo::TEstilo::DropDownList);
  // Drop-down list: typing finds the first row that begins with the burst
  // and picks it; a character that leads nowhere is refused.
  j.combo->DefineTexto({});
  j.eventos.clear();
  Digita(j.combo->Edit(), "2225");
  EXPECT_EQ(j.combo->Texto(), "222.555.666-10");
  EXPECT_EQ(j.combo->LinhaAtual(), 2);
  Digita(j.combo->Edit(), "9");
  EXPECT_EQ(j.combo->LinhaAtual(), 2);
  EXPECT_EQ(j.eventos.last(), "Change:222.555.666-10");

  j.combo->DefineLinhas({});
  EXPECT_FALSE(j.combo->BotaoVisivel());
  EXPECT_EQ(j.combo->LinhaAtual(), -1);
}

TEST(VeskLookupCombo, DropDownPositionsPicksAndCloses) {
  JanelaCombo j;
  j.Preenche();
  Foca(j.combo);
  Digita(j.combo->Edit(), "2223");
  j.combo->OnDropDown = [&] {
    j.eventos << "DropDown";
    j.combo->Localiza("NR_PF", j.combo->Texto(), true);
  };
  Tecla(j.combo->Edit(), Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(j.combo->ListaAberta());
  EXPECT_EQ(j.combo->LinhaAtual(), 1);
  EXPECT_EQ(Focado(), j.combo->Edit());  // the list never takes the focus
  // Keys reach the list through the box, also when the popup gets them.
  QTest::keyClick(j.combo->Lista()->parentWidget(), Qt::Key_Down);
  EXPECT_EQ(j.combo->LinhaAtual(), 2);
  Tecla(j.combo->Edit(), Qt::Key_Up);
  Tecla(j.combo->Edit(), Qt::Key_Return);
  EXPECT_FALSE(j.combo->ListaAberta());
  EXPECT_EQ(j.combo->Texto(), "222.333.444-05");
  EXPECT_EQ(j.combo->ValorAtual("NM_RESP"), "MARIA");
  EXPECT_EQ(j.eventos, (QStringList{"Change:2", "Change:22", "Change:222", "Change:2223", "DropDown", "CloseUp+"}));

  // Typing while open moves the list; Esc closes it without picking.
  j.eventos.clear();
  j.combo->SelecionaTudo();
  Tecla(j.combo->Edit(), Qt::Key_F4);
  Digita(j.combo->Edit(), "1");
  EXPECT_EQ(j.combo->LinhaAtual(), 0);
  Tecla(j.combo->Edit(), Qt::Key_Escape);
  EXPECT_FALSE(j.combo->ListaAberta());
  EXPECT_EQ(j.combo->Texto(), "1");
  EXPECT_EQ(j.eventos, (QStringList{"DropDown", "Change:1", "CloseUp-"}));

  // A click on a row picks it.
  Clica(j.combo->Botao());
  ASSERT_TRUE(j.combo->ListaAberta());
  QTableView* lista = j.combo->Lista();
  QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(2, 1)).center());
  Processa();
  EXPECT_FALSE(j.combo->ListaAberta());
  EXPECT_EQ(j.combo->Texto(), "222.555.666-10");
  EXPECT_EQ(j.eventos.last(), "CloseUp+");
}

TEST(VeskLookupCombo, TypingAndPastingPassLengthAndCharacterFilters) {
  JanelaCombo j;
  j.combo->setMaxLength(11);
  j.combo->DefineCaracteresPermitidos("-./0123456789");
  Foca(j.combo);
  Digita(j.combo->Edit(), "1a1.4-4x");
  EXPECT_EQ(j.combo->Texto(), "11.4-4");
  Digita(j.combo->Edit(), "777777");
  EXPECT_EQ(j.combo->Texto(), "11.4-477777");  // eleven characters
  j.combo->DefineTexto({});
  Copia("12a");
  Tecla(j.combo->Edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(j.combo->Texto(), "");
  Copia("111.444");
  Tecla(j.combo->Edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(j.combo->Texto(), "111.444");
  Copia("77777");  // past the eleven characters: refused whole, not cut
  Tecla(j.combo->Edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(j.combo->Texto(), "111.444");
  const QStringList caixas = j.Mensagens();
  ASSERT_EQ(caixas.size(), 2);
  EXPECT_TRUE(caixas[0].contains(QString::fromUtf8("não aceita esses caracteres")));
  EXPECT_TRUE(caixas[1].contains(QString::fromUtf8("não cabe")));

  // Esc with the list closed undoes the typing since the box was entered.
  Foca(j.outro);
  j.combo->DefineTexto("999");
  Foca(j.combo);
  Digita(j.combo->Edit(), "12");
  Tecla(j.combo->Edit(), Qt::Key_Escape);
  EXPECT_EQ(j.combo->Texto(), "999");
}

TEST(CampoData, BlankRangeCalendarAndOneDigitDays) {
  JanelaTeste j;
  auto* l = new QVBoxLayout(&j);
  auto* data = new TCampoData;
  l->addWidget(data);
  j.Mostra();
  data->DefineFaixa(QDate(2009, 1, 1), QDate(2009, 12, 31));
  EXPECT_TRUE(data->Vazio());
  EXPECT_EQ(data->TextoExibido(), "  /  /    ");
  EXPECT_FALSE(data->Data().isValid());

  data->DefineData(QDate(2009, 3, 5));
  EXPECT_EQ(data->TextoExibido(), "05/03/2009");
  data->DefineData(QDate(2010, 1, 1));  // outside the range
  EXPECT_TRUE(data->Vazio());
  data->DefineTexto("5 /03/2009");
  EXPECT_EQ(data->Texto(), "5/03/2009");
  EXPECT_EQ(data->Data(), QDate(2009, 3, 5));
  data->DefineTexto("31/02/2009");
  EXPECT_FALSE(data->Data().isValid());
  EXPECT_FALSE(data->Vazio());

  QStringList eventos;
  data->OnCloseUp = [&](bool escolheu) { eventos << (escolheu ? "+" : "-"); };
  data->OnKeyUp = [&](QKeyEvent* e) { eventos << QString::number(e->key()); };
  data->Limpa();
  Foca(data);
  Digita(data->Edit(), "1");
  EXPECT_EQ(eventos, QStringList{QString::number(Qt::Key_1)});
  Clica(data->Botao());
  ASSERT_TRUE(data->CalendarioAberto());
  data->Calendario()->setSelectedDate(QDate(2009, 7, 14));
  emit data->Calendario()->activated(QDate(2009, 7, 14));
  EXPECT_FALSE(data->CalendarioAberto());
  EXPECT_EQ(data->TextoExibido(), "14/07/2009");
  EXPECT_EQ(eventos.last(), "+");

  // Read-only: the calendar shows the date and changes nothing.
  data->DefineSomenteLeitura(true);
  Clica(data->Botao());
  emit data->Calendario()->activated(QDate(2009, 1, 2));
  EXPECT_EQ(data->TextoExibido(), "14/07/2009");
  EXPECT_EQ(eventos.last(), "-");
  data->DefineBotaoVisivel(false);
  EXPECT_FALSE(data->BotaoVisivel());
}
