// The import wizard through its windows over real tables and files the
// project's writer made: both commands of the main window, a file imported
// end to end (selection, the import report), a broken file (the error page
// and its report), the file checks (missing, above 50,000 records), the
// selection rules, and the import the analysis wizard opens over the file
// it loaded. No work table is left once the wizard closed.
#include "gdlumo/file/DeclaracaoTeste.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/analise/DeclaracaoLimpa.h"
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/analise/TfmAnalis00.h"
#include "gdlumo/ui/analise/TfmAnalis01.h"
#include "gdlumo/ui/analise/TfmAnalisRegras.h"
#include "gdlumo/ui/importacao/PaginasRelatorioImportacao.h"
#include "gdlumo/ui/importacao/TfmImport00.h"
#include "gdlumo/ui/importacao/TfmImport02.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/windows/Dialogs.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/table/Table.h"
#include "platform/table/Transaction.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <fstream>

using namespace assistentes_teste;
using namespace gdlumo;
using gdlumo_test::limpa::Linha;
using platform::report::PreviewWindow;
namespace fs = std::filesystem;

namespace {

const std::string kSegunda = "11222333000181";
const char* const kTrabalho[] = {"Te8emp", "Te8vinc", "Te8resp", "TE8Imp", "Te8stru", "Te8ErrWa"};

class ImportacaoJanelasTest : public ::testing::Test {
protected:
  ImportacaoJanelasTest() { ParametrosPrograma() = TParametrosPrograma{}; }
  ~ImportacaoJanelasTest() override { DefineImportacaoArquivoAnalisado({}); }

  void insere(const char* tabela, const std::vector<Linha>& linhas) {
    gdlumo::teste::insereLinhas(codigos.dbLumo(), tabela, linhas);
  }

  // Two establishments of one link each, written by the writer; the stored
  // tables emptied again. `mudancas` change the first link.
  fs::path arquivo(const Linha& mudancas = {}) {
    Linha vinculo = gdlumo_test::limpa::vinculo("12345678919", "MARIA SOUZA");
    for (const auto& [campo, valor] : mudancas) vinculo[campo] = valor;
    insere("Bd8emp", {gdlumo_test::limpa::estabelecimento(), gdlumo_test::limpa::estabelecimento(kSegunda, "01")});
    insere("Bd8vinc", {vinculo, gdlumo_test::limpa::vinculo("12056412547", "JOSE LIMA", kSegunda, "01")});
    insere("bd8resp", {gdlumo_test::limpa::responsavel()});
    EXPECT_EQ(GravaArquivoDeclaracao(nullptr, 'C', programa.dados(), {}, false, false, "10032010", "101010"),
              GravacaoConcluida);
    for (const char* t : {"te8ProID", "te8ProES"})
      if (codigos.dbLumo().tableExists(t)) codigos.dbLumo().deleteTable(t);
    fs::path gravado;
    for (const auto& e : fs::directory_iterator(programa.pasta() / "Transmite")) gravado = e.path();
    const fs::path r = saida.path() / "LUMO2009.txt";
    fs::rename(gravado, r);
    platform::table::Transaction t(codigos.dbLumo(), {"bd8emp", "bd8vinc"});
    t.exec("delete from bd8emp");
    t.exec("delete from bd8vinc");
    t.commit();
    return r;
  }

  static std::vector<std::string> linhas(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::vector<std::string> r;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      r.push_back(l);
    }
    return r;
  }
  static void escreve(const fs::path& f, const std::vector<std::string>& ls) {
    std::ofstream out(f, std::ios::binary | std::ios::trunc);
    for (const auto& l : ls) out << l << "\r\n";
  }

  std::vector<std::string> tabelasTrabalho() const {
    std::vector<std::string> r;
    for (const char* t : kTrabalho)
      if (codigos.dbLumo().tableExists(t)) r.push_back(t);
    return r;
  }

