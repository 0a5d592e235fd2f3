// The print wizard through its widgets on a real control database: the
// catalogue with its filters, the beneficiary choice, the receipts' finder
// and what Vesk.ini keeps; then, through the main window with an open
// declaration, the print types that answer without a window.

#include "platform/files/IniFile.h"
#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"
#include "vesk2010/wizards/impressao/AssistRelatorios.h"
#include "vesk2010/wizards/impressao/CatalogoRelatorios.h"
#include "vesk2010/wizards/impressao/OpcoesRelatorio.h"
#include "wizards/EntregasTeste.h"
#include "wizards/manutencao/ManutencaoTeste.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace vesk;
using testsupport::Clica;
using testsupport::Digita;
using testsupport::Foca;
using testsupport::QuandoAbrir;
namespace fs = std::filesystem;

// The keys of Vesk.ini as "Section.Key=value", in file order.
std::vector<std::string> Chaves() {
  platform::IniFile ini(TOpcoesRelatorio::Arquivo());
  std::vector<std::string> r;
  for (const std::string& s : ini.sections())
    for (const auto& [k, v] : ini.entries(s)) r.push_back(s + "." + k + "=" + v);
  // The sort puts the entries in alphabetical order whatever their order in the file, so the lists
  // compared with this result must be written sorted too: "Beneficiarios." before "Comprovante."
  // before "Relatorio.".
  std::sort(r.begin(), r.end());
  return r;
}

// Reads the shown texts from the top row down. The column must have an item in each row, since
// item() gives null for an empty cell and text() is called on it unchecked.
QStringList Coluna(QTableWidget* g, int coluna) {
  QStringList r;
  for (int i = 0; i < g->rowCount(); ++i) r << g->item(i, coluna)->text();
  return r;
}

class Relatorios : public testsupport::ComUnidades {
protected:
  void SetUp() override {
    ComUnidades::SetUp();
    // bancos is a member, so its databases exist before SetUp runs; the program folder is the one
    // above them.
    platform::setProgramFolder(bancos.Dados().parent_path());
    // A global that the wizard reads instead of taking the type as an argument. It is cleared here
    // and in TearDown so that one test's type does not reach the next.
    TipoImpressao = 0;
    // The data is chosen for the filters: the person 12345678909 and the company 12345678000195
    // share their first eight digits, and two names hold characters special to SQL, the apostrophe
    // and the "%".
    for (const auto& [ni, ano, nome] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"12345678909", "2009", "ANA O'BRIEN"},
             {"12345678000195", "2008", "EMPRESA TESTE LTDA"},
             {"11222333000181", "2009", "OUTRA 100% EMPRESA SA"},
             {"11144477735", "2009", "VELHO DECLARANTE"}})
      manutencaoteste::CriaDeclaracao(bancos.Dados(), ni, ano, nome);
    // The program no longer creates declarations of 2003; older catalogues
    // still hold them.
    Controle("UPDATE VESKS SET AN_RETENCA = '2003' WHERE NM_NM_EMPR = 'VELHO DECLARANTE'");
    // Created after Controle, which closes the collections' shared connections.
    colecao = std::make_unique<TColecaoVesk>();
    janela.Mostra();
  }
  void TearDown() override {
    TipoImpressao = 0;
    // The collection goes while the base fixture and the databases in bancos are still there.
    colecao.reset();
    ComUnidades::TearDown();
  }

  // Changes the control database behind the program's back, on a connection of its own. The shared
  // connections are closed first, so a collection already in use would lose its own.
  void Controle(const std::string& sql) {
    TColecao::FechaConexoes();
    platform::fb::Database db(bancos.Dados() / "Vesk.FDB");
    db.setParams({"user_name=sysdba", "password=tulipbark"});
    db.connect();
    {
      // The inner block ends the query and the transaction before the database they point to is
      // disconnected.
      platform::fb::Transaction t(&db);
      platform::fb::Query q(&t);
      q.setSql(sql);
      q.execute();
      t.commit();
    }
    db.disconnect(platform::fb::Database::EndAction::Commit);
  }

  // Blocks until the wizard closes, so what drives the wizard must be set up with QuandoAbrir
  // before this call. The answer is the report's code, or 0 after Cancelar; the choices come back
  // in the fixture's members. The null last argument means no main window.
  int Executa(int tipo, const std::string& titulo = {}) {
    TipoImpressao = tipo;
    return ExecutaAssistRelatorios(arquivos, vesk, *colecao, testsupport::cp(titulo), ni, nullptr);
  }

  // Declared first and so destroyed last, after the collection and the declaration that work on
  // it.
  testsupport::BancosVesk bancos;
  testsupport::JanelaTeste janela;
  std::unique_ptr<TColecaoVesk> colecao;
  TVesk vesk;
  std::vector<std::string> arquivos;
  std::string ni;
};

