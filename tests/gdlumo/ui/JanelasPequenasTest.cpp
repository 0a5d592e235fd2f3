// The tips, survey, index-rebuild, about and splash windows over real tables.
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/ui/EstiloPrograma.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/TfmGeraIndice.h"
#include "gdlumo/ui/TfmInicioRegras.h"
#include "gdlumo/ui/TfmPesq.h"
#include "gdlumo/ui/TfmSobre.h"
#include "gdlumo/ui/TfmSplash.h"
#include "gdlumo/ui/declaracao/TfmSemEmpregados.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"
#include "EnterNosBotoes.h"
#include "support/CliqueDoSistema.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform::table;

namespace {

// Runs the small windows against real tables in a program folder that is built afresh for each
// test. The data modules open that folder, the windows work on the same tables, and the helpers
// read the stored rows through their own cursors, so a check sees what was written and not what a
// window holds. Message boxes land in the scripted dialogs, where a test counts and reads them. A
// notice that blocks while open is driven from a zero-delay timer set just before the opening
// call, so that its steps run inside the notice's own event loop.
class JanelasPequenasTest : public ::testing::Test {
protected:
  std::string resposta() {
    Query q(codigos.dbLumo());
    q.setSql({"Select NuRespostaPesquisa from BD8Resp"});
    q.open();
    return q.eof() ? std::string("<none>") : q.value("NuRespostaPesquisa");
  }
  long long linhasResp() {
    Table t(codigos.dbLumo(), "bd8resp");
    t.open();
    return t.recordCount();
  }
  // Inserts on every call and never updates, so two calls seed two rows.
  void guardaResp(const std::string& respostas, bool dicas) {
    Table t(codigos.dbLumo(), "bd8resp");
    t.open();
    t.insert();
    t.setValue("NuRespostaPesquisa", respostas);
    t.fieldByName("InDicas").setAsBoolean(dicas);
    t.post();
  }
  // The window is activated first because Qt gives the keyboard focus only within the active
  // window. Moving the focus also makes the box that had it run its check on leaving, and the
  // events are processed so that the check's effects are there when the caller looks.
  static void foca(QWidget* w) {
    w->window()->activateWindow();
    w->setFocus();
    QApplication::processEvents();
  }