  // "year CNPJ/prefix links" of every stored establishment.
  std::vector<std::string> armazenados() const {
    std::vector<std::string> r;
    platform::table::Table t(codigos.dbLumo(), "Bd8emp");
    t.open();
    for (t.first(); !t.eof(); t.next())
      r.push_back(t.value("AnBase") + " " + t.value("CoCgcCeiEstabelecimento") + "/" +
                  t.value("NuPrefixoEstabelecimento") + " " + t.value("NuVinculosEstabelecimento"));
    return r;
  }

  // The report's preview saved as PDF and closed.
  void salvaPreview(Roteiro& r, const QString& pdf) {
    dialogos.answerFile(pdf);
    r.quando("preview", [] { return PreviewWindow::current() && PreviewWindow::current()->generationEnded(); }, [] {
      PreviewWindow::current()->findChild<QToolButton*>("Save")->click();
      PreviewWindow::current()->closeButton();
    });
  }

  gdlumo_test::PastaPrograma programa;
  TdmGDLumo codigos{programa.dados()};
  TdmRaveRelatorios relatorios{programa.dados()};
  platform::ScriptedDialogs dialogos;
  cadastro_teste::MensagensGravadas mensagens;
  testsupport::TempDir saida;
};

// "Ano Atual" of the main window: the file chosen, checked and loaded, the
// establishments listed, none chosen refused (1301), all chosen and
// imported; the import report; the commands that need a declaration are
// enabled afterwards and no work table is left.
TEST_F(ImportacaoJanelasTest, CurrentYearImportedEndToEnd) {
  const fs::path f = arquivo();
  TfmGDLUMO janela;
  janela.PreparaExibicao();
  EXPECT_FALSE(janela.acao(Comando::Abrir)->isEnabled());
  const QString pdf = QString::fromStdString((saida.path() / "importacao.pdf").string());
  Roteiro r;
  r.em<TfmImport00>("file", [&](TfmImport00* p) {
    EXPECT_EQ(p->windowTitle(),
              QString::fromUtf8("Assistente para Importação de Estabelecimentos (Declaração Ano-Base Atual - Ano 2009)"));
    EXPECT_EQ(p->lbAno()->text(), QString::fromUtf8("Declaração Ano-Base Atual - Ano 2009"));
    EXPECT_FALSE(p->btVoltar()->isEnabled());
    EXPECT_FALSE(p->btAvancar()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), p->edArquivo());
    p->edArquivo()->setText(QString::fromStdString(f.string()));
    EXPECT_TRUE(p->btAvancar()->isEnabled());
    p->btAvancar()->click();
  });
  r.em<TfmImport02>("selection", [&](TfmImport02* p) {
    EXPECT_EQ(p->windowTitle(), aberta<TfmImport02>()->windowTitle());
    EXPECT_EQ(p->lbStatus()->text(), QString::fromUtf8("Informações referentes ao ano 2009"));
    ASSERT_EQ(p->lbEstabelecimentos()->count(), 2);
    // In the file's order: the CNPJ/CEI formatted, the prefix, the name in 30
    // columns, the links.
    EXPECT_EQ(p->lbEstabelecimentos()->item(0)->text().left(24), QString::fromUtf8("11.222.333/0001-81  01  "));
    EXPECT_EQ(p->lbEstabelecimentos()->item(1)->text(),
              QString::fromUtf8("12.345.678/0001-95  00  PADARIA SAO JOAO LTDA           000001"));
    p->btConcluir()->click();
    EXPECT_EQ(mensagens.numeros, std::vector<std::string>{"1301"});
    EXPECT_TRUE(p->pnSelecao()->isVisible());
    p->rbSelecionarTodos()->click();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(p->lbEstabelecimentos()->item(i)->checkState(), Qt::Checked);
    p->btConcluir()->click();
  });
  r.em<TfmImport03>("result", [&](TfmImport03* p) {
    EXPECT_TRUE(p->lbTexto()->text().startsWith(QString::fromUtf8("Os estabelecimentos selecionados foram importados.")));
    EXPECT_EQ(QApplication::focusWidget(), p->btFechar());
    p->btRelatorio()->click();
  });
  salvaPreview(r, pdf);
  r.quando("closed", [] { return !PreviewWindow::current() && aberta<TfmImport03>(); }, [] {
    EXPECT_TRUE(aberta<TfmImport03>()->btRelatorio()->isEnabled());
    aberta<TfmImport03>()->btFechar()->click();
  });
  janela.acao(Comando::ImportarAnoAtual)->trigger();
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(aberta<TPaginaAssistente>(), nullptr);
  EXPECT_EQ(armazenados(), (std::vector<std::string>{"2009 11222333000181/01 000001", "2009 12345678000195/00 000001"}));
  EXPECT_TRUE(tabelasTrabalho().empty());
  EXPECT_TRUE(janela.acao(Comando::Abrir)->isEnabled());
  const QString texto = reporttest::pdfPages(pdf).join('\n');
  EXPECT_TRUE(texto.contains(QString::fromUtf8("RELATÓRIO DE IMPORTAÇÃO"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QString::fromUtf8("12.345.678/0001-95   00"))) << texto.toStdString();
}

