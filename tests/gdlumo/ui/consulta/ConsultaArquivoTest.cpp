// The consultation through its windows, over a file the project's writer
// made: a sound file typed into the box, with a receipt beside it, walked
// through its five pages and closed with Fechar; a broken file, its faults
// panel and report; a missing file.
#include "../EnterNosBotoes.h"
#include "gdlumo/file/DeclaracaoTeste.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/analise/DeclaracaoLimpa.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/consulta/PaginasConsulta.h"
#include "gdlumo/ui/consulta/TfmConsultaDisquete.h"
#include "gdlumo/ui/impressao/AssistenteImpressao.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "platform/report/PreviewWindow.h"
#include "platform/table/Table.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <fstream>

using namespace assistentes_teste;
using namespace gdlumo;
using gdlumo_test::limpa::Linha;
using platform::report::PreviewWindow;
namespace fs = std::filesystem;

namespace {

// Each test gets its own program folder, tables and scripted dialogs. arquivo() writes a
// declaration through the real writer and hands back the file. The tests then queue their steps in
// a Roteiro before starting the windows, since the steps have to act while the consultation is
// running.
class ConsultaArquivoTest : public ::testing::Test {
protected:
  // The parameters are shared by the whole process. Without this reset, a receipt or a
  // ConsultaViaTransmissao left by an earlier test would change which panels and values the next
  // one sees.
  ConsultaArquivoTest() { ParametrosPrograma() = TParametrosPrograma{}; }

  void insere(const char* tabela, const std::vector<Linha>& linhas) {
    gdlumo::teste::insereLinhas(codigos.dbLumo(), tabela, linhas);
  }

  // Two establishments (the second without employees) and two links,
  // written by the writer to the delivery folder; the stored declaration is
  // emptied again, so that only the file holds them.
  fs::path arquivo() {
    // obra comes first both by number (11... before 12...) and by name (OBRA before PADARIA),
    // though it is inserted second. The pages therefore show it in row 0 and the default
    // establishment in row 1.
    Linha obra = gdlumo_test::limpa::estabelecimento("11222333000181", "01");
    obra["InLumoNegEstabelecimento"] = "1";
    obra["NoRazaoEstabelecimento"] = "OBRA D'AVILA";
    insere("Bd8emp", {gdlumo_test::limpa::estabelecimento(), obra});
    // Inserted against the expected order: ANA LIMA precedes MARIA SOUZA by PIS (120... before
    // 123...) and by name, so a grid that kept the insertion order would fail.
    insere("Bd8vinc", {gdlumo_test::limpa::vinculo("12345678919", "MARIA SOUZA"),
                       gdlumo_test::limpa::vinculo("12056412545", "ANA LIMA")});
    insere("bd8resp", {gdlumo_test::limpa::responsavel()});
    EXPECT_EQ(GravaArquivoDeclaracao(nullptr, 'C', programa.dados(), {}, false, false, "10032010", "101010"),
              GravacaoConcluida);
    // The writer has already read these tables, so they can be emptied now; doing it before the
    // call would leave it nothing to write. The two te8 tables may not exist, hence the
    // tableExists check.
    for (const char* t : {"Bd8emp", "Bd8vinc", "te8ProID", "te8ProES"})
      if (codigos.dbLumo().tableExists(t)) {
        platform::table::Table tabela(codigos.dbLumo(), t);
        tabela.open();
        tabela.emptyTable();
      }
    // The file is found by its extension in either case, so the tests do not depend on the name
    // the writer gives it. If none is found, the failure is recorded here and an empty path goes
    // back to the caller.
    fs::path r;
    for (const auto& e : fs::directory_iterator(programa.pasta() / "Transmite"))
      if (e.path().extension() == ".dec" || e.path().extension() == ".DEC") r = e.path();
    EXPECT_FALSE(r.empty());
    return r;
  }

  // Reads in binary and drops one trailing CR from each line, so "abc\r\n" comes back as "abc". A
  // caller that writes the lines back has to add "\r\n" itself.
  static std::vector<std::string> linhas(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::vector<std::string> r;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      r.push_back(l);
    }
    return r;
  }