  // Must stay declared before the two data modules: their initializers call programa.dados(), and
  // members are built in the order of declaration and destroyed in reverse.
  gdlumo_test::PastaPrograma programa;
  gdlumo::TdmGDLumo codigos{programa.dados()};
  gdlumo::TdmEntradaDados entrada{programa.dados()};
  platform::ScriptedDialogs dialogos;
};

TEST_F(JanelasPequenasTest, TipsCountDownSixSecondsAndStoreTheChoice) {
  gdlumo::TfmInicioRegras dicas(codigos.dbLumo());
  bool verificou = false;
  // Queued before the opening call below, which returns only when the notice closes; the lambda
  // therefore runs while the notice is up.
  QTimer::singleShot(0, &dicas, [&] {
    EXPECT_TRUE(dicas.isVisible());
    EXPECT_TRUE(dicas.tmContagem()->isActive());
    EXPECT_EQ(dicas.tmContagem()->interval(), 1000);
    // The ticks are called directly, so the test does not wait six seconds. The count starts at 6:
    // five ticks leave 1, with Ok still disabled and the unit in the singular, and the sixth
    // enables Ok and stops the timer.
    for (int tique = 1; tique <= 5; ++tique) {
      dicas.TimerTick();
      EXPECT_FALSE(dicas.btOk()->isEnabled()) << tique;
    }
    EXPECT_EQ(dicas.lbContador()->text(), "1");
    EXPECT_EQ(dicas.lbSegundos()->text(), "segundo");
    QMetaObject::invokeMethod(&dicas, "reject"); // Esc: the window stays
    EXPECT_TRUE(dicas.isVisible());
    dicas.TimerTick();
    EXPECT_TRUE(dicas.btOk()->isEnabled());
    EXPECT_FALSE(dicas.tmContagem()->isActive());
    EXPECT_FALSE(dicas.lbContador()->isVisible());
    dicas.cbNaoMostrar()->setChecked(true);
    dicas.btOk()->click();
    verificou = true;
  });
  EXPECT_TRUE(dicas.AbreNaPrimeiraAtivacao());
  // Without this flag, a lambda that never ran would take its checks with it unnoticed.
  EXPECT_TRUE(verificou);
  EXPECT_FALSE(dicas.isVisible());
  EXPECT_EQ(linhasResp(), 1); // a fresh installation gets its responsible row

  // Turned off: nothing at start, but the help menu still shows it, Ok at once.
  EXPECT_FALSE(dicas.AbreNaPrimeiraAtivacao());
  // No countdown may be left running by the opening that was declined.
  EXPECT_FALSE(dicas.tmContagem()->isActive());
  bool mostrou = false;
  QTimer::singleShot(0, &dicas, [&] {
    mostrou = dicas.isVisible();
    EXPECT_TRUE(dicas.btOk()->isEnabled());
    EXPECT_TRUE(dicas.cbNaoMostrar()->isChecked());
    dicas.cbNaoMostrar()->setChecked(false);
    dicas.btOk()->click();
  });
  dicas.MostraInformacoes();
  EXPECT_TRUE(mostrou);
  Table t(codigos.dbLumo(), "bd8resp");
  t.open();
  // InDicas holds the check box as it stands: true keeps the notice away at start, false lets it
  // show. The count of one row shows that the second Ok changed the row the first had made and
  // added none.
  EXPECT_FALSE(t.fieldByName("InDicas").asBoolean());
  EXPECT_EQ(t.recordCount(), 1);
}

// Enter on the tips window, given to it as the window system gives it, the
// countdown driven through the window's own timer: nothing before Ok is
// enabled; then the focus is on Ok, marked, and Enter closes the notice,
// storing the check box. Enter on the check box goes to Ok and closes
// nothing. The help menu's notice, Ok enabled at once, opens on the check
// box too: Enter goes to Ok, and the next closes it.
TEST_F(JanelasPequenasTest, TipsCloseWithEnterOnceOkIsEnabled) {
  gdlumo::AplicaEstiloPrograma();
  // The style belongs to the whole application, so it is put back in a destructor, which also runs
  // when an ASSERT leaves the test early.
  struct Restaura {
    ~Restaura() { QApplication::setStyle(QStringLiteral("Fusion")); }
  } restaura;
  using testsupport::TeclaComoOSistema;
  // However a step ends, the notice does not stay up.
  struct Fecha {
    gdlumo::TfmInicioRegras& dicas;
    ~Fecha() {
      // An ASSERT inside the timer's lambda returns from the lambda alone, and the notice's event
      // loop would go on waiting for good. Enabling Ok and clicking it ends that loop, and the
      // added failure tells that it was needed.
      if (!dicas.isVisible()) return;
      ADD_FAILURE() << "the notice stayed open";
      dicas.btOk()->setEnabled(true);
      dicas.btOk()->click();
    }
  };
  const std::pair<Qt::Key, Qt::KeyboardModifiers> enters[] = {{Qt::Key_Return, Qt::NoModifier},
                                                               {Qt::Key_Enter, Qt::KeypadModifier}};
  // Both rounds use the same tables, so each block must end with InDicas stored as false;
  // otherwise the next AbreNaPrimeiraAtivacao would not open the notice.
  for (const auto& [enter, teclado] : enters) {
    SCOPED_TRACE(enter == Qt::Key_Enter ? "keypad Enter" : "Return");
    {
      gdlumo::TfmInicioRegras dicas(codigos.dbLumo());
      // The timer runs, but only the test makes it tick.
      dicas.tmContagem()->setInterval(24 * 3600 * 1000);
      // QTimer's timeout is a private signal that other code cannot emit directly; invoking it by
      // name reaches whatever the window connected to it.
      const auto tique = [&] { QMetaObject::invokeMethod(dicas.tmContagem(), "timeout"); };
      QTimer::singleShot(0, &dicas, [&] {
        Fecha fecha{dicas};
        ASSERT_TRUE(dicas.tmContagem()->isActive());
        // Enter comes before each tick, so it is tried with 6, 5, 4, 3 and 2 seconds left, and
        // once more below with 1 left, before the sixth tick enables Ok.
        for (int n = 1; n <= 5; ++n) {
          TeclaComoOSistema(&dicas, enter, teclado);
          EXPECT_TRUE(dicas.isVisible()) << n;
          tique();
        }
        EXPECT_FALSE(dicas.btOk()->isEnabled());
        TeclaComoOSistema(&dicas, enter, teclado);
        EXPECT_TRUE(dicas.isVisible());
        tique();
        ASSERT_TRUE(dicas.btOk()->isEnabled());
        ASSERT_EQ(QApplication::focusWidget(), dicas.btOk());
        // Setting the box from code does not move the focus, so the Enter that follows still goes
        // to Ok.
        dicas.cbNaoMostrar()->setChecked(true);
        TeclaComoOSistema(&dicas, enter, teclado);
      });
      EXPECT_TRUE(dicas.AbreNaPrimeiraAtivacao());
      EXPECT_FALSE(dicas.isVisible());
      platform::table::Table t(codigos.dbLumo(), "bd8resp");
      t.open();
      EXPECT_TRUE(t.fieldByName("InDicas").asBoolean());
      t.close();
      // With InDicas now true the notice no longer opens at start, so it is reopened by the help
      // menu's path to store false for the next block.
      QTimer::singleShot(0, &dicas, [&] {
        dicas.cbNaoMostrar()->setChecked(false); // shown at start again
        dicas.btOk()->click();
      });
      dicas.MostraInformacoes();
    }
    {
      gdlumo::TfmInicioRegras dicas(codigos.dbLumo());
      // One day is 86,400,000 ms, which still fits an int; no real tick can mix with those the
      // test sends.
      dicas.tmContagem()->setInterval(24 * 3600 * 1000);
      QTimer::singleShot(0, &dicas, [&] {
        Fecha fecha{dicas};
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dicas));
        for (int n = 1; n <= 6; ++n) QMetaObject::invokeMethod(dicas.tmContagem(), "timeout");
        // The countdown put the focus on Ok; no key has been pressed yet.
        ASSERT_EQ(QApplication::focusWidget(), dicas.btOk());
        // Taken while Ok has the focus and compared below with Ok after Shift+Tab has moved the
        // focus away. Equal images would mean that the clerk cannot see where the countdown put
        // the focus.
        const QImage marcado = dicas.btOk()->grab().toImage();
        TeclaComoOSistema(&dicas, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), dicas.cbNaoMostrar());
        EXPECT_NE(dicas.btOk()->grab().toImage(), marcado) << "no mark on the focused Ok";
        TeclaComoOSistema(&dicas, enter, teclado);
        EXPECT_TRUE(dicas.isVisible());
        EXPECT_FALSE(dicas.cbNaoMostrar()->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), dicas.btOk());
        TeclaComoOSistema(&dicas, enter, teclado);
      });
      EXPECT_TRUE(dicas.AbreNaPrimeiraAtivacao());
      EXPECT_FALSE(dicas.isVisible());

      // Both start false and are checked after the notice has closed, so a lambda that did not run
      // fails the test as well.
      bool focoNaCaixa = false, depoisNoOk = false;
      QTimer::singleShot(0, &dicas, [&] {
        Fecha fecha{dicas};
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dicas));
        focoNaCaixa = QApplication::focusWidget() == dicas.cbNaoMostrar();
        TeclaComoOSistema(&dicas, enter, teclado);
        depoisNoOk = dicas.isVisible() && QApplication::focusWidget() == dicas.btOk();
        TeclaComoOSistema(&dicas, enter, teclado);
      });
      dicas.MostraInformacoes();
      EXPECT_TRUE(focoNaCaixa);
      EXPECT_TRUE(depoisNoOk);
      EXPECT_FALSE(dicas.isVisible());
    }
  }
}