// "Ano Anterior" with this year's file: the previous layout refuses it; the
// error page offers its report; nothing is stored.
TEST_F(ImportacaoJanelasTest, PreviousYearCommandRefusesThisYearsFile) {
  const fs::path f = arquivo();
  TfmGDLUMO janela;
  janela.PreparaExibicao();
  const QString pdf = QString::fromStdString((saida.path() / "estrutura.pdf").string());
  Roteiro r;
  r.em<TfmImport00>("file", [&](TfmImport00* p) {
    EXPECT_EQ(
        p->windowTitle(),
        QString::fromUtf8("Assistente para Importação de Estabelecimentos (Declaração Ano-Base Anterior - Ano 2008)"));
    EXPECT_EQ(p->AnoArquivo(), 2008);
    EXPECT_TRUE(p->AnoAnterior());
    p->edArquivo()->setText(QString::fromStdString(f.string()));
    p->btAvancar()->click();
  });
  r.em<TfmImport01>("faults", [](TfmImport01* p) {
    EXPECT_EQ(p->lbTexto()->text(), QString::fromUtf8("A importação não poderá ser realizada. O arquivo não atende as "
                                                      "especificações definidas para o ano-base."));
    p->btRelatorio()->click();
  });
  salvaPreview(r, pdf);
  r.quando("closed", [] { return !PreviewWindow::current() && aberta<TfmImport01>(); },
           [] { aberta<TfmImport01>()->btFechar()->click(); });
  janela.acao(Comando::ImportarAnoAnterior)->trigger();
  ASSERT_TRUE(r.concluido());
  EXPECT_TRUE(armazenados().empty());
  EXPECT_TRUE(tabelasTrabalho().empty());
  EXPECT_TRUE(reporttest::pdfPages(pdf).join('\n').contains(QString::fromUtf8("2008")));
}

