// The declaration verification wizard end to end on real tables: a clean
// declaration, one with warnings only, one with errors only and one with
// both (page 3's panel, buttons and focus, and the rows of one severity in
// the report saved from the preview as PDF); the run over the ticked
// establishments only; an interruption that keeps the ticks, and a Cancel
// answered No that lets the run finish; a year without establishments.
#include "Roteiro.h"
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/analise/DeclaracaoLimpa.h"
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/file/DeclaracaoTeste.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/EstiloPrograma.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/assistentes/AssistenteVerificacao.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/windows/Dialogs.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/table/Table.h"
#include "support/CliqueDoSistema.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace assistentes_teste;
using gdlumo::TfmVerInco00;
using gdlumo::TfmVerInco01;
using gdlumo::TfmVerInco02;
using gdlumo_test::limpa::Linha;
using platform::report::PreviewWindow;

namespace {

// Members are built before the constructor body runs, so the global program parameters are reset
// after the data modules exist but before any test inserts rows or opens the wizard. Without the
// reset, values left by an earlier test in the same process would carry over.
class VerificacaoTest : public ::testing::Test {
protected:
  VerificacaoTest() { gdlumo::ParametrosPrograma() = gdlumo::TParametrosPrograma{}; }

  // Writes straight into the database the data modules use. The tests call it before the wizard
  // starts, so the selection page finds the rows when it fills its list.
  void insere(const char* tabela, const std::vector<Linha>& linhas) {
    gdlumo::teste::insereLinhas(codigos.dbLumo(), tabela, linhas);
  }

  // Rows of the consistency log: (severity, prefix of the establishment).
  std::vector<std::pair<std::string, std::string>> log() {
    std::vector<std::pair<std::string, std::string>> r;
    // With no log table the result is empty, so conta gives 0 for each severity instead of failing
    // on the open.
    if (!codigos.dbLumo().tableExists("Te8ErrWa")) return r;
    platform::table::Table t(codigos.dbLumo(), "Te8ErrWa");
    t.open();
    for (t.first(); !t.eof(); t.next()) r.emplace_back(t.value("errwar"), t.value("prefixo"));
    return r;
  }
  int conta(const std::string& severidade) {
    int n = 0;
    // The comparison adds 1 or 0 per row. The severities asked for in this file are "war" and
    // "err".
    for (const auto& [s, p] : log()) n += s == severidade;
    return n;
  }

  static void clica(QListWidget* lista, int linha) {
    // visualItemRect answers in viewport coordinates, which is why the click goes to the viewport
    // and not to the list itself. The point is the middle of the row: left 0 and width 200 give x
    // = 100, on the text and away from the check box, so the tests also require that a click there
    // toggles the tick. Nothing is scrolled, so the row must already be in view.
    const QRect r = lista->visualItemRect(lista->item(linha));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.width() / 2, r.center().y()));
  }

  // Declared first because the three data modules below take its data folder in their
  // initializers. Members are destroyed in reverse order, so it also outlives them.
  gdlumo_test::PastaPrograma programa;
  gdlumo::TdmGDLumo codigos{programa.dados()};
  gdlumo::TdmEntradaDados entrada{programa.dados()};
  gdlumo::TdmRaveRelatorios relatorios{programa.dados()};
  platform::ScriptedDialogs dialogos;
  cadastro_teste::MensagensGravadas mensagens;
  testsupport::TempDir saida;
};

// One declaration and what the result page must show for it. An empty relatorio means that the
// page is closed without opening a preview, and titulo is then unused.
struct Caso {
  const char* nome;
  Linha mudancas;           // on the clean link
  const char* situacao;
  const char* painel;       // the one panel shown
  const char* foco;         // the button focused
  bool avisosHabilitado;    // "Relatório &Avisos" of PInco, and the warnings line
  const char* relatorio;    // the report button pressed ("" none)
  const char* titulo;       // its heading
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

class VerificacaoPorDeclaracao : public VerificacaoTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(VerificacaoPorDeclaracao, PanelButtonsFocusAndTheReportOfOneSeverity) {
  const Caso& caso = GetParam();
  Linha vinculo = gdlumo_test::limpa::vinculo("12345678919", "Maria Souza");
  // Each change replaces one column of an otherwise clean link, so the findings come from the
  // changed columns alone. "Limpa" changes nothing and "ErrosEAvisos" changes two.
  for (const auto& [campo, valor] : caso.mudancas) vinculo[campo] = valor;
  insere("Bd8emp", {gdlumo_test::limpa::estabelecimento()});
  insere("Bd8vinc", {vinculo});
  const QString pdf = QString::fromStdString((saida.path() / "relatorio.pdf").string());
  // Queued before the wizard starts, because the file name is asked for when Save is clicked, deep
  // inside the modal call below.
  dialogos.answerFile(pdf);

