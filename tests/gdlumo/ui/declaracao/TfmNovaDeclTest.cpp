// The new-declaration window over a real data folder: the checks in their
// order with their messages and focus, the key searches on leaving the
// prefix and at "&Ok", the copy of another prefix's data, and the row read
// back from Bd8emp.
#include "gdlumo/ui/declaracao/JanelasGravadas.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/declaracao/TfmNovaDecl.h"
#include "gdlumo/ui/declaracao/TfmSemEmpregados.h"
#include "gdlumo/ui/declaracao/TfmTipoInscricao.h"

#include "gdlumo/data/ugFormatos.h"

#include <QCheckBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace cadastro_teste;
using gdlumo::TfmNovaDecl;

namespace {

using Numeros = std::vector<std::string>;

// Cadastro is a base, so its data modules, scripted dialogs and recorders exist before the
// constructor body opens the window and outlive it. A test can therefore read the messages and the
// opened forms after the window has closed.
class TfmNovaDeclTest : public ::testing::Test, public Cadastro {
protected:
  TfmNovaDeclTest() {
    // The command's forms are created before the window, which hands over to them when it accepts
    // a declaration.
    comando = std::make_unique<gdlumo::TFormulariosDoComando>();
    janela = std::make_unique<TfmNovaDecl>();
    Mostra(*janela);
  }
  ~TfmNovaDeclTest() override {
    // The window goes first, then the command's forms, both while the data modules and recorders
    // of Cadastro are still alive.
    janela.reset();
    comando.reset();
  }

  // Chooses the kind and types the number, leaving the box for the prefix.
  void digitaNumero(QRadioButton* tipo, const std::string& numero) {
    // The kind has to be chosen before the number box gets the focus, or the window answers 0050
    // and sends the focus back. Moving on to the prefix at the end is what sets off the number's
    // check, so any message about the number is already recorded when this returns.
    tipo->click();
    Foca(janela->deInscricao());
    janela->deInscricao()->setText(QString::fromStdString(numero));
    Foca(janela->dePrefixo());
  }
  // Fills the rest and presses "&Ok".
  void completaEConfirma(const char* prefixo, const char* nome) {
    // The texts are set without moving the focus, so the checks made on leaving a field do not run
    // for them. What the caller then sees comes from the checks behind the button.
    janela->dePrefixo()->setText(prefixo);
    janela->deRazao()->setText(nome);
    janela->btOk()->click();
    QApplication::processEvents();
  }

