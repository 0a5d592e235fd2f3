// The code-table pick windows and the municipality window over real tables:
// the trees by code length, what can be picked and where it is written, the
// search through collapsed branches without wrapping round, Enter, and the
// municipality choice.
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/ui/selecao/TfmSelecaoCodigo.h"
#include "gdlumo/ui/selecao/TfrmT8Munic.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Query.h"
#include "support/CliqueDoSistema.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <vector>

using namespace cadastro_teste;
using gdlumo::TabelaSelecao;
using gdlumo::TfmSelecaoCodigo;

namespace {

class SelecaoCodigoTest : public ::testing::Test {
protected:
  SelecaoCodigoTest() {
    entrada.ta8Empreg.open();
    entrada.ta8Empreg.insert();
    entrada.ta8Empresa.open();
    entrada.ta8Empresa.insert();
  }

  static QTreeWidgetItem* no(QTreeWidget* arvore, const QString& inicio) {
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
      if ((*it)->text(0).startsWith(inicio)) return *it;
    return nullptr;
  }
  static void clica(QTreeWidget* arvore, QTreeWidgetItem* item, bool duplo) {
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    arvore->scrollToItem(item);
    QApplication::processEvents();
    // Near the start of the row: long descriptions run past the viewport.
    QRect linha = arvore->visualItemRect(item);
    QPoint ponto(std::min(linha.left() + 30, arvore->viewport()->width() - 1), linha.center().y());
    // A double click as the mouse makes it: press, release, double click,
    // release.
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
    if (!duplo) return;
    QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseRelease(arvore->viewport(), Qt::LeftButton, {}, ponto);
  }
  static void mostra(QWidget& janela) {
    janela.show();
    janela.activateWindow();
    QApplication::processEvents();
  }
  std::string campoVinculo(const char* campo) { return entrada.ta8Empreg.value(campo); }

