// The employee form as its table builds it and as a user moves through it:
// pages, tab order, keys, the focus carried from page to page, help and a
// pick window.
#include "EmpregTeste.h"

#include <algorithm>

#include "../EnterNosBotoes.h"

#include "gdlumo/ui/empregado/ControlesEmpreg.h"
#include "gdlumo/ui/empregado/TCriticasEmpreg.h"
#include "gdlumo/ui/selecao/TfmSelecaoCodigo.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace empreg_teste;

namespace {

class TfmDadosEmpregTest : public ::testing::Test {
protected:
  FormularioEmpreg f;
};

TEST_F(TfmDadosEmpregTest, PagesControlsAndTabOrderFromTheTable) {
  ASSERT_TRUE(f.Abre());
  QTabWidget* p = f.janela->pcEmpregados();
  const char* const titulos[] = {"Dados Pessoais do Empregado/Servidor", "Informações Admissão",
                                 "Vínculo Empregatício",                 "Afastamento",
                                 "Informações Sindicais",                "Remunerações Mensais",
                                 "Verbas Pagas na Rescisão"};
  ASSERT_EQ(p->count(), 7);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(p->tabText(i).replace(QLatin1Char('\n'), QLatin1Char(' ')), QString::fromUtf8(titulos[i])) << i;
  // No title-bar buttons: the user leaves through the form's own.
  EXPECT_FALSE(f.janela->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(f.janela->windowFlags() & Qt::WindowSystemMenuHint);

  // Every control of the table, with its help context and hint.
  for (const gdlumo::ControleEmpreg& def : gdlumo::ControlesEmpreg()) {
    QWidget* w = f.janela->Controle(def.nome);
    ASSERT_NE(w, nullptr) << def.nome;
    if (def.ajuda) {
      EXPECT_EQ(gdlumo::ContextoAjuda(w), def.ajuda) << def.nome;
    }
    if (def.dica) {
      EXPECT_EQ(w->toolTip(), QString::fromUtf8(def.dica)) << def.nome;
    }
  }
  EXPECT_EQ(f.controle<QLabel>("lbdevalorPrimeiroAssociativa")->text(),
            QString::fromUtf8("             Contribuição Associativa\n(Mensalidade Sindical do Filiado)"));
  EXPECT_EQ(gdlumo::EstadoDe(f.controle("edTxRaca")), gdlumo::EstadoCaixa::FaceBotao);

  // Tab from the PIS walks page 1 in the table's order.
  EXPECT_EQ(f.Foco(), "dePisPasep");
  QTest::keyClicks(f.foco(), QString::fromStdString(Pis(1500000001)));
  f.Tecla(Qt::Key_Tab);
  EXPECT_EQ(f.Foco(), "deNomeEmpregado");
  f.Tecla(Qt::Key_Return); // Enter moves as Tab does
  EXPECT_EQ(f.Foco(), "deNascimento");
  // The buttons in their own order: Ok, Cancelar, Excluir, Ajuda.
  QWidget* depoisOk = f.controle<QPushButton>("BtOk")->nextInFocusChain();
  EXPECT_EQ(depoisOk->objectName(), "BtCancelar");
  EXPECT_EQ(depoisOk->nextInFocusChain()->objectName(), "BtExcluir");
  EXPECT_EQ(depoisOk->nextInFocusChain()->nextInFocusChain()->objectName(), "BtAjuda");
}

// Enter on a focused button of the form is its press, as in the other forms.
// A stored link, so that the field left for a button is accepted.
TEST_F(TfmDadosEmpregTest, EnterOnAFocusedButtonPressesIt) {
  const std::string pis = Pis(1800000001);
  f.GravaLink(pis, "ANA PAULA", {{"CoCpfEmpregado", "11144477735"}});
  ASSERT_TRUE(f.AbreVinculo(pis));
  int vistos = 0;
  EXPECT_EQ(gdlumo_test::BotoesSemEnter(f.janela.get(), vistos), std::vector<std::string>{});
  EXPECT_GE(vistos, 4);
}

TEST_F(TfmDadosEmpregTest, CapitalsAndMoneyBoxesAsTheUserTypes) {
  ASSERT_TRUE(f.Abre());
  f.Digita("dePisPasep", QString::fromStdString(Pis(1500000001)));
  const std::pair<const char*, const char*> caixas[] = {
      {"deNomeEmpregado", "ana souza"}, {"deCarteiraTrabSerie", "ab"}, {"deUsoEmpregado", "ab"}};
  for (const auto& [nome, texto] : caixas) {
    f.Digita(nome, QString::fromLatin1(texto));
    EXPECT_EQ(f.Texto(nome), QString::fromLatin1(texto).toUpper().toStdString()) << nome;
  }
  // A money box is edited without its points and takes at most 10
  // characters.
  f.Digita("edSalario", QStringLiteral("1.234,56"));
  f.Sai("deHoras");
  f.Sai("edSalario");
  EXPECT_EQ(f.controle("edSalario")->text(), "1234,56");
  EXPECT_TRUE(f.controle("edSalario")->hasSelectedText());
  f.controle("edSalario")->insert(QStringLiteral("12345678901"));
  EXPECT_LE(f.controle("edSalario")->text().size(), 10);
}

// The end of each page carries the user to the next page's first box.
// A tab clicked as on screen while leaving a month box: the tab takes the
// focus and the box's check runs first. An accepted amount changes the page
// at the first click; a notice costs that click only; a refusal keeps the
// page and the box, click after click.
TEST(CliqueAbaEmpreg, TheCheckOfTheBoxLeftDecidesTheFirstClick) {
  using P = gdlumo::TfmDadosEmpreg::Pagina;
  struct Caso {
    const char* nome;
    const char* digitado;
    std::vector<std::string> primeiro, segundo;  // messages after the first and the second click
    int paginaPrimeiro, paginaSegundo;
  };
  const Caso casos[] = {
      {"accepted", "1.300,00", {}, {}, P::kDadosPessoais, P::kDadosPessoais},
      {"notice", "100,00", {"0312"}, {"0312"}, P::kRemuneracoes, P::kDadosPessoais},
      {"refused", "12a", {"0040"}, {"0040", "0040"}, P::kRemuneracoes, P::kRemuneracoes},
  };
  const std::string pis = Pis(1800000002);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    FormularioEmpreg f;
    f.GravaLink(pis, "ANA PAULA", {{"CoCpfEmpregado", "11144477735"}});
    ASSERT_TRUE(f.AbreVinculo(pis));
    f.Digita("edMaio", QString::fromUtf8(c.digitado));
    f.ClicaAbaNaTela(P::kDadosPessoais);
    EXPECT_EQ(f.mensagens.numeros, c.primeiro);
    EXPECT_EQ(f.pagina(), c.paginaPrimeiro);
    f.ClicaAbaNaTela(P::kDadosPessoais);
    EXPECT_EQ(f.mensagens.numeros, c.segundo);
    EXPECT_EQ(f.pagina(), c.paginaSegundo);
    if (c.paginaSegundo == P::kRemuneracoes) {
      EXPECT_EQ(f.Foco(), "edMaio");
    }
  }
}

TEST_F(TfmDadosEmpregTest, FocusGoesOnFromPageToPage) {
  ASSERT_TRUE(f.Abre());
  f.Digita("dePisPasep", QString::fromStdString(Pis(1400000001)));
  f.Digita("deUsoEmpregado", QStringLiteral("X"));
  f.Tecla(Qt::Key_Tab);
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kAdmissao);
  EXPECT_EQ(f.Foco(), "deAdmissao");