  std::unique_ptr<gdlumo::TFormulariosDoComando> comando;
  std::unique_ptr<TfmNovaDecl> janela;
};

TEST_F(TfmNovaDeclTest, NumberBeforeTheKindGoesBackToTheKind) {
  EXPECT_EQ(janela->windowTitle(), QString::fromUtf8("GDLumo - Nova Declaração"));
  EXPECT_EQ(janela->lbAno()->text(), QString::fromUtf8("Declaração Ano-Base 2009"));
  // The first kind button has the focus but is not chosen, which is why entering the number box
  // next is refused.
  EXPECT_EQ(QApplication::focusWidget(), janela->rbCnpj());
  Foca(janela->deInscricao());
  EXPECT_EQ(mensagens.numeros, Numeros{"0050"});
  EXPECT_EQ(QApplication::focusWidget(), janela->rbCnpj());
  EXPECT_FALSE(janela->rbCnpj()->isChecked());
  EXPECT_FALSE(janela->rbCei()->isChecked());
  EXPECT_FALSE(janela->deCeiVinc()->isEnabled());
  EXPECT_FALSE(janela->dgEmAtividade()->isEnabled());
}

// SoCei gives the number in its stored form of 14 digits. The test types the last 12 and expects
// the key and the row to hold all 14 again.
TEST_F(TfmNovaDeclTest, TwelveDigitCeiIsStoredWithZerosAndTheDefaults) {
  const std::string cei = SoCei();
  digitaNumero(janela->rbCei(), cei.substr(2));
  EXPECT_TRUE(mensagens.numeros.empty());
  // A number that is valid only as a CEI leaves the linked CEI box closed. One that is also a
  // valid CNPJ opens it, as a later test shows.
  EXPECT_FALSE(janela->deCeiVinc()->isEnabled());
  EXPECT_EQ(janela->deInscricao()->MascaraAntiga(), "99\\.999\\.999\\.999\\-9;0;_");
  // Valor returns the digits alone, without the punctuation that the mask puts on the screen.
  EXPECT_EQ(janela->deInscricao()->Valor().toStdString(), cei.substr(2));
  Foca(janela->deRazao()); // an empty prefix becomes "00"
  EXPECT_EQ(janela->dePrefixo()->text(), "00");
  janela->deRazao()->setText("escola nova");
  EXPECT_EQ(janela->deRazao()->text(), "ESCOLA NOVA");
  Foca(janela->deUsoEmpresa());
  EXPECT_EQ(mensagens.numeros, Numeros{"3625"}); // after the name, always
  janela->deUsoEmpresa()->setText("filial 7");
  janela->btOk()->click();

  ASSERT_EQ(janelas.estabelecimentos.size(), 1u);
  EXPECT_EQ(janelas.estabelecimentos[0].chave, (gdlumo::TChaveEstabelecimento{"2009", cei, "00"}));
  EXPECT_TRUE(janelas.estabelecimentos[0].novo);
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(janela->result(), QDialog::Accepted);
  // By the time the establishment form has been asked for, the window has closed its table, so the
  // row below is read back from the data folder.
  EXPECT_FALSE(entrada.ta8Empresa.active());

  Campos linha = Estabelecimento(banco(), "2009", cei, "00");
  ASSERT_FALSE(linha.empty());
  // These are the defaults that "&Ok" writes for what the clerk did not fill in. Some are zeros to
  // the width of the field and others are empty, and the difference matters: the copy made from
  // another prefix leaves several of these same fields empty instead.
  const Campos esperados{{"InInscrEstabelecimento", "3"},
                         {"NoRazaoEstabelecimento", "ESCOLA NOVA"},
                         {"TxUsoEstabelecimento", "FILIAL 7"},
                         {"InLumoNegEstabelecimento", "0"},
                         {"InAtividadeAnoBase", "1"},
                         {"CoCgcVinculado", "00000000000000"},
                         {"EdEstabelecimento", ""},
                         {"NuEnderecoEstabelecimento", "000000"},
                         {"CoCepEstabelecimento", "00000000"},
                         {"CoMunicipio", "0000000"},
                         {"SgUf", ""},
                         {"CoCnae2", ""},
                         {"CoNaturezaJuridica", "0000"},
                         {"NuProprietEstabelecimento", "00"},
                         {"MeDataBase", "00"},
                         {"NuVinculosEstabelecimento", "000000"},
                         {"NuEstrangeirosEstabelec", "00000"},
                         {"InEncerramentoAtividade", "2"},
                         {"DaEncerramentoAtividade", ""},
                         {"InParticipaPAT", ""},
                         {"PoServicoProprio", ""},
                         {"InOpcaoAberta", "0"},
                         {"CoCNPJSindical", ""},
                         {"VaGlobalSindical", "000000000"},
                         {"VaGlobalAssociativa", "000000000"},
                         {"VaGlobalAssistencial", "000000000"},
                         {"VaGlobalConfederativa", "000000000"}};
  for (const auto& [campo, valor] : esperados) EXPECT_EQ(linha[campo], valor) << campo;
}

// The clerk clicks into the middle of the empty number box and types the
// 14 digits of a CNPJ: every digit lands and the number is accepted.
TEST_F(TfmNovaDeclTest, NumberTypedAfterAClickInTheMiddleOfTheBoxKeepsEveryDigit) {
  const std::string cnpj = Cnpj(11222333);
  janela->rbCnpj()->click();
  gdlumo::TCaixaMascara* numero = janela->deInscricao();
  // A real mouse click is needed, since setting the focus from code would not place the cursor in
  // the middle of the mask.
  QTest::mouseClick(numero, Qt::LeftButton, Qt::NoModifier, QPoint(numero->width() / 2, numero->height() / 2));
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), numero);
  QTest::keyClicks(numero, QString::fromStdString(cnpj));
  // Tab leaves the box and so runs the number's check. Focus on the prefix afterwards means the
  // number was accepted, as a refusal would have held it back.
  QTest::keyClick(numero, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(mensagens.numeros.empty());
  EXPECT_EQ(numero->Valor().toStdString(), cnpj);
  EXPECT_EQ(QApplication::focusWidget(), janela->dePrefixo());
}