// Each pair is the mark typed and the one-character code stored for it. A leading zero makes no
// difference, 10 becomes A and 77 becomes X, while a single 7 stays 7. Blank and 00 both give B;
// 11 and 99 give an empty code, the sign of a refused mark. On the way back B becomes a blank, not
// 00.
TEST(RespostaPesquisaTest, MarksAndCodes) {
  const char* const casos[][2] = {{"5", "5"},  {"05", "5"}, {"01", "1"}, {"09", "9"}, {"10", "A"}, {"77", "X"},
                                  {"", "B"},   {"00", "B"}, {"11", ""},  {"99", ""},  {"7", "7"}};
  for (const auto& c : casos) EXPECT_EQ(gdlumo::CodigoResposta(c[0]), c[1]) << c[0];
  EXPECT_EQ(gdlumo::MarcaResposta('A'), "10");
  EXPECT_EQ(gdlumo::MarcaResposta('X'), "77");
  EXPECT_EQ(gdlumo::MarcaResposta('B'), "");
  EXPECT_EQ(gdlumo::MarcaResposta('5'), "05");
}

// The two notices keep one size, so that a window manager frames them whole
// (a resizable window gets a resize strip across its bottom edge), and that
// size holds every control and every line of the text without scrolling.
TEST_F(JanelasPequenasTest, TheNoticesKeepOneSizeThatHoldsTheirText) {
  gdlumo::TfmInicioRegras dicas(codigos.dbLumo());
  gdlumo::TfmSemEmpregados semEmpregados(codigos.dbLumo());
  for (QDialog* aviso : {static_cast<QDialog*>(&dicas), static_cast<QDialog*>(&semEmpregados)}) {
    SCOPED_TRACE(aviso->objectName().toStdString());
    aviso->show();
    QApplication::processEvents();
    EXPECT_EQ(aviso->minimumSize(), aviso->maximumSize());
    EXPECT_EQ(aviso->size(), aviso->minimumSize());
    for (const QWidget* controle : aviso->findChildren<QWidget*>()) {
      // Only direct children are compared: geometry() is relative to the parent, so a deeper
      // control's rectangle would be measured from the wrong origin.
      if (!controle->isVisible() || controle->parentWidget() != aviso) continue;
      EXPECT_TRUE(aviso->rect().contains(controle->geometry())) << controle->objectName().toStdString();
    }
    // A scroll bar whose maximum is 0 has nowhere to go, which means that the whole text fits.
    for (const QPlainTextEdit* memo : aviso->findChildren<QPlainTextEdit*>())
      EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0) << memo->objectName().toStdString();
    aviso->hide();
  }
}