  gdlumo_test::PastaPrograma programa;
  gdlumo::TdmGDLumo codigos{programa.dados()};
  gdlumo::TdmEntradaDados entrada{programa.dados()};
  platform::ScriptedDialogs dialogos;
  MensagensGravadas mensagens;
};

TEST_F(SelecaoCodigoTest, OccupationTreeNestsByCodeLengthAndPicksOnlyTheOccupation) {
  // The shipped list has the families (0101) and occupations (010105); the
  // two upper levels, which it lacks, are laid in for the test.
  for (auto [codigo, nome] : {std::pair{"01", "MEMBROS DAS FORCAS"}, {"010", "OFICIAIS"}})
    grava(codigos.dbLumo(), "tb8cbo", {{"CoCbo", codigo}, {"NoCbo", nome}});
  TfmSelecaoCodigo janela(TabelaSelecao::Cbo);
  EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Relação dos Códigos de Ocupação ( CBO )"));
  QTreeWidget* arvore = janela.tvCodigos();
  QTreeWidgetItem* grupo = no(arvore, "01  - MEMBROS");
  ASSERT_NE(grupo, nullptr);
  ASSERT_EQ(grupo->childCount(), 1);
  ASSERT_EQ(grupo->child(0)->childCount(), 3); // the families 0101, 0102 and 0103
  QTreeWidgetItem* ocupacao = grupo->child(0)->child(0)->child(0);
  ASSERT_NE(ocupacao, nullptr);
  EXPECT_EQ(ocupacao->text(0), QString::fromUtf8("010105  - Oficial general da aeronáutica"));
  EXPECT_EQ(janela.NivelDe(ocupacao), 3);
  // Without their groups the families stand at the root, their occupations
  // under them.
  QTreeWidgetItem* familia = no(arvore, "7823  -");
  ASSERT_NE(familia, nullptr);
  EXPECT_EQ(familia->parent(), nullptr);
  EXPECT_EQ(janela.NivelDe(familia), 2);
  EXPECT_EQ(no(arvore, "782305")->parent(), familia);
  EXPECT_EQ(janela.NivelDe(no(arvore, "782305")), 3);

  mostra(janela);
  clica(arvore, grupo->child(0), true); // a group: nothing, the window stays
  clica(arvore, familia, true);         // a family likewise
  EXPECT_TRUE(janela.isVisible());
  EXPECT_EQ(campoVinculo("CoCbo"), "");
  clica(arvore, ocupacao, true);
  EXPECT_FALSE(janela.isVisible());
  EXPECT_EQ(janela.result(), QDialog::Accepted);
  EXPECT_EQ(campoVinculo("CoCbo"), "010105");
}

TEST_F(SelecaoCodigoTest, EnterOpensGroupsAsTheirLevelSaysAndPicksOccupations) {
  for (auto [codigo, nome] : {std::pair{"01", "A"}, {"010", "B"}})
    grava(codigos.dbLumo(), "tb8cbo", {{"CoCbo", codigo}, {"NoCbo", nome}});
  TfmSelecaoCodigo janela(TabelaSelecao::Cbo);
  mostra(janela);
  QTreeWidget* arvore = janela.tvCodigos();
  QTreeWidgetItem* raiz = no(arvore, "01  -");
  arvore->setCurrentItem(raiz);
  arvore->setFocus();
  QTest::keyClick(arvore, Qt::Key_Return);
  EXPECT_TRUE(raiz->isExpanded());
  EXPECT_FALSE(raiz->child(0)->isExpanded()); // one level only
  EXPECT_EQ(QApplication::focusWidget(), janela.edLocalizar()); // the key moved the focus on
  QTreeWidgetItem* familia = raiz->child(0)->child(0);
  arvore->setCurrentItem(familia);
  arvore->setFocus();
  QTest::keyClick(arvore, Qt::Key_Return); // level 2: opens with all below
  EXPECT_TRUE(familia->isExpanded());
  EXPECT_TRUE(janela.isVisible());
  arvore->setCurrentItem(familia->child(1));
  arvore->setFocus();
  QTest::keyClick(arvore, Qt::Key_Return);
  EXPECT_FALSE(janela.isVisible());
  EXPECT_EQ(campoVinculo("CoCbo"), "010110");
}

// An Alt chord that no button takes types nothing into the search box;
// "&Próxima" by its chord still searches.
TEST_F(SelecaoCodigoTest, AnAltChordTypesNothingIntoTheSearchBox) {
  TfmSelecaoCodigo janela(TabelaSelecao::Cbo);
  mostra(janela);
  janela.edLocalizar()->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(janela.edLocalizar(), "padeiro");
  for (Qt::Key tecla : {Qt::Key_D, Qt::Key_X, Qt::Key_5}) {
    testsupport::TeclaComoOSistema(&janela, tecla, Qt::AltModifier);
    EXPECT_EQ(janela.edLocalizar()->text(), "padeiro") << tecla;
  }
  // "&Próxima" by its chord: the button shows itself pressed a moment first.
  testsupport::TeclaComoOSistema(&janela, Qt::Key_P, Qt::AltModifier);
  const QString padeiros = QStringLiteral("8483  - PADEIROS,CONFEITEIROS E AFINS");
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return janela.tvCodigos()->currentItem() && janela.tvCodigos()->currentItem()->text(0) == padeiros;
  }));
  EXPECT_EQ(janela.edLocalizar()->text(), "padeiro");
}

TEST_F(SelecaoCodigoTest, SearchWalksCollapsedBranchesAndStopsAtTheEnds) {
  TfmSelecaoCodigo janela(TabelaSelecao::Cbo);
  mostra(janela);
  QTreeWidget* arvore = janela.tvCodigos();
  // A baker: the family first, then the occupation, deep in a collapsed
  // branch; Enter in the box is "&Próxima".
  QTest::keyClicks(janela.edLocalizar(), "padeiro");
  ASSERT_TRUE(janela.Proxima());
  EXPECT_EQ(arvore->currentItem()->text(0), "8483  - PADEIROS,CONFEITEIROS E AFINS");
  EXPECT_EQ(QApplication::focusWidget(), arvore);
  QTest::keyClick(janela.edLocalizar(), Qt::Key_Return);
  EXPECT_EQ(arvore->currentItem()->text(0), "848305  - Padeiro");
  EXPECT_TRUE(arvore->currentItem()->parent()->isExpanded());
  EXPECT_FALSE(janela.Proxima());
  EXPECT_EQ(dialogos.texts(), QStringList{"Fim da Pesquisa"});
  EXPECT_TRUE(arvore->currentItem()->text(0).startsWith("848305")); // the selection stays
  janela.btSelecionar()->click();
  EXPECT_EQ(campoVinculo("CoCbo"), "848305");

  // In lower case it finds the upper-case titles, every match in code order
  // (a family before its occupations), to the last.
  mostra(janela);
  arvore->setCurrentItem(arvore->topLevelItem(0));
  janela.edLocalizar()->setText("motor");
  dialogos.clear();
  QStringList achados;
  while (janela.Proxima()) achados << arvore->currentItem()->text(0).section(' ', 0, 0);
  QStringList esperados;
  platform::table::Query q(codigos.dbLumo());
  q.setSql({"select CoCbo from tb8cbo where upper(NoCbo) like '%MOTOR%' order by CoCbo"});
  q.open();
  for (q.first(); !q.eof(); q.next()) esperados << QString::fromStdString(q.value("CoCbo"));
  EXPECT_EQ(achados, esperados);
  EXPECT_TRUE(esperados.contains("7823")); // MOTORISTAS ...
  EXPECT_EQ(dialogos.texts(), QStringList{"Fim da Pesquisa"});

  arvore->setCurrentItem(arvore->topLevelItem(0));
  dialogos.clear();
  EXPECT_FALSE(janela.Anterior()); // no wrapping round from the first node
  EXPECT_EQ(dialogos.texts(), QStringList{"Fim da pesquisa"});
  janela.edLocalizar()->clear();
  dialogos.clear();
  EXPECT_FALSE(janela.Proxima()); // an empty text matches nothing
  EXPECT_EQ(dialogos.texts(), QStringList{"Fim da Pesquisa"});
  EXPECT_EQ(arvore->currentItem(), arvore->topLevelItem(0));
}