  // Finds the box by its object name, so renaming a widget breaks the tests. A missing box is
  // recorded as a failure and read as empty text, which lets the remaining checks of the step run
  // instead of crashing on a null pointer.
  static QString texto(QWidget* janela, const char* nome) {
    auto* caixa = janela->findChild<QLineEdit*>(nome);
    EXPECT_NE(caixa, nullptr) << nome;
    return caixa ? caixa->text() : QString();
  }
  static QString rotulo(QWidget* janela, const char* nome) {
    auto* l = janela->findChild<QLabel*>(nome);
    EXPECT_NE(l, nullptr) << nome;
    return l ? l->text() : QString();
  }

  // The order of these members matters: codigos and relatorios take their folder from programa, so
  // it has to be built first, and as members are destroyed in reverse, both are gone before it.
  gdlumo_test::PastaPrograma programa;
  TdmGDLumo codigos{programa.dados()};
  TdmRaveRelatorios relatorios{programa.dados()};
  platform::ScriptedDialogs dialogos;
  testsupport::TempDir saida;
};

TEST_F(ConsultaArquivoTest, SoundFileWalkedThroughItsPages) {
  const fs::path f = arquivo();
  {
    // The receipt has the declaration's own name with the extension .rec. Its line is nine digits
    // followed by 91 zeros, 100 characters before the line end.
    fs::path recibo = f;
    recibo.replace_extension(".rec");
    std::ofstream(recibo, std::ios::binary) << "512345678" << std::string(91, '0') << "\r\n";
  }
  Roteiro r;
  r.em<TfmConsultaDisquete>("type the path", [&](TfmConsultaDisquete* j) {
    EXPECT_TRUE(j->paConsDisquete()->isVisible());
    EXPECT_FALSE(j->paRelatorio()->isVisible());
    EXPECT_FALSE(j->bbVoltar()->isVisible());
    // The focus has to start in the path box, because moving it away is what triggers the load
    // further down.
    EXPECT_EQ(QApplication::focusWidget(), j->edArquivo());
    j->edArquivo()->setText(QString::fromStdString(f.string()));
    j->bbLocalizar()->setFocus();  // leaving the box loads the file
  });
  r.em<TfmConsulta01>("responsible", [&](TfmConsulta01* p) {
    // The nine digits at the start of the receipt file, 512345678, appear here behind 590.
    EXPECT_EQ(ParametrosPrograma().ReciboConsulta, "590512345678");
    EXPECT_EQ(p->windowTitle(), "Consulta Arquivo LUMO");
    EXPECT_EQ(texto(p, "edNomeRazaoSocialResponsavel"), "CONTABIL EXATA");
    EXPECT_EQ(texto(p, "edTelefoneContato"), "(21)3030-4040");
    EXPECT_EQ(texto(p, "edCoCrea"), "");
    p->bbDisquete()->click();
  });
  r.em<TfmConsulta02>("establishments", [&](TfmConsulta02* p) {
    EXPECT_EQ(p->paInfo()->text(), QString::fromUtf8("Declaração do Ano-Base 2009"));
    ASSERT_EQ(p->grEmp()->rowCount(), 2);
    EXPECT_EQ(p->grEmp()->item(1, 0)->text(), "12.345.678/0001-95");
    EXPECT_EQ(p->grEmp()->item(0, 2)->text(), "OBRA D'AVILA");
    p->grEmp()->selectRow(0);
    QTest::keyClick(p->grEmp(), Qt::Key_Return);  // Enter in the grid consults the row
  });
  r.em<TfmConsulta03>("first establishment", [&](TfmConsulta03* p) {
    // The label and the disabled employees button follow from InLumoNegEstabelecimento being "1"
    // in obra's row.
    EXPECT_EQ(rotulo(p, "paLumo"), "LUMO sem Empregados");
    EXPECT_FALSE(p->bbEmpregados()->isEnabled());
    EXPECT_FALSE(p->bbAnterior()->isEnabled());
    EXPECT_TRUE(p->bbProximo()->isEnabled());
    EXPECT_EQ(texto(p, "edRazao"), "OBRA D'AVILA");
    // Leaves the first tab on purpose: the check after the click then proves that changing
    // establishment goes back to tab 0.
    p->Paginas()->setCurrentIndex(1);
    p->bbProximo()->click();
    EXPECT_EQ(p->Paginas()->currentIndex(), 0);
    EXPECT_EQ(rotulo(p, "paLumo"), "LUMO com Empregados");
    EXPECT_EQ(texto(p, "edInscricao"), "12.345.678/0001-95");
    EXPECT_EQ(texto(p, "edTotalVinculos"), "2");
    // With two establishments, the second is also the last, so the two navigation buttons have
    // swapped states since the page opened.
    EXPECT_TRUE(p->bbAnterior()->isEnabled());
    EXPECT_FALSE(p->bbProximo()->isEnabled());
    p->bbEmpregados()->click();
  });
  r.em<TfmConsulta04>("links", [&](TfmConsulta04* p) {
    EXPECT_TRUE(p->rbPis()->isChecked());
    ASSERT_EQ(p->grEmpregados()->rowCount(), 2);
    EXPECT_EQ(p->grEmpregados()->item(0, 2)->text(), "ANA LIMA");
    // Both orders put ANA LIMA first, so the row must stay the same after the click. The click
    // also sets the choice that is checked on the return to this page.
    p->rbNome()->click();
    EXPECT_EQ(p->grEmpregados()->item(0, 2)->text(), "ANA LIMA");
    p->grEmpregados()->selectRow(1);
    p->bbConsultar()->click();
  });
  r.em<TfmConsulta05>("a link", [&](TfmConsulta05* p) {
    EXPECT_EQ(texto(p, "edNomeEmpregado"), "MARIA SOUZA");
    // The stored 12345678919 is shown grouped as 3, 5, 2 and 1 digits.
    EXPECT_EQ(texto(p, "edPISPASEP"), "123.45678.91.9");
    EXPECT_TRUE(texto(p, "edDeficienteFisico").startsWith(QString::fromUtf8("0 -  Não é deficiente")));
    // The box holds exactly three blanks here; an empty text would fail the comparison.
    EXPECT_EQ(texto(p, "edDesligamento"), "   ");
    EXPECT_TRUE(p->bbAnterior()->isEnabled());
    EXPECT_FALSE(p->bbProximo()->isEnabled());
    // MARIA SOUZA was opened from row 1, the last, so the only way to move is back to ANA LIMA in
    // row 0.
    p->bbAnterior()->click();
    EXPECT_EQ(texto(p, "edNomeEmpregado"), "ANA LIMA");
    p->bbVoltar()->click();
  });
  r.em<TfmConsulta04>("links again", [&](TfmConsulta04* p) {
    EXPECT_TRUE(p->rbNome()->isChecked());  // coming back keeps the order
    p->bbFechar()->click();
  });
  ExecutaConsultaArquivo(nullptr);
  ASSERT_TRUE(r.concluido());
  // Closing replaces the receipt read earlier with a single blank, the same value a file without a
  // receipt gives.
  EXPECT_EQ(ParametrosPrograma().ReciboConsulta, " ");
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('|').toStdString();
  // Every top-level window is checked, so a page that was left visible behind another would be
  // caught as well.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

// "&Relatório" of the responsible page: the print wizard from its
// declaration page over the file's work tables; its Cancel forgets the
// receipt and the page comes back.
TEST_F(ConsultaArquivoTest, ReportOfTheConsultedFile) {
  const fs::path f = arquivo();
  Roteiro r;
  // Calls the load directly instead of typing the path and leaving the box, which the walk through
  // the pages already covers.
  r.em<TfmConsultaDisquete>("load", [&](TfmConsultaDisquete* j) { j->CarregaArquivo(QString::fromStdString(f.string())); });
  r.em<TfmConsulta01>("report", [](TfmConsulta01* p) {
    EXPECT_EQ(ParametrosPrograma().ReciboConsulta, " ");  // no receipt beside the file
    p->bbRelatorio()->click();
  });
  r.em<TfmRelatorio02>("declaration page", [](TfmRelatorio02* p) {
    EXPECT_FALSE(p->btVoltar()->isVisible());
    p->btAvancar()->click();
  });
  r.em<TfmRelatorio00>("order", [](TfmRelatorio00* p) { p->btAvancar()->click(); });
  r.em<TfmRelatorio01>("the file's establishments", [this](TfmRelatorio01* p) {
    ASSERT_EQ(p->clbEmpresas()->count(), 2);
    // Both establishments are ticked before MontaConsulta, so that the query covers the one
    // without employees too.
    for (int i = 0; i < 2; ++i) p->clbEmpresas()->item(i)->setCheckState(Qt::Checked);
    ASSERT_TRUE(p->MontaConsulta());
    platform::table::Query& consulta = relatorios.qrConsulta();
    consulta.open();
    std::vector<std::string> nomes;
    for (consulta.first(); !consulta.eof(); consulta.next())
      nomes.push_back(consulta.value("NoRazaoEstabelecimento") + "|" + consulta.value("NoEmpregado"));
    // obra has no links and still yields one row, with nothing after the bar. The other
    // establishment yields one row for each link, by name, which makes three rows in all.
    EXPECT_EQ(nomes, (std::vector<std::string>{"OBRA D'AVILA|", "PADARIA SAO JOAO LTDA|ANA LIMA",
                                               "PADARIA SAO JOAO LTDA|MARIA SOUZA"}));
    p->btCancelar()->click();
  });
  r.em<TfmConsulta01>("back", [](TfmConsulta01* p) {
    EXPECT_EQ(ParametrosPrograma().ReciboConsulta, " ");
    p->bbFechar()->click();
  });
  ExecutaConsultaArquivo(nullptr);
  ASSERT_TRUE(r.concluido());
}

TEST_F(ConsultaArquivoTest, BrokenFileOffersItsFaults) {
  const fs::path f = arquivo();
  auto ls = linhas(f);
  // Stops the test before ls[2] is touched if the file is too short to have a third line with
  // another after it.
  ASSERT_GE(ls.size(), 4u);
  // Gives the third line exactly 300 characters and leaves the others as written, so the fault
  // lies in that line alone.
  ls[2].resize(300);
  {
    std::ofstream out(f, std::ios::binary | std::ios::trunc);
    for (const auto& l : ls) out << l << "\r\n";
  }
  bool previa = false;
  Roteiro r;
  r.em<TfmConsultaDisquete>("load", [&](TfmConsultaDisquete* j) { j->CarregaArquivo(QString::fromStdString(f.string())); });
  // The faults appear in the window that is already open, so waiting for its type is not enough:
  // the condition also waits for the report panel to be visible.
  r.quando("faults", [] { return aberta<TfmConsultaDisquete>() && aberta<TfmConsultaDisquete>()->paRelatorio()->isVisible(); },
           [] {
             TfmConsultaDisquete* j = aberta<TfmConsultaDisquete>();
             EXPECT_FALSE(j->paConsDisquete()->isVisible());
             EXPECT_TRUE(j->bbVoltar()->isVisible());
             EXPECT_FALSE(j->VerificacaoEmCurso());
             j->bbVisualizar()->click();
           });
  // Waits until the preview has finished generating, so that it is not closed halfway through the
  // report.
  r.quando("preview", [] { return PreviewWindow::current() && PreviewWindow::current()->generationEnded(); },
           [&] {
             previa = true;
             PreviewWindow::current()->closeButton();
           });
  // The consultation window stays open beneath the preview, so its presence alone proves nothing;
  // the step has to wait until the preview is gone.
  r.quando("back", [] { return !PreviewWindow::current() && aberta<TfmConsultaDisquete>(); }, [] {
    TfmConsultaDisquete* j = aberta<TfmConsultaDisquete>();
    EXPECT_TRUE(j->bbVisualizar()->isEnabled());
    j->bbVoltar()->click();
    EXPECT_TRUE(j->paConsDisquete()->isVisible());
    EXPECT_FALSE(j->paRelatorio()->isVisible());
    EXPECT_TRUE(j->edArquivo()->text().isEmpty());
    EXPECT_TRUE(j->bbLocalizar()->isEnabled());
    j->bbCancelar()->click();
  });
  ExecutaConsultaArquivo(nullptr);
  ASSERT_TRUE(r.concluido());
  EXPECT_TRUE(previa);
  // A file with faults must not get as far as the pages.
  EXPECT_EQ(aberta<TfmConsulta01>(), nullptr);
  EXPECT_EQ(ParametrosPrograma().ReciboConsulta, " ");

  // From the transmission window, which found the faults itself: both panels.
  ParametrosPrograma().ConsultaViaTransmissao = true;
  Roteiro outra;
  outra.em<TfmConsultaDisquete>("both panels", [](TfmConsultaDisquete* j) {
    EXPECT_TRUE(j->paConsDisquete()->isVisible());
    EXPECT_TRUE(j->paRelatorio()->isVisible());
    EXPECT_FALSE(j->bbVoltar()->isVisible());
    j->bbCancelar()->click();
  });
  ExecutaConsultaArquivo(nullptr);
  ASSERT_TRUE(outra.concluido());
  // The run itself clears the flag the test set, so the next consultation opens in the ordinary
  // way.
  EXPECT_FALSE(ParametrosPrograma().ConsultaViaTransmissao);
}

// The transmission window loads the file itself and shows the pages.
TEST_F(ConsultaArquivoTest, PagesOverAFileLoadedByTheCaller) {
  const fs::path f = arquivo();
  TAnaliseEstrutura analise;
  std::int32_t estabelecimentos = 0, vinculos = 0;
  // The analysis has to succeed before the pages are opened, because ExibeConsultaCarregada is
  // given no path and shows what is already loaded.
  ASSERT_EQ(analise.AnalisaArquivo(f, 2009, {}, programa.dados(), false, estabelecimentos, vinculos, false, false),
            EstruturaValida);
  Roteiro r;
  r.em<TfmConsulta01>("responsible", [](TfmConsulta01* p) { p->bbDisquete()->click(); });
  r.em<TfmConsulta02>("establishments", [](TfmConsulta02* p) {
    EXPECT_EQ(p->grEmp()->rowCount(), 2);
    p->bbVoltar()->click();
  });
  r.em<TfmConsulta01>("back", [](TfmConsulta01* p) { p->bbFechar()->click(); });
  ExibeConsultaCarregada(nullptr);
  ASSERT_TRUE(r.concluido());
  // The pages ran without the window that asks for a file, so none may be open afterwards.
  EXPECT_EQ(aberta<TfmConsultaDisquete>(), nullptr);
}

// Enter on a focused button of the window presses it, as in the forms.
TEST_F(ConsultaArquivoTest, EnterOnAFocusedButtonPressesIt) {
  TfmConsultaDisquete janela;
  janela.show();
  QApplication::processEvents();
  int vistos = 0;
  EXPECT_EQ(gdlumo_test::BotoesSemEnter(&janela, vistos), std::vector<std::string>{});
  // The list of failing buttons would also be empty if no button had been found, so at least two
  // must have been tried.
  EXPECT_GE(vistos, 2);
  EXPECT_TRUE(dialogos.texts().isEmpty());
}

TEST_F(ConsultaArquivoTest, MissingFileIsToldAndKeepsTheFocus) {
  TfmConsultaDisquete janela;
  janela.show();
  janela.activateWindow();
  QApplication::processEvents();
  janela.edArquivo()->setFocus();
  QApplication::processEvents();
  janela.edArquivo()->setText(QString::fromStdString((saida.path() / "nada.dec").string()));
  // Leaving the box with a path that does not exist triggers the check: one message, and the focus
  // goes back to the box.
  janela.bbLocalizar()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(dialogos.texts(),
            QStringList{QString::fromUtf8("O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo.")});
  EXPECT_EQ(QApplication::focusWidget(), janela.edArquivo());
  // Cancel goes without a check.
  janela.bbCancelar()->setFocus();
  QApplication::processEvents();
  // The path is still wrong, yet the count stays at the one message from before.
  EXPECT_EQ(dialogos.texts().size(), 1);
  // Localizar given up: nothing loaded; the search starts at drive C:.
  dialogos.answerFile(std::nullopt);
  janela.bbLocalizar()->click();
  ASSERT_EQ(dialogos.fileRequests().size(), 1u);
  EXPECT_EQ(fs::path(dialogos.fileRequests()[0].folder.toStdString()), platform::toLocalPath("C:\\"));
  // Giving up the file dialog must leave the window ready for another try: the button is enabled
  // and no check is running.
  EXPECT_TRUE(janela.bbLocalizar()->isEnabled());
  EXPECT_FALSE(janela.VerificacaoEmCurso());
  janela.bbCancelar()->click();
  EXPECT_FALSE(janela.isVisible());
}

} // namespace