// Each case needs an untouched window and an empty message list, so this test builds its own set
// inside the loop instead of using the fixture, which opens one window per test.
TEST(TfmNovaDeclNumerosTest, EachWrongNumberHasItsMessageAndFocus) {
  struct Caso {
    bool cnpj;
    std::string numero;
    const char* mensagem;
    bool focoNoTipo;
  };
  // The last column says where the focus must land: false for the number box, true for the button
  // of the kind chosen. The 13 digits of the third case get 0134 and not the length message 1003
  // of the first.
  const Caso casos[] = {
      {true, DozeSoCnpj(), "1003", false},   // a CNPJ needs its 14 digits
      {false, SoCei(), "1004", false},       // a CEI is typed with its 12
      {true, "1234567890123", "0134", true}, // the kind's check comes first
      {false, Cnpj(12345678), "0135", true}, // not a CEI at all
  };
  for (const Caso& c : casos) {
    Cadastro cadastro;
    TfmNovaDecl janela;
    Mostra(janela);
    (c.cnpj ? janela.rbCnpj() : janela.rbCei())->click();
    Foca(janela.deInscricao());
    janela.deInscricao()->setText(QString::fromStdString(c.numero));
    Foca(janela.dePrefixo());
    EXPECT_EQ(cadastro.mensagens.numeros, Numeros{c.mensagem}) << c.numero;
    // Both branches are cast to QWidget because a radio button and a mask box are different
    // pointer types, with no common one for the conditional to pick.
    QWidget* foco = c.focoNoTipo ? static_cast<QWidget*>(c.cnpj ? janela.rbCnpj() : janela.rbCei())
                                 : static_cast<QWidget*>(janela.deInscricao());
    EXPECT_EQ(QApplication::focusWidget(), foco) << c.numero;
    EXPECT_FALSE(janela.deCeiVinc()->isEnabled()) << c.numero;
  }
}

// The number passes both checks, so the mask can only come from the button pressed: CEI first,
// then CNPJ over the same digits.
TEST_F(TfmNovaDeclTest, NumberValidAsBothTakesTheMaskOfTheKindChosen) {
  const std::string ambos = AmbosValidos();
  digitaNumero(janela->rbCei(), ambos);
  EXPECT_TRUE(mensagens.numeros.empty());
  EXPECT_TRUE(janela->deCeiVinc()->isEnabled());
  EXPECT_FALSE(janela->deCeiVinc()->isReadOnly());
  EXPECT_EQ(janela->deInscricao()->MascaraAntiga(), "99\\.999\\.999\\.999\\-9;0;_");
  // The focus returns to the number before the kind changes, so the second round leaves the box
  // again and repeats the check.
  Foca(janela->deInscricao());
  digitaNumero(janela->rbCnpj(), ambos);
  EXPECT_EQ(janela->deInscricao()->MascaraAntiga(), "99\\.999\\.999\\/9999\\-99;0;_");
  EXPECT_EQ(janela->deInscricao()->text(), QString::fromStdString(gdlumo::FormataCnpjCei(ambos, "1")));
}

TEST_F(TfmNovaDeclTest, KeyTakenIsRefusedOnLeavingThePrefixAndAtOk) {
  const std::string cnpj = Cnpj(11222333);
  const std::string ambos = AmbosValidos(1);
  // Two rows are laid down: one under the same kind that will be typed, the other as kind 3 with a
  // number that is also a valid CNPJ. They lead to different messages, 1000 and 1009.
  GravaEstabelecimento(banco(), "2009", cnpj, "00", "PADARIA");
  GravaEstabelecimento(banco(), "2009", ambos, "00", "OBRA", "3");

  digitaNumero(janela->rbCnpj(), cnpj);
  // The prefix was left empty and becomes 00 on the way out, which makes the key equal to that of
  // PADARIA.
  Foca(janela->deRazao());
  EXPECT_EQ(mensagens.numeros, Numeros{"1000"});
  EXPECT_EQ(QApplication::focusWidget(), janela->dePrefixo());
  EXPECT_TRUE(janela->isVisible());

  // Straight to "&Ok" without leaving the prefix: refused all the same.
  mensagens.numeros.clear();
  completaEConfirma("00", "PADARIA NOVA");
  EXPECT_EQ(mensagens.numeros, Numeros{"1000"});
  EXPECT_EQ(QApplication::focusWidget(), janela->dePrefixo());
  EXPECT_TRUE(janelas.estabelecimentos.empty());
  // Still the two rows laid down at the start: the refused declaration has added none.
  EXPECT_EQ(Conta(banco(), "Bd8emp"), 2);

  // Under the other kind, for a number valid as both.
  janela->btCancelar()->click();
  // A fresh window is opened after the cancel, so the refused number and name do not carry over
  // into the second case.
  janela = std::make_unique<TfmNovaDecl>();
  Mostra(*janela);
  mensagens.numeros.clear();
  // Typed as a CNPJ while the stored row has it as a CEI. The key is the same, and the message
  // tells the clerk that the other kind holds it.
  digitaNumero(janela->rbCnpj(), ambos);
  Foca(janela->deRazao());
  EXPECT_EQ(mensagens.numeros, Numeros{"1009"});
  EXPECT_EQ(QApplication::focusWidget(), janela->dePrefixo());
}