  f.Digita("deCBO", QStringLiteral("411005"));
  f.Tecla(Qt::Key_Tab); // the sentinel after the occupation
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kVinculo);
  EXPECT_EQ(f.Foco(), "deVinculo");

  f.Digita("deMunicipioTrabalho", QStringLiteral("3550308"));
  f.Tecla(Qt::Key_Tab); // the pick button after its box
  EXPECT_EQ(f.Foco(), "bbCodMunicipio");
  f.Tecla(Qt::Key_Tab); // the name and the state are out of the tab order
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kAfastamento);
  EXPECT_EQ(f.Foco(), "dePrimCod");

  f.Digita("deAfastQtDias", QString());
  f.Tecla(Qt::Key_Tab);
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kSindicais);
  EXPECT_EQ(f.Foco(), "deCNPJSindical");

  f.Digita("deValorConfederativa", QStringLiteral("0,00"));
  f.Tecla(Qt::Key_Tab);
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kRemuneracoes);
  EXPECT_EQ(f.Foco(), "edJaneiro");

  // Page 7 is closed for a new link without dismissal: the final
  // instalment is the end.
  EXPECT_FALSE(f.janela->pcEmpregados()->isTabEnabled(gdlumo::TfmDadosEmpreg::kVerbas));
  f.Digita("edParcelaFinal", QString());
  f.Tecla(Qt::Key_Tab);
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kRemuneracoes);
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"1061"}); // no 13th salary at all
}