// setText alone checks nothing; the check runs when the focus leaves a box, so each foca on the
// next box is what triggers it. A refused mark gives one message and takes the focus back, and an
// accepted one is rewritten in its two-digit form.
TEST_F(JanelasPequenasTest, SurveyChecksEachMarkOnLeavingAndInsertsTheWholeCode) {
  gdlumo::TfmPesq pesquisa;
  pesquisa.show();
  // One character for each of the 22 questions, B where there is no answer.
  EXPECT_EQ(pesquisa.RespostasPesquisa(), std::string(22, 'B'));
  EXPECT_EQ(pesquisa.caixa(1)->text(), "");
  foca(pesquisa.caixa(1));
  pesquisa.caixa(1)->setText("5");
  foca(pesquisa.caixa(2));
  EXPECT_EQ(pesquisa.caixa(1)->text(), "05");
  pesquisa.caixa(2)->setText("10");
  foca(pesquisa.caixa(3));
  pesquisa.caixa(3)->setText("77");
  foca(pesquisa.caixa(4));
  pesquisa.caixa(4)->setText("11");
  foca(pesquisa.caixa(5));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("Valor Inválido. Consulte régua de valores."));
  EXPECT_EQ(QApplication::focusWidget(), pesquisa.caixa(4)); // back to the refused box
  pesquisa.caixa(4)->setText("");
  foca(pesquisa.caixa(5));
  EXPECT_EQ(pesquisa.caixa(4)->text(), "00");
  // Traced by box: 05 gives 5, 10 gives A, 77 gives X, 00 gives B, and the untouched fifth box
  // gives B too.
  EXPECT_EQ(pesquisa.RespostasPesquisa().substr(0, 5), "5AXBB");

  // After question 11 the second page comes up on question 12.
  foca(pesquisa.caixa(11));
  pesquisa.caixa(11)->setText("9");
  // The focus is sent back to box 10 on purpose: leaving box 11 is enough to turn the page, and
  // the focus ends on box 12 wherever it was headed.
  foca(pesquisa.caixa(10));
  QApplication::processEvents();
  EXPECT_EQ(pesquisa.paginas()->currentIndex(), 1);
  EXPECT_EQ(QApplication::focusWidget(), pesquisa.caixa(12));

  EXPECT_EQ(linhasResp(), 0);
  pesquisa.btOk()->click();
  EXPECT_EQ(linhasResp(), 1);
  // 5AX, seven B for questions 4 to 10, the 9 of question 11, then eleven B: 22 characters in all.
  EXPECT_EQ(resposta(), "5AXBBBBBBB9BBBBBBBBBBB");
}

// Enter on the survey's focused "&Ok" or "&Cancelar" presses it.
TEST_F(JanelasPequenasTest, EnterOnAFocusedSurveyButtonPressesIt) {
  gdlumo::TfmPesq pesquisa;
  pesquisa.show();
  int vistos = 0;
  EXPECT_EQ(gdlumo_test::BotoesSemEnter(&pesquisa, vistos), std::vector<std::string>{});
  // The count keeps the empty list above from passing just because no button was found.
  EXPECT_EQ(vistos, 2);
}