TEST_F(TfmNovaDeclTest, AnotherPrefixOffersItsDataAndNoCopiesThreeFields) {
  const std::string cnpj = Cnpj(44555666);
  GravaEstabelecimento(banco(), "2009", cnpj, "00", "MERCADO CENTRAL", "1",
                       {{"CoCnae2", "4711302"},
                        {"CoNaturezaJuridica", "2062"},
                        {"EdEstabelecimento", "RUA DAS FLORES"},
                        {"CoCepEstabelecimento", "20040000"},
                        {"TxUsoEstabelecimento", "MATRIZ"},
                        {"NuVinculosEstabelecimento", "000012"},
                        {"CoCNPJSindical", "11222333004250"}});
  // The answer is queued before the focus moves, because the question comes up while the prefix is
  // being left and the test has no chance to reply at that point.
  dialogos.answer(platform::Result::No);
  digitaNumero(janela->rbCnpj(), cnpj);
  janela->dePrefixo()->setText("01");
  // Leaving the prefix is enough: the new row is written and the establishment form opens without
  // "&Ok" being pressed.
  Foca(janela->deCeiVinc());
  EXPECT_EQ(mensagens.numeros, Numeros{"1001"});
  QApplication::processEvents();
  ASSERT_EQ(janelas.estabelecimentos.size(), 1u);
  EXPECT_EQ(janelas.estabelecimentos[0].chave, (gdlumo::TChaveEstabelecimento{"2009", cnpj, "01"}));
  EXPECT_FALSE(janela->isVisible());

  Campos copia = Estabelecimento(banco(), "2009", cnpj, "01");
  ASSERT_FALSE(copia.empty());
  EXPECT_EQ(copia["NoRazaoEstabelecimento"], "MERCADO CENTRAL");
  EXPECT_EQ(copia["CoCnae2"], "4711302");
  EXPECT_EQ(copia["CoNaturezaJuridica"], "2062");
  // Nothing else, and none of the defaults of "&Ok".
  for (const char* vazio : {"EdEstabelecimento", "CoCepEstabelecimento", "TxUsoEstabelecimento", "CoCNPJSindical",
                            "NuEnderecoEstabelecimento", "CoMunicipio", "NuVinculosEstabelecimento", "InOpcaoAberta",
                            "VaGlobalSindical", "CoCgcVinculado"})
    EXPECT_EQ(copia[vazio], "") << vazio;
  EXPECT_EQ(copia["InInscrEstabelecimento"], "1");
}

TEST_F(TfmNovaDeclTest, AnotherPrefixCopiedWhole) {
  const std::string cnpj = Cnpj(44555666);
  GravaEstabelecimento(banco(), "2009", cnpj, "00", "MERCADO CENTRAL", "1",
                       {{"CoCnae2", "4711302"},
                        {"EdEstabelecimento", "RUA DAS FLORES"},
                        {"CoCepEstabelecimento", "20040000"},
                        {"NuVinculosEstabelecimento", "000012"},
                        {"InOpcaoAberta", "3"},
                        {"CoCNPJSindical", "11222333004250"},
                        {"VaGlobalSindical", "000012345"}});
  // Yes takes over the address and the union CNPJ, which No leaves behind.
  dialogos.answer(platform::Result::Yes);
  digitaNumero(janela->rbCnpj(), cnpj);
  janela->dePrefixo()->setText("02");
  Foca(janela->deCeiVinc());
  QApplication::processEvents();
  ASSERT_EQ(janelas.estabelecimentos.size(), 1u);
  Campos copia = Estabelecimento(banco(), "2009", cnpj, "02");
  EXPECT_EQ(copia["EdEstabelecimento"], "RUA DAS FLORES");
  EXPECT_EQ(copia["CoCepEstabelecimento"], "20040000");
  EXPECT_EQ(copia["CoCNPJSindical"], "11222333004250");
  // Counts belong to the source alone: its 000012 links become 000000 in the copy, and its option
  // 3 goes back to 0.
  EXPECT_EQ(copia["NuVinculosEstabelecimento"], "000000");
  EXPECT_EQ(copia["NuEstrangeirosEstabelec"], "00000");
  EXPECT_EQ(copia["InOpcaoAberta"], "0");
  EXPECT_EQ(copia["VaGlobalSindical"], ""); // the values are not among the copied fields
}