TEST_F(Relatorios, TheCatalogueListsFrom2004AndFiltersByNumberAndName) {
  // The checks in the callback run only if the wizard opens; this flag keeps them from being
  // skipped unnoticed.
  bool aberto = false;
  QuandoAbrir<TFoAssistRelatorios>([&](TFoAssistRelatorios* a) {
    aberto = true;
    EXPECT_EQ(a->windowTitle(), QString::fromUtf8("Imprimir - Lista de beneficiários"));
    EXPECT_EQ(a->objectName(), "FoAssistRelatorios");
    TCatalogoRelatorios* c = a->Catalogo();
    QTableWidget* g = c->DBGrDeclaracao();
    EXPECT_EQ(Coluna(g, 2), (QStringList{"2009", "2009", "2008"}));  // 2003 never listed
    EXPECT_TRUE(a->BtnAvancar()->isEnabled());
    EXPECT_FALSE(a->BtnOK()->isEnabled());
    EXPECT_FALSE(a->BtnRetornar()->isEnabled());

    Foca(c->edtCPFCNPJ());
    Digita(c->edtCPFCNPJ(), "12a345");  // the letter is refused
    EXPECT_EQ(c->edtCPFCNPJ()->text(), "12345");
    // Both 12345678909 and 12345678000195 begin with 12345; 11222333000181 does not.
    EXPECT_EQ(Coluna(g, 1), (QStringList{"ANA O'BRIEN", "EMPRESA TESTE LTDA"}));
    c->edtCPFCNPJ()->clear();

    // An apostrophe and a "%" are characters of the name, not of the query.
    Foca(c->edtNome());
    // Typed in lower case against a name stored in capitals: the case typed must not matter.
    Digita(c->edtNome(), "ana o'b");
    EXPECT_EQ(Coluna(g, 1), QStringList{"ANA O'BRIEN"});
    c->edtNome()->clear();
    Digita(c->edtNome(), "OUTRA 100%");
    EXPECT_EQ(Coluna(g, 1), QStringList{"OUTRA 100% EMPRESA SA"});
    EXPECT_TRUE(janela.Mensagens().isEmpty());
    c->edtNome()->clear();
    Digita(c->edtNome(), "OUTRA 1");
    EXPECT_TRUE(janela.Mensagens().isEmpty());
    // The box now holds "OUTRA 1%". Taken as a wildcard it would still find "OUTRA 100% EMPRESA
    // SA"; taken as a plain character it finds nothing, which is what the message proves.
    Digita(c->edtNome(), "%");  // a "%" of its own: no such name
    EXPECT_EQ(janela.Mensagens(),
              QStringList{QString::fromUtf8("Não consta declaração para este Nome/Nome Empresarial.")});
    EXPECT_EQ(Coluna(g, 1), QStringList{"OUTRA 100% EMPRESA SA"});  // the previous list stays
    c->edtNome()->clear();

    // The year box takes digits only; the whole number with its check
    // digits leaves the list as it was.
    Foca(c->edtAnoCalendario());
    Digita(c->edtAnoCalendario(), "2o08");
    EXPECT_EQ(c->edtAnoCalendario()->text(), "208");
    c->edtAnoCalendario()->clear();
    EXPECT_EQ(g->rowCount(), 3);
    Foca(c->edtCPFCNPJ());
    // Thirteen of the fourteen digits of 11222333000181 already narrow the list to one row; the
    // last digit is typed apart to see that completing the number changes nothing.
    Digita(c->edtCPFCNPJ(), "1122233300018");
    EXPECT_EQ(Coluna(g, 1), QStringList{"OUTRA 100% EMPRESA SA"});
    Digita(c->edtCPFCNPJ(), "1");
    EXPECT_EQ(Coluna(g, 1), QStringList{"OUTRA 100% EMPRESA SA"});
    // For this type the catalogue is the last page: Avançar itself ends the wizard, with the row
    // shown as the choice.
    Clica(a->BtnAvancar());
  });
  EXPECT_EQ(Executa(5, "Lista de beneficiários"), CodigoRelatorio::ListaBeneficiarios);
  EXPECT_TRUE(aberto);
  EXPECT_EQ(vesk.ObtemContribuinte().ObtemNi(), "11222333000181");
  EXPECT_EQ(vesk.ObtemAnoCalendario(), "2009");
  // No option was stored beforehand, so the order and the preview are the wizard's defaults; the
  // type comes from the print type asked for.
  EXPECT_EQ(Chaves(), (std::vector<std::string>{"Beneficiarios.Ordenacao=Alfabetica",
                                                "Relatorio.Impressao=Visualizar", "Relatorio.Tipo=ListaBeneficiario"}));
}