  // The steps are only registered here. They run while ExecutaVerificacaoInconsistencias blocks
  // further down, and the locals they capture by reference stay alive until it returns.
  Roteiro r;
  r.em<TfmVerInco00>("intro", [](TfmVerInco00* p) {
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente para Verificar Inconsistências das Declarações"));
    EXPECT_EQ(p->lbAno()->text(), QString::fromUtf8("Declaração Ano-Base 2009"));
    EXPECT_FALSE(p->btVoltar()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), p->btAvancar());
    p->btAvancar()->click();
  });
  r.em<TfmVerInco01>("selection", [](TfmVerInco01* p) {
    EXPECT_TRUE(p->PMarca()->isVisible());
    EXPECT_FALSE(p->PInicial()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), p->btAvancar());
    // A failed ASSERT leaves only this lambda, not the test. The click that moves the wizard on is
    // then skipped, so later steps depend on it; concluido() is checked after the wizard for the
    // same reason.
    ASSERT_EQ(p->LEmpresas()->count(), 1);
    EXPECT_EQ(p->LEmpresas()->item(0)->text(), "12.345.678/0001-95  00  Padaria Sao Joao ltda");
    clica(p->LEmpresas(), 0);
    EXPECT_EQ(p->LEmpresas()->item(0)->checkState(), Qt::Checked);
    p->btAvancar()->click();
  });
  r.em<TfmVerInco02>("result", [&](TfmVerInco02* p) {
    EXPECT_EQ(p->Situacao(), caso.situacao);
    const std::map<std::string, QWidget*> paineis{{"POk", p->POk()}, {"PInco", p->PInco()}, {"PDist", p->PDist()}};
    // Checks all three panels for each case: with "PDist" expected, POk and PInco must both be
    // hidden.
    for (const auto& [nome, painel] : paineis) EXPECT_EQ(painel->isVisible(), nome == caso.painel) << nome;
    EXPECT_EQ(QApplication::focusWidget()->objectName(), caso.foco);
    // Only this panel serves two cases. With errors alone its warnings button is disabled and the
    // line hidden; with errors and warnings both are available.
    if (std::string(caso.painel) == "PInco") {
      EXPECT_EQ(p->btAvisosInco()->isEnabled(), caso.avisosHabilitado);
      EXPECT_EQ(p->lbLinhaAvisos()->isVisible(), caso.avisosHabilitado);
      EXPECT_TRUE(p->btErros()->isEnabled());
      QStringList textos;
      for (const QLabel* l : p->PInco()->findChildren<QLabel*>()) textos << l->text();
      EXPECT_TRUE(textos.contains(QString::fromUtf8("Houve erros nas declarações selecionadas.")))
          << textos.join("|").toStdString();
    }
    if (!*caso.relatorio) {
      p->btFechar()->click();
      return;
    }
    // The click returns only after the preview closes, so the two steps below run nested inside
    // it. This step therefore must not close the page; "back on the result" does that.
    p->findChild<QPushButton*>(caso.relatorio)->click();  // the preview, modal
  });
  if (*caso.relatorio) {
    // Waiting for the end of the generation matters, since saving earlier could catch an
    // unfinished report.
    r.quando("preview", [] { return PreviewWindow::current() && PreviewWindow::current()->generationEnded(); },
             [&] {
               // The pressed button waits for the preview.
               EXPECT_FALSE(aberta<TfmVerInco02>()->findChild<QPushButton*>(caso.relatorio)->isEnabled());
               PreviewWindow::current()->findChild<QToolButton*>("Save")->click();
               PreviewWindow::current()->closeButton();
             });
    r.quando("back on the result", [] { return !PreviewWindow::current() && aberta<TfmVerInco02>(); }, [&] {
      TfmVerInco02* p = aberta<TfmVerInco02>();
      EXPECT_TRUE(p->findChild<QPushButton*>(caso.relatorio)->isEnabled());
      p->btFechar()->click();
    });
  }
  gdlumo::ExecutaVerificacaoInconsistencias(nullptr);
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(aberta<gdlumo::TPaginaAssistente>(), nullptr);
  EXPECT_FALSE(gdlumo::VerificacaoEmCurso());
  EXPECT_TRUE(mensagens.numeros.empty());
  // Cases without a report end here, after checking that no dialog appeared at all. The rest reads
  // the PDF, which exists only if a preview was saved.
  if (!*caso.relatorio) {
    EXPECT_TRUE(dialogos.shown().empty());
    return;
  }

  // On a machine without printers the notice has to be the first dialog. With a printer installed
  // this check is skipped, so the test runs on either.
  if (!gdlumo::TdmRaveRelatorios::ExisteImpressora()) {
    ASSERT_FALSE(dialogos.texts().isEmpty());
    EXPECT_EQ(dialogos.texts().front(), QString::fromUtf8("Não é possível imprimir: não há impressoras instaladas."));
  }
  const bool avisos = std::string(caso.relatorio) != "btErros";
  QStringList linhas;
  // simplified() trims each line and turns runs of blanks into one space, so texts printed far
  // apart on the same line compare as one string, such as the version and the page number. Blank
  // lines are dropped, which makes the heading entry 1.
  for (const QString& pagina : reporttest::pdfPages(pdf))
    for (QString l : pagina.split('\n'))
      if (!(l = l.simplified()).isEmpty()) linhas << l;
  ASSERT_GE(linhas.size(), 3);
  EXPECT_EQ(linhas.at(0), "GDLUMO - Gerador de Declaração LUMO Ano-base: 2009");
  EXPECT_EQ(linhas.at(1), QString::fromUtf8(caso.titulo));
  EXPECT_TRUE(linhas.contains("Versão 2009.01.00 Página 1"));
  // The log table still holds the rows of the run after the wizard closes, so the printed total is
  // compared with a fresh count of the same severity.
  EXPECT_TRUE(linhas.contains(QString("Total de ocorrências: %1").arg(conta(avisos ? "war" : "err"))));
  // The other severity's rows are not printed: 0314 is a warning here.
  EXPECT_EQ(linhas.join('\n').contains(" 0314 "), avisos);
}