// A missing file and a file of more than 50,000 records: their messages,
// and the file page stays; exactly 50,000 goes on to the structure check.
TEST_F(ImportacaoJanelasTest, FileChecksKeepTheFilePage) {
  const fs::path f = arquivo();
  const auto original = linhas(f);
  const QString grande = QString::fromUtf8("Declaração com tamanho maior do que é permitido importar. Utilize a "
                                           "função \"Particionar Arquivo\" do menu Utilitários.");
  Roteiro r;
  r.em<TfmImport00>("file", [&](TfmImport00* p) {
    p->edArquivo()->setText(QString::fromStdString((saida.path() / "nenhum.txt").string()));
    p->btAvancar()->click();
    EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(
                                    "O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo.")});
    EXPECT_EQ(QApplication::focusWidget(), p->edArquivo());
    for (const char* total : {"050001", "050000"}) {
      SCOPED_TRACE(total);
      auto ls = original;
      ls.back().replace(29, 6, total);
      escreve(f, ls);
      dialogos.clear();
      p->edArquivo()->setText(QString::fromStdString(f.string()));
      if (std::string(total) == "050001") {
        p->btAvancar()->click();
        EXPECT_EQ(dialogos.texts(), QStringList{grande});
        EXPECT_TRUE(p->pnArquivo()->isVisible());
        EXPECT_FALSE(p->pnProgresso()->isVisible());
        EXPECT_TRUE(p->btAvancar()->isEnabled());
      }
    }
    p->btAvancar()->click();
  });
  // The altered count no longer matches the file: the structure check says so.
  r.em<TfmImport01>("faults", [&](TfmImport01* p) {
    EXPECT_TRUE(dialogos.texts().isEmpty());
    p->btFechar()->click();
  });
  ExecutaImportacao(nullptr, false);
  ASSERT_TRUE(r.concluido());
  EXPECT_TRUE(tabelasTrabalho().empty());
}