// Typing on the list moves it once the typing pauses: to the first person
// whose number begins with the text, else the first company, else the
// first row whose shown CPF/CNPJ begins with it; text that matches nothing
// leaves the row.
TEST_F(Relatorios, TypingOnTheCatalogueMovesToTheDeclarantAfterAPause) {
  // antes and depois are rows of the list as checked below: 0 the person, 1 the company
  // 11222333000181, 2 the company 12345678000195.
  struct Caso {
    const char* texto;
    int antes, depois;
  };
  // Where a move is expected the starting row differs from the target, so staying put cannot pass.
  // "12345678" fits rows 0 and 2 and must leave 2 for 0; "12.345.678/0" fits only the number as
  // shown, with its punctuation, in row 2.
  const std::vector<Caso> casos{{"12345678", 2, 0},  // the person before the company of the same digits
                                {"1122", 0, 1},
                                {"12.345.678/0", 0, 2},
                                {"999", 1, 1}};
  QuandoAbrir<TFoAssistRelatorios>([&](TFoAssistRelatorios* a) {
    TCatalogoRelatorios* c = a->Catalogo();
    QTableWidget* g = c->DBGrDeclaracao();
    ASSERT_EQ(Coluna(g, 1), (QStringList{"ANA O'BRIEN", "OUTRA 100% EMPRESA SA", "EMPRESA TESTE LTDA"}));
    Foca(g);
    for (const Caso& caso : casos) {
      SCOPED_TRACE(caso.texto);
      c->Posiciona(caso.antes);
      Digita(g, QString::fromLatin1(caso.texto));
      EXPECT_EQ(g->currentRow(), caso.antes);  // nothing moves while typing
      // The move comes when the timer runs out. Waiting for it also ends the typed text, so the
      // next case starts a new one instead of adding to this one.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !c->Timer1()->isActive(); }, 5000));
      EXPECT_EQ(g->currentRow(), caso.depois);
    }
    EXPECT_EQ(g->rowCount(), 3);  // the type-ahead never filters
    // Keys typed with the focus on a button reach it too.
    c->Posiciona(0);
    Foca(a->BtnAvancar());
    Digita(a->BtnAvancar(), QStringLiteral("1122"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->currentRow() == 1; }, 5000));
    // The digits went to the list without pressing the focused button, which would have ended the
    // wizard.
    EXPECT_TRUE(a->isVisible());
    Clica(a->CancelBtn());
  });
  EXPECT_EQ(Executa(5), 0);
}