// The situation codes covered are "3" clean, "0" warnings only, "1" errors only and "2" both.
// "SoErros" expects the focus on btErros but presses no report button. The last argument turns
// nome into the test name suffix, so names must stay unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Verificacao, VerificacaoPorDeclaracao,
    ::testing::Values(
        Caso{"Limpa", {}, "3", "POk", "btFechar", false, "", ""},
        Caso{"SoAvisos", {{"VaMarcoEmpregado", "000900000"}}, "0", "PDist", "btAvisosDist", false, "btAvisosDist",
             "RELATÓRIO DE AVISOS"},
        Caso{"SoErros", {{"CoMotivoPrimAfas", "99"}}, "1", "PInco", "btErros", false, "", ""},
        Caso{"ErrosEAvisos", {{"VaMarcoEmpregado", "000900000"}, {"CoMotivoPrimAfas", "99"}}, "2", "PInco",
             "btErros", true, "btErros", "RELATÓRIO DE ERROS"}),
    [](const ::testing::TestParamInfo<Caso>& c) { return std::string(c.param.nome); });

// Two of five establishments ticked: the log holds those two only. Nothing
// ticked first: "1301", and the page stays.
TEST_F(VerificacaoTest, OnlyTheTickedEstablishmentsAreVerified) {
  std::vector<Linha> estabelecimentos;
  for (const char* prefixo : {"00", "01", "02", "03", "04"}) {
    Linha e = gdlumo_test::limpa::estabelecimento(gdlumo_test::limpa::kInscricao, prefixo);
    // With a finding guaranteed on each, a prefix missing from the log means that the
    // establishment was not verified, not that it was clean.
    e["InOpcaoAberta"] = "0";  // an error of its own on each
    estabelecimentos.push_back(e);
  }
  insere("Bd8emp", estabelecimentos);
  // A sixth row, of 2008, which the selection must leave out: the list is expected to hold 5.
  Linha outroAno = gdlumo_test::limpa::estabelecimento(cadastro_teste::Cnpj(11111111));
  outroAno["AnBase"] = "2008";
  insere("Bd8emp", {outroAno});

  Roteiro r;
  r.em<TfmVerInco00>("intro", [](TfmVerInco00* p) { p->btAvancar()->click(); });
  r.em<TfmVerInco01>("selection", [&](TfmVerInco01* p) {
    ASSERT_EQ(p->LEmpresas()->count(), 5);
    p->btAvancar()->click();
    EXPECT_EQ(mensagens.numeros, std::vector<std::string>{"1301"});
    EXPECT_TRUE(p->PMarca()->isVisible());
    // All, then none, then two by their text.
    p->cbTodas()->click();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p->LEmpresas()->item(i)->checkState(), Qt::Checked);
    // Clears every tick, so the two clicks that follow set ticks. Left ticked, rows 3 and 1 would
    // be unticked instead and the log would hold 00, 02 and 04.
    p->cbTodas()->click();
    clica(p->LEmpresas(), 3);
    clica(p->LEmpresas(), 1);
    p->btAvancar()->click();
  });
  r.em<TfmVerInco02>("result", [](TfmVerInco02* p) {
    EXPECT_TRUE(p->PInco()->isVisible());
    p->btFechar()->click();
  });
  gdlumo::ExecutaVerificacaoInconsistencias(nullptr);
  ASSERT_TRUE(r.concluido());
  // The set drops repeated prefixes and the order of the rows, so neither the number of findings
  // per establishment nor the order of ticking affects the comparison.
  std::set<std::string> prefixos;
  for (const auto& [severidade, prefixo] : log()) prefixos.insert(prefixo);
  EXPECT_EQ(prefixos, (std::set<std::string>{"01", "03"}));
}