// The selection page over a loaded file: an item whose prefix is not two
// characters cannot be ticked, "Selecionar Todos" stops at it, "Limpar
// Todos" clears every tick, and a click clears both options.
TEST_F(ImportacaoJanelasTest, SelectionRefusesAPrefixOfOneCharacter) {
  const fs::path f = arquivo();
  TAnaliseEstrutura carga;
  std::int32_t estabelecimentos = 0, vinculos = 0;
  ASSERT_EQ(carga.AnalisaArquivo(f, 2009, {}, programa.dados(), false, estabelecimentos, vinculos, false, true),
            EstruturaValida);
  {
    platform::table::Transaction t(codigos.dbLumo(), {"te8emp"});
    t.exec("update te8emp set NuPrefixoEstabelecimento = '1' where CoCgcCeiEstabelecimento = ?",
           {gdlumo_test::limpa::kInscricao});
    t.commit();
  }
  const QString recusaItem = QString::fromUtf8("Este estabelecimento não poderá ser importado. Verifique Prefixo.");
  const QString recusaTodos = QString::fromUtf8("Prefixo Inválido. Estabelecimento não poderá ser importado.");
  TfmImport02 pagina(2009, false, nullptr);
  Roteiro r;
  r.em<TfmImport02>("selection", [&](TfmImport02* p) {
    QListWidget* lista = p->lbEstabelecimentos();
    ASSERT_EQ(lista->count(), 2);
    p->rbSelecionarTodos()->click();
    EXPECT_EQ(dialogos.texts(), QStringList{recusaTodos});
    EXPECT_EQ(lista->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(lista->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(lista->currentItem(), lista->item(1));
    // A click on the refused item's text.
    dialogos.clear();
    const QRect area = lista->visualItemRect(lista->item(1));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, area.center() + QPoint(area.width() / 4, 0));
    EXPECT_EQ(dialogos.texts(), QStringList{recusaItem});
    EXPECT_EQ(lista->item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(p->rbSelecionarTodos()->isChecked());
    p->rbLimparTodos()->click();
    EXPECT_EQ(lista->item(0)->checkState(), Qt::Unchecked);
    p->btCancelar()->click();
  });
  pagina.Executa();
  ASSERT_TRUE(r.concluido());
  EXPECT_TRUE(armazenados().empty());
}

// "C&orrigir no GDLumo" of the analysis, then "C&onfirma": the selection
// page over the file the analysis loaded; the establishments imported, and
// nothing of the analysis or the import left once the wizard closed.
TEST_F(ImportacaoJanelasTest, AnalysisConfirmaImportsTheLoadedFile) {
  DefineImportacaoArquivoAnalisado(ImportaArquivoAnalisado);
  const fs::path f = arquivo({{"CoMotivoPrimAfas", "99"}});
  Roteiro r;
  r.em<TfmAnalis00>("choose", [f](TfmAnalis00* p) {
    p->arquivo()->setText(QString::fromStdString(f.string()));
    p->btAvancar()->click();
  });
  r.em<TfmAnalis01>("errors", [](TfmAnalis01* p) {
    EXPECT_TRUE(p->PInco()->isVisible());
    p->btCorrigir()->click();
  });
  r.em<TfmAnalisRegras>("rules", [](TfmAnalisRegras* p) { p->btConfirma()->click(); });
  r.em<TfmImport02>("selection", [](TfmImport02* p) {
    EXPECT_EQ(p->windowTitle(),
              QString::fromUtf8("Assistente para Importação de Estabelecimentos (Declaração Ano-Base Atual - Ano 2009)"));
    EXPECT_EQ(p->lbEstabelecimentos()->count(), 2);
    p->rbSelecionarTodos()->click();
    p->btConcluir()->click();
  });
  r.em<TfmImport03>("result", [](TfmImport03* p) { p->btFechar()->click(); });
  // Back on the analysis' result.
  r.em<TfmAnalis01>("errors again", [](TfmAnalis01* p) { p->btCancelar()->click(); });
  ExecutaAnalisador(nullptr);
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(aberta<TPaginaAssistente>(), nullptr);
  EXPECT_EQ(armazenados(), (std::vector<std::string>{"2009 11222333000181/01 000001", "2009 12345678000195/00 000001"}));
  EXPECT_TRUE(tabelasTrabalho().empty()) << tabelasTrabalho().front();
}

// Cancelar while the structure check runs, confirmed: back to the file
// page with the name emptied; nothing loaded stays.
TEST_F(ImportacaoJanelasTest, CancelDuringTheCheckReturnsToTheFilePage) {
  const fs::path f = arquivo();
  // Enough links for the check to be caught running.
  const auto ls = linhas(f);
  std::vector<std::string> grande{ls[0], ls[1]};
  constexpr int kVinculos = 20000;
  for (int i = 0; i < kVinculos; ++i) {
    std::string v = ls[2];
    std::string nome = "EMPREGADO " + std::to_string(i);
    nome.resize(52, ' ');
    v.replace(34, 52, nome);
    grande.push_back(std::move(v));
  }
  grande.insert(grande.end(), ls.begin() + 3, ls.end());
  for (size_t i = 0; i < grande.size(); ++i) {
    const std::string seq = std::to_string(i + 1);
    grande[i].replace(0, 6, std::string(6 - seq.size(), '0') + seq);
  }
  grande.back().replace(29, 6, "0" + std::to_string(kVinculos + 1));
  escreve(f, grande);
  dialogos.answer(platform::Result::Yes);
  Roteiro r;
  r.em<TfmImport00>("file", [&](TfmImport00* p) {
    p->edArquivo()->setText(QString::fromStdString(f.string()));
    p->btAvancar()->click();
  });
  r.quando(
      "running", [] { return aberta<TfmImport00>() && aberta<TfmImport00>()->pnProgresso()->isVisible(); },
      [] { aberta<TfmImport00>()->btCancelar()->click(); }, true);
  r.quando("back", [] { return aberta<TfmImport00>() && aberta<TfmImport00>()->pnArquivo()->isVisible(); }, [&] {
    TfmImport00* p = aberta<TfmImport00>();
    EXPECT_EQ(dialogos.texts(), QStringList{"Deseja interromper?"});
    EXPECT_TRUE(p->edArquivo()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), p->edArquivo());
    EXPECT_FALSE(p->btAvancar()->isEnabled());
    EXPECT_FALSE(codigos.dbLumo().tableExists("Te8vinc"));
    p->btCancelar()->click();
  });
  ExecutaImportacao(nullptr, false);
  ASSERT_TRUE(r.concluido());
  EXPECT_TRUE(armazenados().empty());
  EXPECT_TRUE(tabelasTrabalho().empty());
}

} // namespace