TEST_F(TfmNovaDeclTest, NameAndCompanyUseChecks) {
  digitaNumero(janela->rbCnpj(), Cnpj(11222333));
  Foca(janela->deRazao());
  // The word on its own is refused as a company name, and the focus returns to the box.
  janela->deRazao()->setText("matriz");
  Foca(janela->deUsoEmpresa());
  EXPECT_EQ(mensagens.numeros, Numeros{"0111"});
  EXPECT_EQ(QApplication::focusWidget(), janela->deRazao());
  mensagens.numeros.clear();
  // The spaces at both ends are cut before the name is stored in the box, and 3625 follows
  // although nothing is wrong with the name.
  janela->deRazao()->setText("  PADARIA BOA  ");
  Foca(janela->deUsoEmpresa());
  EXPECT_EQ(mensagens.numeros, Numeros{"3625"});
  EXPECT_EQ(janela->deRazao()->text(), "PADARIA BOA");
  mensagens.numeros.clear();
  // The double quote inside the text is what brings up 0020.
  janela->deUsoEmpresa()->setText("A\"B");
  janela->btOk()->click(); // leaving the box refuses, and the click with it
  EXPECT_EQ(mensagens.numeros, Numeros{"0020"});
  EXPECT_EQ(QApplication::focusWidget(), janela->deUsoEmpresa());
  EXPECT_TRUE(janelas.estabelecimentos.empty());
}

// Each step removes the cause of the message before it, so the next check in line is the one that
// speaks: kind, then number, then the linked CEI against a declaration without employees.
TEST_F(TfmNovaDeclTest, OkRunsTheChecksInOrder) {
  janela->btOk()->click();
  EXPECT_EQ(mensagens.numeros, Numeros{"0050"});
  janela->rbCei()->click();
  mensagens.numeros.clear();
  janela->btOk()->click();
  EXPECT_EQ(mensagens.numeros, Numeros{"0055"}); // no number
  EXPECT_EQ(QApplication::focusWidget(), janela->deInscricao());
  EXPECT_EQ(Conta(banco(), "Bd8emp"), 0);

  // A linked CEI belongs to a CNPJ; with it, no declaration without employees.
  mensagens.numeros.clear();
  digitaNumero(janela->rbCnpj(), Cnpj(11222333));
  janela->deCeiVinc()->setText(QString::fromStdString(SoCei().substr(2)));
  janela->deRazao()->setText("PADARIA");
  // The timer is set before the click because the notice is modal: the click does not return until
  // it closes. The timer fires inside the notice's own event loop and presses its button.
  QTimer::singleShot(0, [] { gdlumo::fmSemEmpregados()->btOk()->click(); });
  janela->rbSemEmpregados()->click();
  // The notice took the activation, so the window is brought back to the front before the focus is
  // checked.
  Mostra(*janela);
  janela->btOk()->click();
  EXPECT_EQ(mensagens.numeros, Numeros{"0133"});
  // The focus goes to the choice that clashes with the linked CEI, and still no row has been
  // written.
  EXPECT_EQ(QApplication::focusWidget(), janela->rbSemEmpregados());
  EXPECT_EQ(Conta(banco(), "Bd8emp"), 0);
}

