// How the establishment form's fields answer one another while the user
// goes through them: the page gate, the checks on leaving a field, the
// choices that lock, fill or empty other fields, where the focus goes next,
// and the pick windows.
#include "gdlumo/ui/estabelecimento/EstabTeste.h"

#include "gdlumo/ui/selecao/TfmSelecaoCodigo.h"
#include "gdlumo/ui/selecao/TfrmT8Munic.h"
#include "gdlumo/ui/campos/ugControles.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <set>

using namespace estab_teste;
using gdlumo::EstadoCaixa;

namespace {

using Numeros = std::vector<std::string>;

class InteracaoEstabTest : public ::testing::Test, public FormularioEstab {
protected:
  EstadoCaixa estado(const char* nome) const { return gdlumo::EstadoDe(controle(nome)); }
  std::string campo(const char* nome) { return entrada.ta8Empresa.value(nome); }
  std::string aparado(const char* nome) const { return controle(nome)->text().trimmed().toStdString(); }
  void Tab() { Tecla(Qt::Key_Tab); }
};

TEST_F(InteracaoEstabTest, AFailedCheckCostsOneTabClick) {
  Grava();
  Abre();
  Digita("deLogradouro", "AAAA");
  Sai("BtCancelar"); // going to "&Cancelar" checks nothing
  EXPECT_TRUE(mensagens.numeros.empty());
  Sai("deLogradouro");
  Sai("deNumero");
  EXPECT_EQ(mensagens.numeros, Numeros{"3100"});
  EXPECT_EQ(Foco(), "deLogradouro");
  ClicaAba(1);
  EXPECT_EQ(pagina(), 0);
  ClicaAba(1);
  EXPECT_EQ(pagina(), 1);
  // The pages the program brings forward pass the gate.
  ClicaAba(0);
  Digita("deLogradouro", "AAAA");
  Sai("deNumero");
  EXPECT_FALSE(janela->PermiteMudarPagina());
  Digita("deLogradouro", "RUA DAS FLORES");
  Sai("deNumero");
  Digita("deNumero", "AB");
  Sai("deComplemento");
  janela->pcInformacoes()->setCurrentIndex(4);
  EXPECT_EQ(pagina(), 4);
}

// A tab clicked as on screen takes the focus, so the field left runs its
// check: an accepted value changes the page at the first click, also right
// after a refusal of the field was corrected; a refused one keeps the page
// and its field, click after click, until it is corrected.
TEST_F(InteracaoEstabTest, ATabClickChecksTheFieldLeftAndOneClickChangesThePageWhenItIsAccepted) {
  Grava();
  Abre();
  Digita("deLogradouro", "AAAA");
  Sai("deNumero");
  EXPECT_EQ(mensagens.numeros, Numeros{"3100"});
  Digita("deLogradouro", "RUA DAS FLORES");
  ClicaAbaNaTela(1);
  EXPECT_EQ(pagina(), 1);
  EXPECT_EQ(mensagens.numeros, Numeros{"3100"});

  ClicaAbaNaTela(0);
  EXPECT_EQ(pagina(), 0);
  Digita("deLogradouro", "AAAA");
  for (int clique = 1; clique <= 2; ++clique) {
    ClicaAbaNaTela(2);
    EXPECT_EQ(mensagens.numeros, Numeros(1u + clique, "3100"));
    EXPECT_EQ(pagina(), 0);
    EXPECT_EQ(Foco(), "deLogradouro");
  }
  Digita("deLogradouro", "RUA DAS FLORES");
  ClicaAbaNaTela(2);
  EXPECT_EQ(pagina(), 2);
  EXPECT_EQ(campo("EdEstabelecimento"), "RUA DAS FLORES");
  EXPECT_EQ(mensagens.numeros.size(), 3u);
}

TEST_F(InteracaoEstabTest, TabMovesThroughThePagesAsTheFormLeadsIt) {
  Grava();
  Abre();
  Sai("deTelefone");
  Tab(); // the telephone hands over to the e-mail
  EXPECT_EQ(Foco(), "deEmail");
  Tab(); // past the page's last box: the next page
  EXPECT_EQ(pagina(), 1);
  EXPECT_EQ(Foco(), "deCNAE");
  Sai("deDataBase");
  Tab(); // the month goes on to the size, whatever the Tab reached
  EXPECT_EQ(pagina(), 2);
  EXPECT_EQ(Foco(), "dgPorte[0]");
  Tab();
  EXPECT_EQ(Foco(), "dgOptanteSimples[0]");
  Tab();
  EXPECT_EQ(Foco(), "dgPat[1]");
  Tab(); // not in the meal programme: on to the unions
  EXPECT_EQ(pagina(), 4);
  EXPECT_EQ(Foco(), "dbrCentralizada[1]");
  Tab(); // not centralised: the union contribution
  EXPECT_EQ(Foco(), "deSindical");
  EXPECT_TRUE(mensagens.numeros.empty());
}

TEST_F(InteracaoEstabTest, WithoutEmployeesForACeiEstablishment) {
  const std::string cei = Cei(41000000001);
  Grava({}, cei, "3");
  Abre(cei);
  Escolhe("dgTipoLumo", 1);
  EXPECT_EQ(mensagens.numeros, Numeros{"0133"}); // and no tip
  EXPECT_EQ(campo("InLumoNegEstabelecimento"), "1");
  EXPECT_TRUE(grupo("dgEmAtividade")->isEnabled());
  EXPECT_TRUE(controle<QPushButton>("BtVinculos")->isEnabled());
  EXPECT_EQ(Foco(), "dgTipoLumo[1]");
  Escolhe("dgTipoLumo", 0);
  EXPECT_FALSE(grupo("dgEmAtividade")->isEnabled());
}

TEST_F(InteracaoEstabTest, AnotherKindOfInscriptionIsChecked) {
  Grava();
  Abre();
  Escolhe("dbrTipoInscr", 1);
  EXPECT_EQ(mensagens.numeros, Numeros{"0135"});
  EXPECT_EQ(campo("InInscrEstabelecimento"), "3");
  EXPECT_TRUE(janela->PermiteMudarPagina());
}

TEST_F(InteracaoEstabTest, SizeNotChosenIsRefusedAtTheSave) {
  Grava({{"InPorte", ""}});
  Abre();
  EXPECT_TRUE(grupo("dgOptanteSimples")->isEnabled());
  EXPECT_EQ(grupo("dgOptanteSimples")->Indice(), -1);
  Sai("dgPorte");
  EXPECT_EQ(campo("InPorte"), "5");
  EXPECT_EQ(campo("InOptanteSimples"), "2");
  EXPECT_FALSE(grupo("dgOptanteSimples")->isEnabled());
  Tab(); // the Simples choice is off: on to the meal programme
  EXPECT_EQ(Foco(), "dgPat[1]");
  Ok();
  EXPECT_EQ(mensagens.numeros, Numeros{"3124"});
  EXPECT_EQ(pagina(), 2);
}

TEST_F(InteracaoEstabTest, SizeDecidesTheSimplesChoice) {
  Grava();
  Abre();
  Escolhe("dgPorte", 2);
  EXPECT_EQ(campo("InPorte"), "3");
  EXPECT_EQ(campo("InOptanteSimples"), "2");
  EXPECT_EQ(grupo("dgOptanteSimples")->Indice(), -1);
  EXPECT_FALSE(grupo("dgOptanteSimples")->isEnabled());
  Escolhe("dgPorte", 0);
  EXPECT_TRUE(grupo("dgOptanteSimples")->isEnabled());
  EXPECT_EQ(campo("InOptanteSimples"), "2"); // unchanged
}

TEST_F(InteracaoEstabTest, CentralisedTakesTheRootAndDropsTheUnionContribution) {
  Grava();
  Abre();
  Escolhe("dbrCentralizada", 0);
  Tab();
  EXPECT_EQ(campo("InCentralizada"), "1");
  EXPECT_EQ(campo("CoCNPJCentralizada"), "11222333");
  EXPECT_EQ(campo("CoCNPJSindical"), "");
  EXPECT_EQ(campo("VaGlobalSindical"), "000000000");
  EXPECT_EQ(controle<gdlumo::TCaixaMascara>("deSindical")->Valor(), "");
  EXPECT_EQ(aparado("deValorSindical"), "0,00");
  EXPECT_EQ(estado("deSindical"), EstadoCaixa::Bloqueada);
  EXPECT_EQ(estado("deValorSindical"), EstadoCaixa::Bloqueada);
  EXPECT_EQ(estado("dbeCNPJCentralizada"), EstadoCaixa::Editavel);
  EXPECT_EQ(Foco(), "dbeCNPJCentralizada");
  // Not centralised: the other way round (the root alone is no CNPJ to
  // leave its box with).
  Abre();
  Escolhe("dbrCentralizada", 0);
  Escolhe("dbrCentralizada", 1);
  Tab();
  EXPECT_EQ(campo("CoCNPJCentralizada"), "");
  EXPECT_EQ(estado("dbeCNPJCentralizada"), EstadoCaixa::Bloqueada);
  EXPECT_EQ(estado("deSindical"), EstadoCaixa::Editavel);
  EXPECT_EQ(Foco(), "deSindical");
}

TEST_F(InteracaoEstabTest, ACeiEstablishmentPaysItsOwnUnionContribution) {
  const std::string cei = Cei(41000000001);
  Grava({}, cei, "3");
  Abre(cei);
  Escolhe("dbrCentralizada", 0);
  Tab();
  EXPECT_EQ(mensagens.numeros, Numeros{"3719"});
  EXPECT_EQ(campo("InCentralizada"), "2");
  EXPECT_EQ(grupo("dbrCentralizada")->Valor(), "2");
  EXPECT_EQ(Foco(), "deSindical");
  EXPECT_FALSE(janela->PermiteMudarPagina());
}

TEST_F(InteracaoEstabTest, NotAUnionMemberSetsTheAssociativeBoxesAside) {
  Grava({{"InSindicalizada", "1"}, {"CoCNPJAssociativa", CnpjSindicato()}, {"VaGlobalAssociativa", "000001200"}});
  Abre();
  Escolhe("dbrSindicato", 1);
  Tab();
  EXPECT_EQ(campo("CoCNPJAssociativa"), "");
  EXPECT_EQ(campo("VaGlobalAssociativa"), "");
  EXPECT_EQ(aparado("deValorAssociativa"), "0,00");
  EXPECT_EQ(estado("deAssociativa"), EstadoCaixa::FaceBotao);
  EXPECT_EQ(estado("deValorAssociativa"), EstadoCaixa::FaceBotao);
  EXPECT_EQ(Foco(), "deAssistencial");
  Sai("dbrSindicato");
  Tab(); // the boxes set aside are skipped
  EXPECT_EQ(Foco(), "deAssistencial");
  Escolhe("dbrSindicato", 0);
  Tab();
  EXPECT_EQ(estado("deAssociativa"), EstadoCaixa::Editavel);
  EXPECT_EQ(Foco(), "deAssociativa");
}

TEST_F(InteracaoEstabTest, ValueBoxesTakeTheAmountAsTyped) {
  Grava();
  Abre();
  Sai("deValorAssistencial");
  EXPECT_EQ(controle("deValorAssistencial")->text(), "0,00");
  EXPECT_EQ(controle("deValorAssistencial")->selectedText(), "0,00");
  Sai("deValorSindical");
  EXPECT_EQ(controle("deValorSindical")->text(), "123,45");
  Digita("deValorSindical", "1.234,5");
  Sai("dbrSindicato");
  EXPECT_EQ(aparado("deValorSindical"), "1.234,50");
  EXPECT_EQ(Foco(), "dbrSindicato[1]");
  Tab(); // not a member: past the associative boxes
  EXPECT_EQ(Foco(), "deAssistencial");
  Sai("deValorSindical");
  EXPECT_EQ(controle("deValorSindical")->text(), "1234,50"); // without its points while edited
  // A value needs its CNPJ.
  Abre();
  Digita("deValorAssistencial", "12,00");
  Sai("deConfederativa");
  EXPECT_EQ(mensagens.numeros, Numeros{"3744"});
  EXPECT_EQ(Foco(), "deAssistencial");
}

TEST_F(InteracaoEstabTest, ClosingInTheNextYearIsAnEarlyDeclaration) {
  Grava();
  Abre();
  controle<QCheckBox>("cbEncerramento")->click();
  EXPECT_EQ(campo("InEncerramentoAtividade"), "1");
  EXPECT_EQ(estado("deDataEncerramento"), EstadoCaixa::Editavel);
  for (bool confirma : {true, false}) {
    Digita("deDataEncerramento", "31012010");
    dialogos.answer(confirma ? platform::Result::Yes : platform::Result::No);
    Sai("deRazao");
    EXPECT_TRUE(dialogos.texts().contains(QString::fromUtf8(
        "Ao preencher este campo, você estará declarando a LUMO, ano-base 2010 antecipada. Esta opção deve ser "
        "utilizada somente quando o estabelecimento está encerrando as atividades no exercício de 2010.\r\n"
        "Confirma o Encerramento?")));
    if (confirma) {
      EXPECT_EQ(dialogos.texts().back(),
                QString::fromUtf8("Não se esqueça de entregar também a declaração referente ao ano-base 2009"));
      EXPECT_EQ(controle<QLabel>("paAnoBase")->text(), "Ano-Base 2010");
    }
  }
  EXPECT_FALSE(controle<QCheckBox>("cbEncerramento")->isChecked());
  EXPECT_EQ(campo("InEncerramentoAtividade"), "2");
  EXPECT_EQ(campo("DaEncerramentoAtividade"), "");
  EXPECT_EQ(estado("deDataEncerramento"), EstadoCaixa::Bloqueada);
  EXPECT_EQ(controle<QLabel>("paAnoBase")->text(), "Ano-Base 2009");
}

TEST_F(InteracaoEstabTest, MealProgrammeAskedWhenNotAnswered) {
  Grava({{"InParticipaPAT", "3"}});
  Abre();
  EXPECT_EQ(campo("InParticipaPAT"), "");
  dialogos.answer(platform::Result::Yes);
  Sai("dgPat");
  Tab();
  EXPECT_EQ(dialogos.texts().back(), "A empresa participa do PAT ?");
  EXPECT_EQ(campo("InParticipaPAT"), "1");
  EXPECT_EQ(grupo("dgPat")->Valor(), "1");
  EXPECT_EQ(pagina(), 3);
  EXPECT_TRUE(controle<QWidget>("paPAT")->isEnabled());
  EXPECT_EQ(Foco(), "dePATVincMaior5");
  Digita("dePATVincMaior5", "12");
  Digita("deServProprio", "100");
  // "Não" empties what the programme had.
  Escolhe("dgPat", 1);
  EXPECT_FALSE(controle<QWidget>("paPAT")->isEnabled());
  EXPECT_EQ(campo("NuVinculoPatMaior5"), "");
  EXPECT_EQ(campo("PoServicoProprio"), "");
  EXPECT_EQ(controle("dePATVincMaior5")->text(), "");
}

TEST_F(InteracaoEstabTest, OneWarningOfEachKindPerSaveForTheOtherPrefixes) {
  Grava();
  for (const char* prefixo : {"01", "02"})
    GravaEstabelecimento(banco(), "2009", CnpjEstab(), prefixo, "", "1",
                         Com(Completo(), {{"NoRazaoEstabelecimento", std::string("OUTRA ") + prefixo},
                                          {"CoNaturezaJuridica", "2046"}}));
  Abre();
  Ok();
  const QStringList textos = dialogos.texts();
  EXPECT_EQ(textos.count(QString::fromUtf8(
                "Esta inscrição já esta cadastrada com outra Razão Social. Verificar qual a correta.")),
            1);
  EXPECT_EQ(textos.count(QString::fromUtf8(
                "Esta Inscrição já esta cadastrada com outra Natureza Jurídica. Verificar qual a correta.")),
            1);
  EXPECT_FALSE(janela->isVisible()); // warnings only
}

QTreeWidgetItem* noQueComeca(QTreeWidget* arvore, const QString& inicio) {
  std::vector<QTreeWidgetItem*> pilha;
  for (int i = 0; i < arvore->topLevelItemCount(); ++i) pilha.push_back(arvore->topLevelItem(i));
  while (!pilha.empty()) {
    QTreeWidgetItem* no = pilha.back();
    pilha.pop_back();
    if (no->text(0).startsWith(inicio)) return no;
    for (int i = 0; i < no->childCount(); ++i) pilha.push_back(no->child(i));
  }
  return nullptr;
}

TEST_F(InteracaoEstabTest, PickedActivityIsCheckedWithItsWarning) {
  gdlumo::TfmSelecaoCodigo cnae(gdlumo::TabelaSelecao::Cnae);
  ASSERT_EQ(gdlumo::fmTb8Cnae(), &cnae);
  Grava({{"NoRazaoEstabelecimento", "PREFEITURA MUNICIPAL DE ITU"}, {"CoNaturezaJuridica", "1031"}});
  Abre();
  Sai("deCNAE");
  QTimer::singleShot(0, [&] {
    QTreeWidgetItem* no = noQueComeca(cnae.tvCodigos(), "5611201");
    ASSERT_NE(no, nullptr);
    cnae.tvCodigos()->setCurrentItem(no);
    cnae.Escolhe();
  });
  controle<QToolButton>("sbCNAE")->click();
  EXPECT_EQ(campo("CoCnae2"), "5611201");
  EXPECT_EQ(controle<gdlumo::TCaixaMascara>("deCNAE")->Valor(), "5611201");
  EXPECT_EQ(mensagens.numeros, Numeros{"0363"});
  EXPECT_EQ(controle<QPlainTextEdit>("edTxCNAE")->toPlainText(), "Restaurantes e similares");
  EXPECT_EQ(campo("TxtCnae"), "Restaurantes e similares");
  // The clerk goes on from the activity's page, where the pick was: at the
  // legal nature.
  EXPECT_EQ(pagina(), 1);
  ASSERT_TRUE(janela->focusWidget());
  EXPECT_EQ(janela->focusWidget()->objectName(), "deNatJuridica");
}

// A code left through its "..." button by Tab is checked as leaving the
// code is: a wrong CNAE is refused and the keyboard goes back to it, a
// municipality gets its name and state; a code typed over has no
// description until its check gives it one. The descriptions are not stops
// of Tab.
TEST_F(InteracaoEstabTest, ACodeLeftThroughItsPickButtonIsChecked) {
  Grava({{"CoCepEstabelecimento", "70040010"}, {"CoMunicipio", ""}, {"NoMunicEstabelecimento", ""}, {"SgUf", ""},
         {"NuDDD", "61"}});
  Abre();
  Digita("deMunicipio", "5300108");
  EXPECT_EQ(aparado("deNomeMunicipio"), "");
  Sai("sbCodMunicipio");
  Tab();
  EXPECT_EQ(aparado("deNomeMunicipio"), "BRASILIA");
  EXPECT_EQ(aparado("deSiglaUF"), "DF");
  EXPECT_NE(Foco(), "deNomeMunicipio");
  EXPECT_NE(Foco(), "deSiglaUF");
  EXPECT_TRUE(mensagens.numeros.empty()) << ::testing::PrintToString(mensagens.numeros);

  Digita("deCNAE", "9999999");
  EXPECT_EQ(controle<QPlainTextEdit>("edTxCNAE")->toPlainText(), "");
  Sai("sbCNAE");
  EXPECT_TRUE(mensagens.numeros.empty()) << ::testing::PrintToString(mensagens.numeros) << Foco();
  Tab();
  EXPECT_EQ(mensagens.numeros.size(), 1u);
  EXPECT_EQ(Foco(), "deCNAE");
  EXPECT_EQ(controle<QPlainTextEdit>("edTxCNAE")->toPlainText(), "");
}

// The pages by keys: each tab has an Alt letter of its own (the two
// continued pages told apart), Ctrl+PgDn and Ctrl+PgUp go to the next and
// the previous page; each takes the keyboard to the page's first field, once
// the field left passed its check.
TEST_F(InteracaoEstabTest, ThePagesAreReachedByKeys) {
  Grava();
  Abre();
  QTabBar* abas = janela->pcInformacoes()->tabBar();
  std::set<QString> textos, letras;
  for (int i = 0; i < abas->count(); ++i) {
    textos.insert(abas->tabText(i));
    letras.insert(QKeySequence::mnemonic(abas->tabText(i)).toString());
  }
  EXPECT_EQ(textos.size(), 5u);
  EXPECT_EQ(letras.size(), 5u);
  EXPECT_EQ(letras.count(QString()), 0u);

  Sai("deLogradouro");
  QTest::keyClick(foco(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(pagina(), 1);
  EXPECT_EQ(Foco(), "deCNAE");
  QTest::keyClick(foco(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(pagina(), 0);
  QTest::keyClick(janela->windowHandle(), Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pagina() == 4; }, 5000));
  EXPECT_TRUE(janela->pcInformacoes()->currentWidget()->isAncestorOf(foco()));

  // A field its check refuses keeps the clerk on its page.
  QTest::keyClick(janela->windowHandle(), Qt::Key_D, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return pagina() == 0; }, 5000));
  Digita("deLogradouro", "AAAA");
  QTest::keyClick(foco(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(mensagens.numeros, Numeros{"3100"});
  EXPECT_EQ(pagina(), 0);
  EXPECT_EQ(Foco(), "deLogradouro");
}

// The municipality picked in its window: the code, and with it the name and
// the state, on a new establishment and in place of another municipality;
// the clerk goes on at the DDD.
TEST_F(InteracaoEstabTest, PickedMunicipalityFillsItsNameAndState) {
  gdlumo::TfrmT8Munic municipios;
  ASSERT_EQ(gdlumo::frmT8Munic(), &municipios);
  auto escolhe = [&](const char* codigo) {
    QTimer::singleShot(0, [&municipios, codigo] {
      QTreeWidgetItem* no = noQueComeca(municipios.tvCodigos(), codigo);
      ASSERT_NE(no, nullptr);
      municipios.tvCodigos()->setCurrentItem(no);
      municipios.Escolhe();
    });
    controle<QToolButton>("sbCodMunicipio")->click();
    QApplication::processEvents();
  };
  for (const bool novo : {false, true}) {
    mensagens.numeros.clear();
    const std::string inscricao = novo ? CnpjFilial(11222333, "0002") : CnpjEstab();
    Grava(novo ? Campos{{"CoCepEstabelecimento", "20040010"},
                        {"CoMunicipio", "0000000"},
                        {"NoMunicEstabelecimento", ""},
                        {"SgUf", ""}}
               : Campos{{"CoCepEstabelecimento", "20040010"}},
          inscricao);
    Abre(inscricao, novo);
    Sai("deLogradouro");
    EXPECT_EQ(aparado("deNomeMunicipio"), novo ? "" : "SAO PAULO");
    escolhe("3304557");
    EXPECT_EQ(controle<gdlumo::TCaixaMascara>("deMunicipio")->Valor(), "3304557") << novo;
    EXPECT_EQ(aparado("deNomeMunicipio"), "RIO DE JANEIRO") << novo;
    EXPECT_EQ(aparado("deSiglaUF"), "RJ") << novo;
    EXPECT_TRUE(mensagens.numeros.empty()) << novo;
    EXPECT_EQ(janela->focusWidget(), controle("deDDD")) << novo;
    janela.reset();
    entrada.ta8Empresa.close();
  }
}

} // namespace