// The ten stored characters fill boxes 1 to 10 and twelve B make up the 22. Ok then writes the
// whole code to both rows, including the one whose code was empty.
TEST_F(JanelasPequenasTest, SurveyLoadsAShortStoredCodeAndUpdatesEveryRow) {
  guardaResp("123456789A", false);
  guardaResp("", true);
  gdlumo::TfmPesq pesquisa;
  pesquisa.show();
  EXPECT_EQ(pesquisa.RespostasPesquisa(), "123456789ABBBBBBBBBBBB");
  EXPECT_EQ(pesquisa.caixa(1)->text(), "01");
  EXPECT_EQ(pesquisa.caixa(10)->text(), "10");
  EXPECT_EQ(pesquisa.caixa(11)->text(), "");
  pesquisa.btOk()->click();
  Table t(codigos.dbLumo(), "bd8resp");
  t.open();
  EXPECT_EQ(t.recordCount(), 2);
  for (t.first(); !t.eof(); t.next()) EXPECT_EQ(t.value("NuRespostaPesquisa"), "123456789ABBBBBBBBBBBB");

  // The 3 passes its check on leaving the box, yet Cancel must drop it: the stored code still
  // begins with 1.
  gdlumo::TfmPesq cancelada;
  cancelada.show();
  foca(cancelada.caixa(1));
  cancelada.caixa(1)->setText("3");
  foca(cancelada.caixa(2));
  cancelada.btCancelar()->click();
  EXPECT_EQ(resposta(), "123456789ABBBBBBBBBBBB");
}

TEST_F(JanelasPequenasTest, IndexRebuildRunsEveryStepAndReopensTheCodeTables) {
  // A separate handle on the same folder, used to drop two indexes first, so that finding them
  // afterwards proves the rebuild made them.
  Database banco("GDLUMO", programa.dados());
  gdlumo::TfmGeraIndice janela;
  EXPECT_FALSE(janela.pbProgresso()->isVisible());
  banco.dropIndex("Bd8emp", "Main");
  banco.dropIndex("TbUf", "ISgUf");
  // This table and the query below are opened to show the other side of the rule: the rebuild
  // closes them and leaves them closed, while the code tables come back open.
  entrada.ta8Empresa.open();
  codigos.qryUfCep.setParam("xCoUf", "31");
  codigos.qryUfCep.open();
  janela.Inicia();
  ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join("|").toStdString();
  EXPECT_EQ(dialogos.shown()[0].text, "Arquivos indexados com sucesso.");
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Warning);
  EXPECT_TRUE(banco.hasIndex("Bd8emp", "Main"));
  EXPECT_TRUE(banco.hasIndex("TbUf", "ISgUf"));
  // Nineteen positions are expected, one for each step: 1 to 17, then 17 twice more.
  std::vector<int> esperadas;
  for (int i = 1; i <= 17; ++i) esperadas.push_back(i);
  esperadas.push_back(17); // 18 and 19 leave the bar full
  esperadas.push_back(17);
  EXPECT_EQ(janela.Posicoes(), esperadas);
  for (Table* t : {&codigos.taMensagem, &codigos.taUF, &codigos.taCBO, &codigos.tbPisInval, &codigos.taFaixaCEP})
    EXPECT_TRUE(t->active()) << t->tableName();
  EXPECT_FALSE(entrada.ta8Empresa.active());
  EXPECT_FALSE(codigos.qryUfCep.active());
  EXPECT_EQ(janela.result(), QDialog::Accepted);
}

// The text of the index rebuild is two paragraphs that the memo wraps at its
// width: at no width is a word left alone on a line inside a paragraph.
TEST_F(JanelasPequenasTest, IndexRebuildTextWrapsWithoutLoneWords) {
  gdlumo::TfmGeraIndice janela;
  auto* memo = janela.findChild<QPlainTextEdit*>();
  ASSERT_NE(memo, nullptr);
  const QStringList paragrafos = memo->toPlainText().split('\n');
  ASSERT_EQ(paragrafos.size(), 3);
  EXPECT_TRUE(paragrafos[0].endsWith(QString::fromUtf8("proceda a restauração de cópia de segurança.")));
  EXPECT_TRUE(paragrafos[1].isEmpty());
  EXPECT_EQ(paragrafos[2], QString::fromUtf8("Clique no botão <Iniciar> para recriar os índices através dos "
                                             "arquivos de dados da base do sistema."));
  janela.show();
  for (int largura = 360; largura <= 760; largura += 10) {
    janela.setFixedWidth(largura);
    // Lets the memo wrap its text again at the new width before the lines are read.
    QApplication::processEvents();
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
      const QTextLayout* l = b.layout();
      // Stops before the last line of each paragraph, which may rightly hold a single word.
      for (int i = 0; l && i + 1 < l->lineCount(); ++i) {
        // A wrapped line keeps the space it was broken at, so without trimming a lone word would
        // contain a space and pass.
        const QString linha = b.text().mid(l->lineAt(i).textStart(), l->lineAt(i).textLength()).trimmed();
        EXPECT_TRUE(linha.contains(' ')) << largura << ": \"" << linha.toStdString() << "\"";
      }
    }
  }
}