TEST_F(SelecaoCodigoTest, FlatWindowsWriteTheirFieldOnTheirClick) {
  struct Caso {
    TabelaSelecao tabela;
    const char* inicio;
    bool duplo;
    const char* campo;
    const char* valor;
  };
  const Caso casos[] = {
      {TabelaSelecao::TipoSalario, "5  -", false, "CoTipoSalarioContratual", "5"},
      {TabelaSelecao::Instrucao, "07  -", true, "CoInstrucao", "07"},
      {TabelaSelecao::Raca, "8  -", true, "CoTipoRaca", "8"},
      {TabelaSelecao::Nacionalidade, "10  -", true, "CoNacionalidade", "10"},
      {TabelaSelecao::Desligamento, "31  -", true, "CoCausaDesligamento", "31"},
  };
  for (const Caso& c : casos) {
    TfmSelecaoCodigo janela(c.tabela);
    mostra(janela);
    QTreeWidget* arvore = janela.tvCodigos();
    QTreeWidgetItem* item = no(arvore, c.inicio);
    ASSERT_NE(item, nullptr) << c.campo;
    if (c.duplo) { // a single click picks nothing
      clica(arvore, item, false);
      EXPECT_TRUE(janela.isVisible()) << c.campo;
    }
    clica(arvore, item, c.duplo);
    EXPECT_FALSE(janela.isVisible()) << c.campo;
    EXPECT_EQ(campoVinculo(c.campo), c.valor) << c.campo;
  }
}

TEST_F(SelecaoCodigoTest, MonthAbsenceAndDisabilityChooseTheirField) {
  gdlumo::MesAdiantamento13() = true;
  {
    TfmSelecaoCodigo meses(TabelaSelecao::Meses);
    mostra(meses);
    ASSERT_EQ(meses.tvCodigos()->topLevelItemCount(), 12);
    EXPECT_EQ(meses.tvCodigos()->topLevelItem(2)->text(0), QString::fromUtf8("03 - Março"));
    clica(meses.tvCodigos(), meses.tvCodigos()->topLevelItem(6), false);
    EXPECT_FALSE(meses.isVisible());
  }
  EXPECT_EQ(campoVinculo("Me13AdiantamentoEmpregado"), "07");
  EXPECT_EQ(campoVinculo("Me13ParcelaFinalEmpregado"), "");
  gdlumo::MesAdiantamento13() = false;
  {
    TfmSelecaoCodigo meses(TabelaSelecao::Meses);
    mostra(meses);
    clica(meses.tvCodigos(), meses.tvCodigos()->topLevelItem(11), false);
  }
  EXPECT_EQ(campoVinculo("Me13ParcelaFinalEmpregado"), "12");

  // The absence window shows every row whatever the data module's cursor.
  codigos.TaAfastamento.setRange({"40"});
  gdlumo::PosicaoAfastamento() = 3;
  {
    TfmSelecaoCodigo afastamentos(TabelaSelecao::Afastamento);
    mostra(afastamentos);
    EXPECT_EQ(afastamentos.tvCodigos()->topLevelItemCount(), 7);
    clica(afastamentos.tvCodigos(), no(afastamentos.tvCodigos(), "50  -"), true);
  }
  codigos.TaAfastamento.cancelRange();
  EXPECT_EQ(campoVinculo("CoMotivoTercAfas"), "50");
  EXPECT_EQ(campoVinculo("CoMotivoPrimAfas"), "");
  EXPECT_EQ(campoVinculo("CoMotivoSeguAfas"), "");

  QLineEdit descricao;
  {
    TfmSelecaoCodigo deficiencias(TabelaSelecao::Deficiencia);
    deficiencias.DefineCaixaDescricao(&descricao);
    mostra(deficiencias);
    clica(deficiencias.tvCodigos(), no(deficiencias.tvCodigos(), "3  -"), true);
  }
  EXPECT_EQ(campoVinculo("CoDeficienteFisico"), "3");
  EXPECT_EQ(descricao.text(), "Visual");
}