// The clerk has been through the bond page (the work municipality, Tab to
// the leaves), goes back to the admission page by its tab, clicks into the
// occupation, types it and presses Tab: the bond page comes next with its
// first box, for a new link as for a stored one, however the page was left.
TEST(TabAposCboEmpreg, TheBondPageFollowsTheOccupation) {
  using P = gdlumo::TfmDadosEmpreg::Pagina;
  for (const bool novo : {true, false}) {
    SCOPED_TRACE(novo ? "new link" : "stored link");
    FormularioEmpreg f;
    const std::string pis = Pis(novo ? 1500000001 : 1800000002);
    if (novo) {
      ASSERT_TRUE(f.Abre());
      f.Digita("dePisPasep", QString::fromStdString(pis));
      f.Tecla(Qt::Key_Tab);
      ASSERT_EQ(f.Foco(), "deNomeEmpregado");
      QTest::keyClicks(f.foco(), QStringLiteral("ANA PAULA"));
    } else {
      f.GravaLink(pis, "ANA PAULA", {{"CoCpfEmpregado", "11144477735"}});
      ASSERT_TRUE(f.AbreVinculo(pis));
    }
    f.Digita("deUsoEmpregado", QStringLiteral("MATR 12"));
    f.Digita("deMunicipioTrabalho", QStringLiteral("3550308"));
    f.Tecla(Qt::Key_Tab);  // the pick button after its box
    ASSERT_EQ(f.Foco(), "bbCodMunicipio");
    f.Tecla(Qt::Key_Tab);
    ASSERT_EQ(f.pagina(), P::kAfastamento);
    f.ClicaAbaNaTela(P::kAdmissao);
    ASSERT_EQ(f.pagina(), P::kAdmissao);
    QLineEdit* cbo = f.controle("deCBO");
    testsupport::ClicaComoOSistema(cbo);
    ASSERT_EQ(f.Foco(), "deCBO");
    cbo->selectAll();
    QTest::keyClicks(cbo, QStringLiteral("411005"));
    f.Tecla(Qt::Key_Tab);
    EXPECT_TRUE(f.mensagens.numeros.empty());
    EXPECT_EQ(f.pagina(), P::kVinculo);
    EXPECT_EQ(f.Foco(), "deVinculo");
    EXPECT_TRUE(f.foco() && f.foco()->isVisible());
  }
}

TEST_F(TfmDadosEmpregTest, EscCancelsF1AndHelpOpenTheFieldsTopic) {
  std::vector<int> abertos;
  gdlumo::DefineAbridorExterno([&](const QUrl&, int contexto) {
    abertos.push_back(contexto);
    return true;
  });
  testsupport::writeFile(f.programa.pasta() / "Ajuda-GDLUMO.chm", "");
  ASSERT_TRUE(f.Abre());
  f.Clica("BtAjuda"); // the PIS, where the form put the user
  f.Sai("deNomeEmpregado");
  f.Tecla(Qt::Key_F1);
  f.Clica("BtAjuda");
  EXPECT_EQ(abertos, (std::vector<int>{63, 64, 64}));
  // Overtime boxes are not remembered for "&Ajuda".
  f.Sai("deHorasMaio");
  f.Clica("BtAjuda");
  EXPECT_EQ(abertos.back(), 64);
  // A box without a topic: "&Ajuda" tells how to ask for help.
  f.Sai("edTxInstrucao");
  f.Clica("BtAjuda");
  ASSERT_EQ(f.dialogos.shown().size(), 1u);
  EXPECT_TRUE(f.dialogos.shown()[0].text.startsWith(QStringLiteral("Para exibir a Ajuda do Campo")));

  f.Sai("deNomeEmpregado");
  f.Tecla(Qt::Key_Escape); // "&Cancelar": a new link without PIS closes without a question
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(f.dialogos.shown().size(), 1u);
  gdlumo::DefineAbridorExterno({});
}

// The clerk clicks at the end of the empty nationality box and types "10":
// both digits land, the nationality passes and the instruction comes next.
TEST_F(TfmDadosEmpregTest, NationalityTypedAfterAClickAtTheEndOfTheBox) {
  ASSERT_TRUE(f.Abre());
  f.Digita("dePisPasep", QString::fromStdString(Pis(1500000001)));
  f.Digita("deNomeEmpregado", QStringLiteral("ANA SOUZA"));
  auto* nacionalidade = f.controle<gdlumo::TCaixaMascara>("deNacionalidade");
  QTest::mouseClick(nacionalidade, Qt::LeftButton, Qt::NoModifier,
                    QPoint(nacionalidade->width() - 4, nacionalidade->height() / 2));
  QApplication::processEvents();
  ASSERT_EQ(f.Foco(), "deNacionalidade");
  QTest::keyClicks(nacionalidade, QStringLiteral("10"));
  f.Tecla(Qt::Key_Tab);
  EXPECT_EQ(f.Guardado("deNacionalidade"), "10");
  EXPECT_TRUE(f.mensagens.numeros.empty());
  EXPECT_EQ(f.Foco(), "sbNacionalidade");  // the pick button after its box
}