// Through the main window's command: Cancel during the run, confirmed,
// returns to the selection with the ticks as they were; Cancel answered No
// lets the next run finish.
TEST_F(VerificacaoTest, InterruptionKeepsTheTicksAndNoLetsTheRunFinish) {
  // Two establishments with only the first ticked, so that ticks kept can be told apart from all
  // set or all cleared.
  insere("Bd8emp", {gdlumo_test::limpa::estabelecimento(), gdlumo_test::limpa::estabelecimento(
                                                                gdlumo_test::limpa::kInscricao, "01")});
  std::vector<Linha> vinculos;
  // Gives the run enough work for a step to reach Cancel while it is still going. The numbers go
  // from 1200000000 to 1200000299, so no two links share one.
  for (int i = 0; i < 300; ++i) {
    Linha v = gdlumo_test::limpa::vinculo(cadastro_teste::Pis(1200000000 + i), "EMPREGADO " + std::to_string(i));
    vinculos.push_back(v);
  }
  insere("Bd8vinc", vinculos);
  gdlumo::TfmGDLUMO principal;
  principal.ControlaBotoes();

  Roteiro r;
  r.em<TfmVerInco00>("intro", [](TfmVerInco00* p) { p->btAvancar()->click(); });
  r.em<TfmVerInco01>("selection", [](TfmVerInco01* p) {
    clica(p->LEmpresas(), 0);
    p->btAvancar()->click();  // the run works inside this click
  });
  r.quando("running", [] { return gdlumo::VerificacaoEmCurso(); }, [] {
    TfmVerInco01* p = aberta<TfmVerInco01>();
    EXPECT_FALSE(p->PMarca()->isVisible());
    EXPECT_TRUE(p->PInicial()->isVisible());
    EXPECT_TRUE(p->BarraProgress()->isVisible());
    EXPECT_FALSE(p->btVoltar()->isEnabled());
    EXPECT_FALSE(p->btAvancar()->isEnabled());
    // No answer has been queued yet, so the scripted dialogs' default applies to the question, and
    // with it the run stops.
    p->btCancelar()->click();
  }, true);
  r.quando("interrupted", [] { return !gdlumo::VerificacaoEmCurso() && aberta<TfmVerInco01>()->PMarca()->isVisible(); },
           [&] {
             TfmVerInco01* p = aberta<TfmVerInco01>();
             EXPECT_EQ(dialogos.texts(), (QStringList{"Deseja interromper?",
                                                      QString::fromUtf8("Consistência interrompida pelo usuário")}));
             EXPECT_EQ(p->LEmpresas()->item(0)->checkState(), Qt::Checked);
             EXPECT_EQ(p->LEmpresas()->item(1)->checkState(), Qt::Unchecked);
             EXPECT_FALSE(p->BarraProgress()->isVisible());
             EXPECT_TRUE(p->btVoltar()->isEnabled());
             EXPECT_TRUE(p->btAvancar()->isEnabled());
             EXPECT_EQ(QApplication::focusWidget(), p->btAvancar());
             // Must be queued before the click, because the next run, and the Cancel inside it,
             // happen before that click returns.
             dialogos.answer(platform::Result::No);
             p->btAvancar()->click();
           });
  r.quando("running again", [] { return gdlumo::VerificacaoEmCurso(); },
           [] { aberta<TfmVerInco01>()->btCancelar()->click(); }, true);
  r.em<TfmVerInco02>("finished", [](TfmVerInco02* p) {
    EXPECT_FALSE(p->Situacao().empty());
    p->btFechar()->click();
  });
  EXPECT_TRUE(principal.ExecutaComando(gdlumo::Comando::VerificarInconsistencias));
  ASSERT_TRUE(r.concluido());
  // The first Cancel gives the question and the interruption notice, the second only the question:
  // 2 + 1 = 3. A fourth text would mean that the second run was interrupted too.
  EXPECT_EQ(dialogos.texts().size(), 3);  // the second question answered No
}