TEST_F(SelecaoCodigoTest, ActivityWindowIsSortedWritesTheEstablishmentAndKeepsItsState) {
  // The shipped list has the subclasses; a division, which it lacks, is laid
  // in for the test.
  grava(codigos.dbLumo(), "tb8Cnae", {{"CoCnae", "47"}, {"NoCnae", "COMERCIO VAREJISTA"}});
  TfmSelecaoCodigo cnae(TabelaSelecao::Cnae);
  EXPECT_EQ(gdlumo::fmTb8Cnae(), &cnae);
  QTreeWidget* arvore = cnae.tvCodigos();
  QTreeWidgetItem* secao = no(arvore, "47  -");
  ASSERT_NE(secao, nullptr);
  platform::table::Query q(codigos.dbLumo());
  q.setSql({"select count(*) as n from tb8Cnae where CoCnae like '47_____'"});
  q.open();
  EXPECT_EQ(secao->childCount(), q.intValue("n"));
  EXPECT_TRUE(secao->child(0)->text(0).startsWith("4711301"));
  EXPECT_EQ(no(arvore, "4721102")->parent(), secao);
  for (int i = 1; i < arvore->topLevelItemCount(); ++i)
    EXPECT_LT(arvore->topLevelItem(i - 1)->text(0), arvore->topLevelItem(i)->text(0));

  mostra(cnae);
  cnae.edLocalizar()->setText("69206");
  ASSERT_TRUE(cnae.Proxima());
  QTreeWidgetItem* achado = arvore->currentItem();
  cnae.btSelecionar()->setFocus();
  QTest::keyClick(cnae.btSelecionar(), Qt::Key_Return); // Enter on the button presses it
  EXPECT_FALSE(cnae.isVisible());
  EXPECT_EQ(entrada.ta8Empresa.value("CoCnae2"), "6920601");
  mostra(cnae); // the same window later: tree, selection and search text kept
  EXPECT_EQ(arvore->currentItem(), achado);
  EXPECT_EQ(cnae.edLocalizar()->text(), "69206");
  ASSERT_TRUE(cnae.Proxima());
  EXPECT_TRUE(arvore->currentItem()->text(0).startsWith("6920602"));
}