// The help context of each print type on the window, its four buttons and
// the controls of the page it opens on; the income proof of one
// beneficiary has none of its own.
TEST_F(Relatorios, EachPrintTypeGivesItsHelpContext) {
  // The base is the CPF without its two check digits: 123456789 stands for 12345678909, whose 2009
  // declaration SetUp created. Type 4 chooses among the beneficiaries of an open declaration.
  vesk.ObtemContribuinte().AtribuiBase("123456789");
  vesk.AtribuiAnoCalendario("2009");
  ASSERT_TRUE(colecao->AbreDeclaracao(vesk));
  const std::vector<std::pair<int, int>> casos{{1, 12600}, {2, 105},   {5, 12650}, {6, 12655},
                                               {7, 12660}, {8, 12665}, {4, 0}};
  for (const auto& [tipo, contexto] : casos) {
    SCOPED_TRACE(tipo);
    bool aberto = false;
    // A structured binding cannot be captured by a plain [&] in C++17, so contexto is copied by
    // name.
    QuandoAbrir<TFoAssistRelatorios>([&, contexto = contexto](TFoAssistRelatorios* a) {
      aberto = true;
      EXPECT_EQ(a->property("ContextoAjuda").toInt(), contexto);
      for (QWidget* b : {a->BtnRetornar(), a->BtnAvancar(), a->BtnOK(), a->CancelBtn()})
        EXPECT_EQ(b->property("ContextoAjuda").toInt(), contexto) << b->objectName().toStdString();
      // For type 4, whose context is 0, only the window and the buttons are checked, not the page.
      if (contexto) {
        EXPECT_EQ(ObtemContextoAjuda(a->Painel(a->PaginaAtual)), contexto);
      }
      Clica(a->CancelBtn());
    });
    EXPECT_EQ(Executa(tipo), 0);
    EXPECT_TRUE(aberto);
  }
}

TEST_F(Relatorios, CancelStillRemembersTheChoicesAndDirectPrintingGivesTheSecondCode) {
  TOpcoesRelatorio::Grava("Relatorio", "Impressao", "Imprimir");
  TOpcoesRelatorio::Grava("Relatorio", "Tipo", "TotaisCodigo");
  QuandoAbrir<TFoAssistRelatorios>([&](TFoAssistRelatorios* a) { Clica(a->CancelBtn()); });
  EXPECT_EQ(Executa(6, "Totais por código - analítico"), 0);
  // The stored "Imprimir" survives, and type 6 adds its detail although the wizard was cancelled.
  EXPECT_EQ(Chaves(), (std::vector<std::string>{"Beneficiarios.Ordenacao=Alfabetica", "Relatorio.Detalhamento=Analitico",
                                                "Relatorio.Impressao=Imprimir", "Relatorio.Tipo=TotaisCodigo"}));
  // Run without a title, the window falls back to the bare "Imprimir".
  QuandoAbrir<TFoAssistRelatorios>([&](TFoAssistRelatorios* a) {
    EXPECT_EQ(a->windowTitle(), "Imprimir");
    // Row 2 is the company's declaration of 2008, the year checked after the run.
    a->Catalogo()->DBGrDeclaracao()->selectRow(2);
    Clica(a->BtnAvancar());
  });
  // The plain code means preview and the next one direct printing; "Imprimir" is still in Vesk.ini
  // from the start of the test.
  EXPECT_EQ(Executa(7), CodigoRelatorio::TotaisCodigoSintetico + 1);
  EXPECT_EQ(vesk.ObtemAnoCalendario(), "2008");
}