TEST_F(TfmNovaDeclTest, WithoutEmployeesShowsTheNoticeAndTheActivityQuestion) {
  bool mostrado = false;
  // The lambda can safely use the local flag by reference, since the click below does not return
  // before it has run. The flag also proves that the notice really appeared.
  QTimer::singleShot(0, [&] {
    gdlumo::TfmSemEmpregados* aviso = gdlumo::fmSemEmpregados();
    mostrado = aviso && aviso->isVisible();
    EXPECT_EQ(aviso->windowTitle(), QString::fromUtf8("GDLumo2009 - Declaração Sem Empregados"));
    aviso->cbNaoMostrar()->setChecked(true);
    aviso->btOk()->click();
  });
  janela->rbSemEmpregados()->click();
  EXPECT_TRUE(mostrado);
  EXPECT_TRUE(janela->dgEmAtividade()->isEnabled());
  // The answer goes straight into the open record of ta8Empresa, before any "&Ok", with 2 standing
  // for no activity.
  janela->rbAtividadeNao()->click();
  EXPECT_EQ(entrada.ta8Empresa.value("InAtividadeAnoBase"), "2");
  janela->rbComEmpregados()->click();
  EXPECT_FALSE(janela->dgEmAtividade()->isEnabled());
  EXPECT_EQ(entrada.ta8Empresa.value("InAtividadeAnoBase"), "2"); // the answer stays
  // Ticked: not shown again.
  janela->rbSemEmpregados()->click();
  EXPECT_TRUE(janela->dgEmAtividade()->isEnabled());
}

TEST_F(TfmNovaDeclTest, CancelLeavesNothing) {
  digitaNumero(janela->rbCnpj(), Cnpj(11222333));
  // A prefix is set without leaving its box, so no key search has run when Cancel is pressed.
  janela->dePrefixo()->setText("00");
  janela->btCancelar()->click(); // no check on the way to Cancel
  EXPECT_TRUE(mensagens.numeros.empty());
  EXPECT_FALSE(janela->isVisible());
  // Cancel drops the record being filled in and closes the table, which leaves Bd8emp without a
  // row.
  EXPECT_FALSE(entrada.ta8Empresa.active());
  EXPECT_EQ(Conta(banco(), "Bd8emp"), 0);
  EXPECT_TRUE(janelas.estabelecimentos.empty());
}

TEST(TfmTipoInscricaoTest, AnswerAndOkWithoutOne) {
  platform::ScriptedDialogs dialogos;
  // The answer lives in one shared variable. A leftover that is neither kind, followed by "Ok"
  // with no button chosen, must end as CNPJ.
  gdlumo::TipoInscricaoEscolhida() = "0051"; // left by the new-declaration window
  gdlumo::TfmTipoInscricao dialogo;
  EXPECT_EQ(dialogo.windowTitle(), QString::fromUtf8("Tipo de Inscrição"));
  Mostra(dialogo);
  dialogo.btOk()->click();
  EXPECT_EQ(gdlumo::TipoInscricaoEscolhida(), "CNPJ");
  Mostra(dialogo);
  dialogo.rbCei()->click();
  dialogo.btOk()->click();
  EXPECT_EQ(gdlumo::TipoInscricaoEscolhida(), "CEI");
  // Showing the same dialog again clears its buttons but not the shared answer, so "Ok" without a
  // choice gives CEI here and not the CNPJ of the first round.
  Mostra(dialogo); // every button cleared; Ok keeps the answer before
  EXPECT_FALSE(dialogo.rbCei()->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), dialogo.rbCgc());
  dialogo.btOk()->click();
  EXPECT_EQ(gdlumo::TipoInscricaoEscolhida(), "CEI");
  Mostra(dialogo);
  dialogo.rbCgc()->click();
  dialogo.btOk()->click();
  EXPECT_EQ(gdlumo::TipoInscricaoEscolhida(), "CNPJ");
}

// Each block builds a new notice over the same database, so the state it shows can only come from
// what the one before stored with "Ok".
TEST(TfmSemEmpregadosTest, ShownUntilTickedAndTheTickIsStored) {
  Cadastro cadastro;
  {
    gdlumo::TfmSemEmpregados aviso(cadastro.codigos.dbLumo());
    EXPECT_TRUE(aviso.DeveExibir()); // no answer yet
    aviso.cbNaoMostrar()->setChecked(true);
    aviso.btOk()->click();
  }
  {
    gdlumo::TfmSemEmpregados aviso(cadastro.codigos.dbLumo());
    EXPECT_TRUE(aviso.cbNaoMostrar()->isChecked());
    EXPECT_FALSE(aviso.DeveExibir());
    // Removing the tick is stored too, and the third notice is due to be shown again.
    aviso.cbNaoMostrar()->setChecked(false);
    aviso.btOk()->click();
  }
  gdlumo::TfmSemEmpregados aviso(cadastro.codigos.dbLumo());
  EXPECT_TRUE(aviso.DeveExibir());
  // Two saves, one with the tick and one without, end in a single row: the second updates the
  // first instead of adding another.
  EXPECT_EQ(Conta(cadastro.codigos.dbLumo(), "bd8resp"), 1);
}

} // namespace