// The pick windows are as wide as their descriptions need, within the
// screen's free area: on a 1024 x 768 screen the flat lists show every
// description whole; the activities' longest titles, wider than that
// screen, are cut short and show whole as their tooltip; on 1280 x 1024
// they show whole too.
TEST_F(SelecaoCodigoTest, WindowsAreAsWideAsTheirDescriptionsWithinTheScreen) {
  // The width the tree's own layout gives its widest node (every branch
  // open, every row measured).
  auto necessaria = [](QTreeWidget* arvore) {
    arvore->expandAll();
    arvore->header()->setResizeContentsPrecision(-1);
    arvore->header()->setStretchLastSection(false);
    arvore->resizeColumnToContents(0);
    const int largura = arvore->columnWidth(0);
    arvore->header()->setStretchLastSection(true);
    return largura;
  };
  // On the screen the test runs on (1024 x 768 and 1280 x 1024): only the
  // activities' longest titles need more than the small screen.
  const QSize tela = QGuiApplication::primaryScreen()->availableGeometry().size();
  struct Caso {
    TabelaSelecao tabela;
    QSize tela;
    bool inteira; // every description whole
  };
  std::vector<Caso> casos;
  for (TabelaSelecao t : {TabelaSelecao::Vinculo, TabelaSelecao::Desligamento, TabelaSelecao::Instrucao,
                          TabelaSelecao::TipoAdmissao, TabelaSelecao::NaturezaJuridica, TabelaSelecao::Afastamento,
                          TabelaSelecao::Cbo, TabelaSelecao::Cnae})
    casos.push_back({t, tela, t != TabelaSelecao::Cnae || tela.width() >= 1280});
  for (const Caso& c : casos) {
    const std::string nome = gdlumo::DefinicaoDe(c.tabela).nomeObjeto + std::string(" ") +
                             std::to_string(c.tela.width());
    TfmSelecaoCodigo janela(c.tabela);
    janela.AjustaTamanho(c.tela);
    EXPECT_LE(janela.width(), c.tela.width()) << nome;
    EXPECT_LE(janela.height(), c.tela.height()) << nome;
    mostra(janela);
    QTreeWidget* arvore = janela.tvCodigos();
    EXPECT_FALSE(arvore->horizontalScrollBar()->isVisible()) << nome;
    if (!c.inteira) {
      // The longest title, cut short, shows whole as a tooltip; a short one
      // shows none.
      QTreeWidgetItem* longa = nullptr;
      QTreeWidgetItem* curta = nullptr;
      for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
        if (!longa || (*it)->text(0).size() > longa->text(0).size()) longa = *it;
        if (!curta || (*it)->text(0).size() < curta->text(0).size()) curta = *it;
      }
      auto dica = [&](QTreeWidgetItem* item) {
        arvore->scrollToItem(item);
        QApplication::processEvents();
        const QPoint ponto = arvore->visualItemRect(item).center();
        QHelpEvent evento(QEvent::ToolTip, ponto, arvore->viewport()->mapToGlobal(ponto));
        QApplication::sendEvent(arvore->viewport(), &evento);
        return QToolTip::text();
      };
      EXPECT_EQ(dica(curta), QString()) << nome;
      EXPECT_EQ(dica(longa), longa->text(0)) << nome;
      QToolTip::hideText();
    }
    const int mostrada = arvore->viewport()->width();
    const int largura = necessaria(arvore);
    EXPECT_EQ(largura <= mostrada, c.inteira) << nome << ": " << largura << " needed, " << mostrada << " shown";
  }
}

TEST_F(SelecaoCodigoTest, MunicipalityChoiceOrNothing) {
  gdlumo::TfrmT8Munic municipios;
  EXPECT_EQ(gdlumo::frmT8Munic(), &municipios);
  QTreeWidget* arvore = municipios.tvCodigos();
  QTreeWidgetItem* rio = no(arvore, "33  -");
  ASSERT_NE(rio, nullptr);
  EXPECT_FALSE(rio->isExpanded());

  // Closed at once: nothing chosen, the field keeps its code.
  std::string campo = "3550308";
  QTimer::singleShot(0, &municipios, [&] { municipios.close(); });
  EXPECT_FALSE(municipios.SelecionaMunicipio(campo));
  EXPECT_EQ(campo, "3550308");

  // Enter on a state opens it; a double click on it keeps the window; the
  // search finds a municipality by its code.
  bool aberto = false;
  QTimer::singleShot(0, &municipios, [&] {
    arvore->setCurrentItem(rio);
    arvore->setFocus();
    QTest::keyClick(arvore, Qt::Key_Return);
    aberto = rio->isExpanded();
    clica(arvore, rio, true);
    EXPECT_TRUE(municipios.isVisible());
    municipios.edLocalizar()->setText("3304557");
    EXPECT_TRUE(municipios.Proxima());
    municipios.btSelecionar()->click();
  });
  entrada.ta8Empresa.setValue("CoMunicipio", "0000000");
  EXPECT_TRUE(municipios.SelecionaMunicipio(entrada.ta8Empresa.fieldByName("CoMunicipio")));
  EXPECT_TRUE(aberto);
  EXPECT_EQ(entrada.ta8Empresa.value("CoMunicipio"), "3304557");
  EXPECT_EQ(gdlumo::CodigoMunicipioEscolhido(), "3304557");

  // After that choice, closing without one still leaves the other field alone.
  campo = "5300108";
  QTimer::singleShot(0, &municipios, [&] { municipios.reject(); });
  EXPECT_FALSE(municipios.SelecionaMunicipio(campo));
  EXPECT_EQ(campo, "5300108");

  // The search text must pass the free-text rule first.
  QTimer::singleShot(0, &municipios, [&] {
    municipios.edLocalizar()->setText("RJ");
    EXPECT_FALSE(municipios.Proxima());
    EXPECT_EQ(QApplication::focusWidget(), municipios.edLocalizar());
    municipios.reject();
  });
  municipios.SelecionaMunicipio(campo);
  EXPECT_EQ(mensagens.numeros, std::vector<std::string>{"0010"});
}

} // namespace
