// What an end finds typed in a window: the clerk's keys in its own shown
// boxes, not what the program put there, not a search, not a box of another
// window made over it; and the boxes a form keeps, radio buttons among
// them, given back to that window only.
#include "gdlumo/ui/campos/TDigitacao.h"
#include "gdlumo/ui/fim/DigitadoNaJanela.h"
#include "gdlumo/ui/fim/FormularioNoFim.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct Janela {
  QDialog janela;
  QLineEdit* caixa = new QLineEdit(&janela);
  Janela() {
    caixa->setObjectName(QStringLiteral("deNome"));
    auto* coluna = new QVBoxLayout(&janela);
    coluna->addWidget(caixa);
    janela.show();
  }
};

TEST(DigitadoNaJanela, OnlyTheClerksKeysInItsOwnShownBoxesCount) {
  Janela j;
  j.caixa->setText(QStringLiteral("POSTO PELO PROGRAMA"));
  EXPECT_FALSE(gdlumo::DigitadoNaJanela(&j.janela));
  QTest::keyClicks(j.caixa, QStringLiteral("X"));
  EXPECT_TRUE(gdlumo::DigitadoNaJanela(&j.janela));
  // Filled again by the program: nothing typed since.
  j.caixa->setText(QStringLiteral("DE NOVO"));
  EXPECT_FALSE(gdlumo::DigitadoNaJanela(&j.janela));

  QTest::keyClicks(j.caixa, QStringLiteral("X"));
  j.caixa->hide();
  EXPECT_FALSE(gdlumo::DigitadoNaJanela(&j.janela)) << "a box set aside holds nothing the clerk typed now";
  j.caixa->show();
  j.caixa->setReadOnly(true);
  EXPECT_FALSE(gdlumo::DigitadoNaJanela(&j.janela));
  j.caixa->setReadOnly(false);
  gdlumo::MarcaPesquisa(j.caixa);
  EXPECT_FALSE(gdlumo::DigitadoNaJanela(&j.janela)) << "a search is no data";
}

TEST(DigitadoNaJanela, AWindowMadeOverItHasItsOwnTyping) {
  Janela j;
  QDialog sobre(&j.janela);
  auto* busca = new QLineEdit(&sobre);
  sobre.show();
  QTest::keyClicks(busca, QStringLiteral("PADARIA"));
  EXPECT_TRUE(gdlumo::DigitadoNaJanela(&sobre));
  EXPECT_FALSE(gdlumo::DigitadoNaJanela(&j.janela));
}

TEST(DigitadoNaJanela, TheTypingItsWindowFollowsCountsThoughTheProgramSetTheTextSince) {
  Janela j;
  auto* digitacao = new gdlumo::TDigitacao(&j.janela, {j.caixa});
  QTest::keyClicks(j.caixa, QStringLiteral("/tmp/a.dec"));
  j.caixa->setText(QStringLiteral("/tmp/a.dec"));  // the program writes the name back as it reads it
  EXPECT_TRUE(digitacao->Digitado());
  EXPECT_TRUE(gdlumo::DigitadoNaJanela(&j.janela));
}

TEST(CaixasDaJanela, RadioButtonsAreKeptAndGivenBackNoneChosenIncluded) {
  QDialog janela;
  auto* cnpj = new QRadioButton(QStringLiteral("CNPJ"), &janela);
  cnpj->setObjectName(QStringLiteral("rbCnpj"));
  auto* cei = new QRadioButton(QStringLiteral("CEI"), &janela);
  cei->setObjectName(QStringLiteral("rbCei"));
  EXPECT_EQ(gdlumo::CaixasDaJanela(&janela), (std::map<std::string, std::string>{{"rbCei", "0"}, {"rbCnpj", "0"}}));
  gdlumo::DefineCaixasDaJanela(&janela, {{"rbCei", "1"}, {"rbCnpj", "0"}});
  EXPECT_TRUE(cei->isChecked());
  EXPECT_FALSE(cnpj->isChecked());
  gdlumo::DefineCaixasDaJanela(&janela, {{"rbCei", "0"}, {"rbCnpj", "0"}});
  EXPECT_FALSE(cei->isChecked());
  EXPECT_FALSE(cnpj->isChecked());
  EXPECT_TRUE(cei->autoExclusive());
}

TEST(CaixasDaJanela, TheBoxesOfAWindowMadeOverItAreNotItsOwn) {
  Janela j;
  QDialog sobre(&j.janela);
  auto* outra = new QLineEdit(&sobre);
  outra->setObjectName(QStringLiteral("deNome"));
  outra->setText(QStringLiteral("DA OUTRA"));
  j.caixa->setText(QStringLiteral("DA JANELA"));
  EXPECT_EQ(gdlumo::CaixasDaJanela(&j.janela), (std::map<std::string, std::string>{{"deNome", "DA JANELA"}}));
  gdlumo::DefineCaixasDaJanela(&j.janela, {{"deNome", "GUARDADO"}});
  EXPECT_EQ(j.caixa->text(), QStringLiteral("GUARDADO"));
  EXPECT_EQ(outra->text(), QStringLiteral("DA OUTRA"));
}

} // namespace