TEST_F(Relatorios, AnUnreadableCatalogueAnswersZeroAndLeavesVeskIniAlone) {
  // A control database without the catalogue table.
  TColecao::FechaConexoes();
  // SetUp already left a Vesk.FDB there, so the copy has to overwrite it.
  fs::copy_file(bancos.Dados() / "VESK2010PD.FDB", bancos.Dados() / "Vesk.FDB", fs::copy_options::overwrite_existing);
  for (int tipo : {5, 3}) {
    SCOPED_TRACE(tipo);
    // Each as at a new start of the program: once failed, the catalogue is
    // marked unusable and its commands go until then.
    TColecao::FechaConexoes();
    TColecao::DefineBancoControleInutilizavel(false);
    // Emptied on each pass, so that the message found below belongs to this type and not to the
    // previous one.
    janela.dialogos.clear();
    EXPECT_EQ(Executa(tipo), 0);
    EXPECT_FALSE(janela.Mensagens().isEmpty());
    EXPECT_TRUE(TColecao::BancoControleInutilizavel());
    // Unlike Cancelar, which still writes the choices, this failure must not even create the file.
    EXPECT_FALSE(fs::exists(TOpcoesRelatorio::Arquivo()));
  }
}

TEST_F(Relatorios, TheReceiptsListOnlyTransmittedFilesAndHandTheChosenOnes) {
  const std::string semRecibo = CriaEntrega("12345678000195", "1");
  const std::string comRecibo = CriaEntrega("11222333000181", "2");
  CriaEntrega("11144477735", "3");
  // The receipt has the delivery file's folder and name; only the three letters of the extension
  // change to REC.
  Grava(platform::toLocalPath(comRecibo.substr(0, comRecibo.size() - 3) + "REC"), "RECIBO");
  QuandoAbrir<TFoAssistRelatorios>([&](TFoAssistRelatorios* a) {
    EXPECT_EQ(a->PaginaAtual, TFoAssistRelatorios::EstInstrucoesRecibo);
    EXPECT_FALSE(a->BtnRetornar()->isEnabled());
    Clica(a->BtnAvancar());
    QTableWidget* g = a->FrPesquisaDeclaracoes1()->DbgGeradas();
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_FALSE(a->BtnAvancar()->isEnabled());
    EXPECT_TRUE(a->BtnRetornar()->isEnabled());
    // Mouse events of a table go to its viewport, and visualRect gives coordinates within it.
    Clica(g->viewport(), g->visualRect(g->model()->index(0, TFrPesquisaDeclaracoes::ColArquivo)).center());
    EXPECT_TRUE(a->BtnAvancar()->isEnabled());
    EXPECT_FALSE(a->BtnOK()->isEnabled());
    Clica(a->BtnAvancar());
  });
  EXPECT_EQ(Executa(2, "Recibo de entrega"), CodigoRelatorio::Recibos);
  EXPECT_EQ(arquivos, std::vector<std::string>{comRecibo});
  // The receipts store their base and no Relatorio.Tipo.
  EXPECT_EQ(Chaves(), (std::vector<std::string>{"Beneficiarios.Ordenacao=Alfabetica", "Relatorio.Base=Recibo",
                                                "Relatorio.Impressao=Visualizar"}));
}

TEST_F(Relatorios, WithoutABeneficiaryChosenMessage157KeepsThePage) {
  vesk.ObtemContribuinte().AtribuiBase("123456789");
  vesk.AtribuiAnoCalendario("2009");
  ASSERT_TRUE(colecao->AbreDeclaracao(vesk));
  QuandoAbrir<TFoAssistRelatorios>([&](TFoAssistRelatorios* a) {
    EXPECT_EQ(a->PaginaAtual, TFoAssistRelatorios::EstBeneficiario);
    Clica(a->BtnAvancar());
    EXPECT_EQ(janela.Mensagens(), QStringList{QString::fromUtf8("Nenhum beneficiário foi selecionado")});
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->PaginaAtual, TFoAssistRelatorios::EstBeneficiario);
    Clica(a->CancelBtn());
  });
  EXPECT_EQ(Executa(4), 0);
  EXPECT_EQ(ni, "");
  // The income proof stores "Um" under Comprovante and no Relatorio.Tipo, here too after a cancel.
  EXPECT_EQ(Chaves(), (std::vector<std::string>{"Beneficiarios.Ordenacao=Alfabetica", "Comprovante.Beneficiarios=Um",
                                                "Relatorio.Impressao=Visualizar"}));
}