// The page puts the focus on "&Avançar >" itself; the clerk sees where it
// is from the start, and after Tab sees it on "&Cancelar" before Space
// presses it.
TEST_F(VerificacaoTest, TheFocusedButtonOfEachPageIsMarked) {
  insere("Bd8emp", {gdlumo_test::limpa::estabelecimento()});
  gdlumo::AplicaEstiloPrograma();
  // The style belongs to the whole application. The destructor puts Fusion back even when an
  // ASSERT leaves the test early, so later tests do not inherit the program's style.
  struct Restaura {
    ~Restaura() { QApplication::setStyle(QStringLiteral("Fusion")); }
  } restaura;
  using testsupport::TeclaComoOSistema;
  // Renders the widget as it looks now. Two renderings of the same button, with and without focus,
  // must differ for the mark to be visible.
  const auto imagem = [](QWidget* w) { return w->grab().toImage(); };

  Roteiro r;
  r.em<TfmVerInco00>("intro", [&](TfmVerInco00* p) {
    ASSERT_EQ(QApplication::focusWidget(), p->btAvancar());
    const QImage marcado = imagem(p->btAvancar());
    TeclaComoOSistema(p, Qt::Key_Tab);
    EXPECT_NE(imagem(p->btAvancar()), marcado);
    // Brings the focus back so that Space presses Avançar. On any other button the selection step
    // would never get its page.
    TeclaComoOSistema(p, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), p->btAvancar());
    TeclaComoOSistema(p, Qt::Key_Space);
  });
  r.em<TfmVerInco01>("selection", [&](TfmVerInco01* p) {
    ASSERT_EQ(QApplication::focusWidget(), p->btAvancar());
    const QImage avancarMarcado = imagem(p->btAvancar());
    const QImage cancelarSemFoco = imagem(p->btCancelar());
    TeclaComoOSistema(p, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), p->btCancelar());
    EXPECT_NE(imagem(p->btAvancar()), avancarMarcado) << "no mark on the focused Avançar";
    EXPECT_NE(imagem(p->btCancelar()), cancelarSemFoco) << "no mark on the focused Cancelar";
    TeclaComoOSistema(p, Qt::Key_Space); // Cancelar, where the mark is
  });
  // Cancelar is pressed with no run going, so the wizard must close at once, leaving no page open
  // and no numbered message.
  gdlumo::ExecutaVerificacaoInconsistencias(nullptr);
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(aberta<gdlumo::TPaginaAssistente>(), nullptr);
  EXPECT_TRUE(mensagens.numeros.empty());
}

TEST_F(VerificacaoTest, NoEstablishmentInTheBaseYear) {
  Linha outroAno = gdlumo_test::limpa::estabelecimento();
  outroAno["AnBase"] = "2008";
  insere("Bd8emp", {outroAno});
  Roteiro r;
  r.em<TfmVerInco00>("intro", [&](TfmVerInco00* p) {
    QApplication::processEvents();  // the message comes once the page is up
    EXPECT_EQ(mensagens.numeros, std::vector<std::string>{"1700"});
    EXPECT_FALSE(p->btAvancar()->isEnabled());
    // With Avançar disabled the wizard cannot go on; Escape has to close it, or the call below
    // would not return.
    QTest::keyClick(p, Qt::Key_Escape);
  });
  gdlumo::ExecutaVerificacaoInconsistencias(nullptr);
  EXPECT_TRUE(r.concluido());
}

} // namespace