TEST_F(JanelasPequenasTest, IndexRebuildStopsAtTheFirstFailingStep) {
  gdlumo::TfmGeraIndice janela;
  std::vector<std::string> feitos;
  // Stands in for the real rebuild of each file and reports failure at the third. The list of
  // files shows that no later step is tried, and the code tables are expected open again even so.
  janela.DefineRecriador([&](std::string_view arquivo, std::string_view, unsigned, std::string_view) {
    feitos.emplace_back(arquivo);
    return arquivo != "TB8BASE.PX";
  });
  janela.Inicia();
  EXPECT_EQ(feitos, (std::vector<std::string>{"TB8MSG.PX", "TB8VINC.PX", "TB8BASE.PX"}));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, "Arquivos com problemas. Reinstale novamente o sistema GDLUMO2009.");
  EXPECT_TRUE(codigos.taMensagem.active());
  EXPECT_TRUE(codigos.taTpVinc.active());
  EXPECT_FALSE(janela.btCancelar()->isEnabled());
}

// A table held by another program fails its step with the busy warning; the
// code table of that step is opened again.
TEST_F(JanelasPequenasTest, IndexRebuildReportsABusyTable) {
  Database banco("GDLUMO", programa.dados());
  Table outroPrograma(banco, "tb8CNAE");
  outroPrograma.open();
  outroPrograma.startTransaction(); // reading inside a transaction: no exclusive use for anyone else
  outroPrograma.first();
  gdlumo::TfmGeraIndice janela;
  janela.Inicia();
  // The transaction is held for the whole rebuild and released before the checks, so that an
  // ASSERT that returns early does not leave the table held.
  outroPrograma.rollback();
  outroPrograma.close();
  // The failing step gives its own message first, then the rebuild gives its general one.
  ASSERT_EQ(dialogos.shown().size(), 2u);
  EXPECT_TRUE(dialogos.shown()[0].text.contains("Table is busy"));
  EXPECT_EQ(dialogos.shown()[1].text, "Arquivos com problemas. Reinstale novamente o sistema GDLUMO2009.");
  EXPECT_TRUE(codigos.taCNAE.active());
}

TEST_F(JanelasPequenasTest, AboutShowsVersionBuildDateAndMode) {
  gdlumo::TfmSobre sobre;
  sobre.show();
  EXPECT_EQ(sobre.lbVersao()->text(), QString::fromUtf8("Versão 2009.01.00"));
  EXPECT_EQ(sobre.lbModo()->text(), " ");
  EXPECT_TRUE(sobre.lbBuild()->text().startsWith("Build "));
  // One size, that of its texts: the clerk cannot drag it past the screen.
  EXPECT_EQ(sobre.minimumSize(), sobre.maximumSize());
  EXPECT_EQ(sobre.size(), sobre.minimumSize());
  // As the size cannot change, it must be at least as wide as the layout asks for, or the texts
  // would be cut with no way to widen the window.
  EXPECT_GE(sobre.width(), sobre.sizeHint().width());
  testsupport::writeFile(programa.pasta() / "prog", "x");
  // Sets the file's time 400 days back, so that a text taken from this file's date differs from
  // the one on the label.
  std::filesystem::last_write_time(programa.pasta() / "prog",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  QString build = gdlumo::TextoBuild(QString::fromStdString((programa.pasta() / "prog").string()));
  EXPECT_EQ(build.size(), 16);
  EXPECT_NE(build, sobre.lbBuild()->text());
}

// Needs no tables, so it runs without the fixture, and the size is already set before the window
// is shown.
TEST(TfmSplashTest, BorderlessFixedSize) {
  gdlumo::TfmSplash splash;
  EXPECT_EQ(splash.size(), QSize(386, 251));
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
}

} // namespace