// Through the main window with a declaration open: the print types that
// need no question answer at once, without a window.
class RelatoriosPrincipal : public Relatorios {
protected:
  void SetUp() override {
    Relatorios::SetUp();
    // The instance guard and the registry are pointed at the test's own folder before the main
    // window is created.
    platform::InstanceGuard::setFolder(dir / "guardas");
    platform::setRegistryFile(dir / "guardas" / "registry.ini");
    TArquivoIni::GravaValor("Geral", "JahMostrou", "1");
    // Globals of the process, put back to their initial state because an earlier test may have
    // changed them.
    Formatos = TFormatos{};
    Ocupado = 0;
    DefineDmGeral(&dm);
    principal = std::make_unique<TVesk2010>();
    principal->FormCreate();
    testsupport::MostraAtiva(principal.get());
  }
  void TearDown() override {
    // The window goes first, while dm is still registered; then the pointer is cleared, before dm
    // itself is destroyed with the fixture.
    principal.reset();
    DefineDmGeral(nullptr);
    platform::setRegistryFile({});
    platform::InstanceGuard::setFolder({});
    Relatorios::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the test that called it, which goes on and must
  // check for itself that a declaration is open.
  void AbreDeclaracao() {
    TVesk& v = principal->ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiBase("123456789");
    v.AtribuiAnoCalendario("2009");
    ASSERT_TRUE(principal->ObtemColecaoVesk().AbreDeclaracao(v));
    ASSERT_TRUE(principal->AbrirDeclaracao()) << janela.Mensagens().join('\n').toStdString();
  }

  TDmGeral dm;
  std::unique_ptr<TVesk2010> principal;
};

TEST_F(RelatoriosPrincipal, WithADeclarationOpenTheCodeComesWithoutAWindow) {
  struct Caso {
    // visualizar is the code for preview; direct printing gives one more, so type 8 answers 20 or
    // 21.
    int tipo, visualizar;
    const char* chave;
  };
  const std::vector<Caso> casos{{5, 5, "Relatorio.Tipo=ListaBeneficiario"},
                                {8, 20, "Relatorio.Tipo=TotalMensalCodigo"},
                                {3, 14, "Comprovante.Beneficiarios=Todos"},
                                {9, 7, "Relatorio.Tipo=Gerencial"}};
  // Hides the fixture's janela: here it only tells whether the wizard showed up.
  bool janela = false;
  for (const char* impressao : {"", "Imprimir"}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::to_string(c.tipo) + impressao);
      // Each case starts without stored options, so the empty impressao really exercises the
      // default, "Visualizar".
      fs::remove(TOpcoesRelatorio::Arquivo());
      if (*impressao) TOpcoesRelatorio::Grava("Relatorio", "Impressao", impressao);
      AbreDeclaracao();
      // Not expected to run. Should the wizard open after all, it is noted and cancelled, so the
      // test fails instead of hanging.
      QuandoAbrir<TFoAssistRelatorios>([&](TFoAssistRelatorios* a) {
        janela = true;
        Clica(a->CancelBtn());
      });
      TipoImpressao = c.tipo;
      EXPECT_EQ(ExecutaAssistRelatorios(arquivos, vesk, principal->ObtemColecaoVesk(), {}, ni, principal.get()),
                c.visualizar + (*impressao ? 1 : 0));
      // The managerial report included: it reads every declaration on
      // connections of its own.
      EXPECT_TRUE(principal->DeclaracaoAberta());
      std::vector<std::string> esperadas{"Beneficiarios.Ordenacao=Alfabetica",
                                         std::string("Relatorio.Impressao=") + (*impressao ? "Imprimir" : "Visualizar"),
                                         c.chave};
      // Sorted as Chaves sorts: the key of type 3, under Comprovante, falls between the other two.
      std::sort(esperadas.begin(), esperadas.end());
      EXPECT_EQ(Chaves(), esperadas);
      if (principal->DeclaracaoAberta()) principal->FecharDeclaracao();
    }
  }
  // Lets pending events run first, so that a wizard opening late would still be noticed.
  testsupport::Processa();
  EXPECT_FALSE(janela);
}

} // namespace