// A wrong PIS of a new link is refused as the clerk leaves it, by Tab or by
// a click on the name: the caret goes back to the PIS, whose digits stay
// there to be corrected.
TEST_F(TfmDadosEmpregTest, RefusedPisKeepsTheCaret) {
  for (const bool clique : {false, true}) {
    ASSERT_TRUE(f.Abre());
    f.mensagens.numeros.clear();
    f.Digita("dePisPasep", QStringLiteral("12345678901"));
    if (clique) {
      QWidget* nome = f.controle("deNomeEmpregado");
      QTest::mouseClick(nome, Qt::LeftButton, Qt::NoModifier, QPoint(nome->width() / 2, nome->height() / 2));
      QApplication::processEvents();
    } else {
      f.Tecla(Qt::Key_Tab);
    }
    QApplication::processEvents();
    EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"0150"}) << clique;
    EXPECT_EQ(f.Foco(), "dePisPasep") << clique;
    EXPECT_EQ(f.Guardado("dePisPasep"), "12345678901") << clique;
    f.Clica("BtCancelar");
  }
}

// A pick window writes the code, the field's exit runs and the user goes on;
// the disability window also fills the description.
TEST_F(TfmDadosEmpregTest, PickButtonsFillTheLinkAndMoveOn) {
  ASSERT_TRUE(f.Abre());
  auto escolhe = [](const QString& codigo) {
    QTimer::singleShot(0, [codigo] {
      auto* janela = JanelaAberta<gdlumo::TfmSelecaoCodigo>();
      ASSERT_NE(janela, nullptr);
      QTreeWidget* arvore = janela->tvCodigos();
      for (int i = 0; i < arvore->topLevelItemCount(); ++i)
        if (arvore->topLevelItem(i)->text(0).startsWith(codigo)) {
          arvore->setCurrentItem(arvore->topLevelItem(i));
          arvore->topLevelItem(i)->setSelected(true);
        }
      janela->Escolhe();
    });
  };
  escolhe(QStringLiteral("11"));
  f.controle<QToolButton>("sbMesAdiantamento")->click();
  QApplication::processEvents();
  EXPECT_EQ(f.janela->findChild<QLineEdit*>("deMesAdiantamento")->text(), "11");
  // The form's focus, the window coming back to the front after the pick.
  EXPECT_EQ(f.janela->focusWidget()->objectName(), "edAdiantamento");

  Mostra(*f.janela);
  f.Sai("deNomeEmpregado");
  escolhe(QStringLiteral("10"));
  f.controle<QToolButton>("sbVinculo")->click();
  QApplication::processEvents();
  EXPECT_EQ(f.Texto("deVinculo"), "10");
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kVinculo);
  EXPECT_EQ(f.janela->focusWidget()->objectName(), "deCodDeslig");
}

// "&Ok" runs every check in one fixed order, the form's own record checks
// where the link's identity and the months are complete.
TEST_F(TfmDadosEmpregTest, OkChecksInOneOrder) {
  ASSERT_TRUE(f.Abre());
  std::vector<std::string> nomes;
  gdlumo::TCriticasEmpreg criticas(*f.janela);
  for (const auto& p : criticas.PassosVinculoCompleto()) nomes.push_back(p.nome);
  auto posicao = [&nomes](const std::string& n) { return std::find(nomes.begin(), nomes.end(), n) - nomes.begin(); };
  EXPECT_EQ(nomes.front(), "CriticaPis");
  EXPECT_EQ(nomes.back(), "ValidaRemuneracaoInformada");
  EXPECT_LT(posicao("CriticaDataDesligamento"), posicao("CriticaPisOutrosDados"));
  EXPECT_EQ(posicao("CriticaPisOutrosDados") + 1, posicao("CriticaVinculoDuplicado"));
  EXPECT_LT(posicao("CriticaVinculoDuplicado"), posicao("CriticaAvisoPrevio"));
  EXPECT_LT(posicao("CriticaRemuneracoesAdmissao"), posicao("ConverteAvisoPrevio"));
  EXPECT_EQ(std::count(nomes.begin(), nomes.end(), "CriticaValorContribuicao"), 5);
  EXPECT_EQ(std::count(nomes.begin(), nomes.end(), "CriticaValorRescisao"), 5);
}

} // namespace
