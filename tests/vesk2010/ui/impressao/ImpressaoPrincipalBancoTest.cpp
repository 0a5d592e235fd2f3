// The print commands through the real main window on a real catalogue, with
// print jobs going to PDF files and the wizards' output choice scripted in
// Vesk.ini: the layout by year and special situation on screen and on
// paper, from the database and from recorded delivery files, the text that
// has nothing to print, the managerial report, the printer checks, and the
// work files the commands leave behind (none).

#include "DeclaracaoRelatorios.h"
#include "support/PdfRedirection.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/ui/support/PrincipalTeste.h"
#include "wizards/EntregasTeste.h"

#include "platform/text/Cp1252.h"
#include "platform/report/PreviewWindow.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/fichas/FInformacoesVesk.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"
#include "vesk2010/ui/impressao/ReciboGravacao.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"
#include "vesk2010/wizards/geracao/AssistGeracao.h"
#include "vesk2010/wizards/impressao/AssistRelatorios.h"
#include "vesk2010/wizards/impressao/AssistRelatoriosAnalisa.h"
#include "vesk2010/wizards/impressao/OpcoesRelatorio.h"

#include <QComboBox>
#include <map>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <cstring>
#include <functional>
#include <set>

using namespace testsupport;
using vesk::Comando;
namespace fs = std::filesystem;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

const QString kPrevidencia = u("Previdência oficial");

class ImpressaoPrincipal : public PrincipalTeste {
protected:
  void TearDown() override {
    vesk::TipoImpressao = 0;
    PrincipalTeste::TearDown();
    f.reset();
  }

  // The report tests' declaration of that year: MARIA PEREIRA's 0561 with
  // official pension, catalogued; the special situation on when asked.
  relatoteste::DeclaracaoRelatorios& Prepara(const char* ano, bool especial = false) {
    principal.reset();
    f.reset();
    f = std::make_unique<relatoteste::DeclaracaoRelatorios>(ano);
    f->Grava("0561", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 1, 100000}, {"O", 1, 11000}, {"T", 1, 10000}});
    if (especial) {
      vesk::TVesk& v = f->d.vesk;
      v.CarregaSituacaoEspecial(1);
      v.DefineDataEvento(std::string("15/03/") + ano);
      f->catalogo.Grava(v);
    }
    return *f;
  }

  vesk::TVesk2010& Cria() {
    principal = std::make_unique<vesk::TVesk2010>();
    principal->FormCreate();
    MostraAtiva(principal.get());
    return *principal;
  }

  // The main window with the prepared declaration open in it.
  vesk::TVesk2010& Abre() { return AbreEm(Cria()); }
  vesk::TVesk2010& AbreEm(vesk::TVesk2010& w) {
    vesk::TVesk& v = w.ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiBase(std::string(relatoteste::kDeclarante).substr(0, 12));
    v.AtribuiAnoCalendario(f->d.vesk.ObtemAnoCalendario());
    EXPECT_TRUE(w.ObtemColecaoVesk().AbreDeclaracao(v));
    EXPECT_TRUE(w.AbrirDeclaracao());
    return w;
  }

  static void Saida(const char* impressao) { vesk::TOpcoesRelatorio::Grava("Relatorio", "Impressao", impressao); }

  platform::ScriptedDialogs& Dialogos() { return f ? f->d.bancos.dialogos : bancos.dialogos; }

  // Runs a command; every preview it shows is read (pages as lines) and
  // closed once generated.
  std::vector<QString> Executa(Comando comando) {
    std::vector<QString> previas;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      auto* janela = platform::report::PreviewWindow::current();
      if (!janela || !janela->isVisible() || !janela->generationEnded()) return;
      const auto& paginas = *janela->view().pageStore();
      QStringList texto;
      for (int n = 1; n <= paginas.count(); ++n) texto << relatoteste::Linhas(paginas.page(n));
      previas.push_back(texto.join('\n'));
      janela->closeButton();
    });
    vigia.start(20);
    EXPECT_TRUE(principal->ExecutaComando(comando));
    EXPECT_EQ(vesk::TipoImpressao, 0);
    return previas;
  }

  // The printed job's pages, the file then removed; empty when none.
  QStringList Impresso(const QString& job) {
    const QString pdf = f->Pdf(job);
    if (!QFile::exists(pdf)) return {};
    const QStringList paginas = relatoteste::PaginasPdf(pdf);
    QFile::remove(pdf);
    return paginas;
  }

  // The work files of the data folder, whatever their case.
  std::vector<std::string> Trabalho() {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(f->Dados()))
      for (const char* nome : {"Recibo.ini", "Declar.txt"})
        if (platform::cp1252EqualsNoCase(e.path().filename().string(), nome)) r.push_back(e.path().filename());
    return r;
  }
  // The same files with what they hold.
  std::map<std::string, std::string> ConteudoTrabalho() {
    std::map<std::string, std::string> r;
    for (const std::string& nome : Trabalho()) r[nome] = readFile(f->Dados() / nome);
    return r;
  }
  void PlantaTrabalho() {
    for (const char* nome : {"RECIBO.INI", "declar.TXT"}) writeFile(f->Dados() / nome, "x");
  }

  // The delivery file of the prepared declaration, written by the program's
  // generation and laid in the delivery folder of its year on C:.
  fs::path Entrega() {
    f->Texto();
    const fs::path pasta = PastaLeiaute(f->Programa(), relatoteste::kDeclarante, f->d.vesk.ObtemAnoCalendario());
    fs::create_directories(pasta);
    const fs::path destino = pasta / f->Entrega.filename();
    fs::rename(f->Entrega, destino);
    return destino;
  }

  // A delivery file of that declarant, in its delivery folder of 2009, with
  // these receipt settings and a text that holds only two lines; answers
  // its local path.
  fs::path EntregaCurta(const std::string& ni = relatoteste::kJose,
                        const std::string& recibo = "[Declarante]\r\nNR_DECLAR=1\r\n[Declaracao]\r\nCRC=0123456789\r\n") {
    writeFile(f->Dados() / "Recibo.ini", recibo);
    // Unpacked, the delivery file's header comes before it: two lines.
    std::string texto = "000000021";
    texto.resize(730, ' ');
    texto += "\r\n";
    writeFile(f->Dados() / "Declar.txt", texto);
    for (std::string a : {"C:\\DADOS\\Recibo.ini", "C:\\DADOS\\Declar.txt"}) EXPECT_EQ(AdicionaArquivo(a.data()), 1);
    Cabecalho cab;
    cab.ni = ni;
    cab.tipoPessoa = ni.size() == 11 ? '1' : '2';
    cab.crc = std::string(10, ' ');
    const std::string destino = "C:\\Declaracoes Gravadas OZT\\Vesk2010\\" + cab.ni + "\\2009\\" + NomeEntrega(cab.ni);
    fs::create_directories(PastaLeiaute(f->Programa(), cab.ni, "2009"));
    char caminho[377] = {};
    std::memcpy(caminho, destino.data(), destino.size());
    EXPECT_EQ(ComprimirVesk(caminho, nullptr, cab.Monta().data()), 1);
    return PastaLeiaute(f->Programa(), cab.ni, "2009") / NomeEntrega(cab.ni);
  }

  // Picks every file the analyser's print wizard lists, in its order.
  static void EscolheTodas(int linhas) {
    QuandoAbrir<vesk::TFoAssistRelatoriosAnalisa>([linhas](vesk::TFoAssistRelatoriosAnalisa* a) {
      QTableWidget* g = a->FrPesquisaDeclaracoes1()->DbgGeradas();
      ASSERT_EQ(g->rowCount(), linhas);
      for (int i = 0; i < linhas; ++i)
        Clica(g->viewport(),
              g->visualRect(g->model()->index(i, vesk::TFrPesquisaDeclaracoes::ColArquivo)).center());
      Clica(a->BtnAvancar());
    });
  }

  std::unique_ptr<relatoteste::DeclaracaoRelatorios> f;
};

// The print pop-up (Ctrl+M) and the menu bar's "Imprimir": every entry, and
// every entry of their submenus, has an Alt letter of its own in its menu,
// and is enabled as its command is.
TEST_F(ImpressaoPrincipal, EveryPrintEntryHasItsOwnAltLetter) {
  Prepara("2009");
  vesk::TVesk2010& w = Abre();
  auto* popup = w.findChild<QMenu*>(QStringLiteral("pmImpressao"));
  ASSERT_TRUE(popup);
  QMenu* barra = nullptr;
  for (QMenu* m : w.findChildren<QMenu*>())
    if (m->title() == u("&Imprimir")) barra = m;
  ASSERT_TRUE(barra);
  std::function<void(QMenu*)> confere = [&](QMenu* menu) {
    std::set<QString> letras;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      const QString letra = QKeySequence::mnemonic(a->text()).toString();
      EXPECT_FALSE(letra.isEmpty()) << a->text().toStdString();
      EXPECT_TRUE(letras.insert(letra).second) << a->text().toStdString();
      if (a->menu()) confere(a->menu());
    }
  };
  confere(popup);
  confere(barra);
  for (QAction* a : popup->actions()) {
    if (a->text() == u("&Lista de beneficiários")) {
      EXPECT_EQ(a->isEnabled(), w.findChild<QAction*>(QStringLiteral("actImpListaBenef"))->isEnabled());
    }
  }
}

TEST_F(ImpressaoPrincipal, A2008ListShowsTheSplitLayoutAndPrintsThePlainOne) {
  Prepara("2008");
  vesk::TVesk2010& w = Abre();
  vesk::TipoImpressao = 7;  // left over from an earlier print elsewhere
  Saida("Visualizar");
  const auto previas = Executa(Comando::actImpListaBenef);
  ASSERT_EQ(previas.size(), 1u) << Dialogos().texts().join("|").toStdString();
  EXPECT_TRUE(previas[0].contains(kPrevidencia)) << previas[0].toStdString();
  EXPECT_TRUE(previas[0].contains("MARIA PEREIRA 529.982.247-25 0561 ** 1.000,00 100,00"));
  EXPECT_TRUE(Impresso(u("Lista de beneficiários")).isEmpty());

  Saida("Imprimir");
  EXPECT_TRUE(Executa(Comando::actImpListaBenef).empty());
  const QString papel = Impresso(u("Lista de beneficiários")).join('\n');
  EXPECT_TRUE(papel.contains(u("Deduções"))) << papel.toStdString();
  EXPECT_FALSE(papel.contains(kPrevidencia));
  EXPECT_TRUE(relatoteste::TemLinha(papel, "MARIA PEREIRA 529.982.247-25 0561 ** 1.000,00 110,00 100,00"));
  EXPECT_TRUE(Dialogos().texts().isEmpty()) << Dialogos().texts().join("|").toStdString();
  EXPECT_TRUE(w.DeclaracaoAberta());
}

TEST_F(ImpressaoPrincipal, In2007TheSpecialSituationKeepsThePlainLayoutOnScreen) {
  const struct {
    bool especial;
    const char* saida;
    bool dividido;
  } casos[] = {{true, "Visualizar", false}, {true, "Imprimir", false}, {false, "Visualizar", true},
               {false, "Imprimir", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.especial ? "special " : "ordinary ") + c.saida);
    Prepara("2007", c.especial);
    Abre();
    Saida(c.saida);
    const auto previas = Executa(Comando::actImpListaBenef);
    const bool visualiza = std::strcmp(c.saida, "Visualizar") == 0;
    ASSERT_EQ(previas.size(), visualiza ? 1u : 0u);
    const QString texto = visualiza ? previas[0] : Impresso(u("Lista de beneficiários")).join('\n');
    ASSERT_TRUE(texto.contains("MARIA PEREIRA")) << texto.toStdString();
    EXPECT_EQ(texto.contains(kPrevidencia), c.dividido);
  }
}

TEST_F(ImpressaoPrincipal, TheAnalyserReadsTheLayoutFromColumn33OfTheDeclarantsRecord) {
  for (bool especial : {true, false}) {
    SCOPED_TRACE(especial ? "special" : "ordinary");
    Prepara("2007", especial);
    const fs::path entrega = Entrega();
    Cria();
    // Files of those names in the data folder are no work of the
    // printing's, which unpacks elsewhere: they stay as they are.
    PlantaTrabalho();
    const auto plantados = ConteudoTrabalho();
    Saida("Visualizar");
    EscolheTodas(1);
    const auto previas = Executa(Comando::actImpAnListaCodBen);
    ASSERT_EQ(previas.size(), 1u);
    EXPECT_TRUE(previas[0].contains("MARIA PEREIRA")) << previas[0].toStdString();
    EXPECT_EQ(previas[0].contains(kPrevidencia), !especial);
    EXPECT_EQ(ConteudoTrabalho(), plantados);
    EXPECT_TRUE(Dialogos().texts().isEmpty()) << Dialogos().texts().join("|").toStdString();
  }
}

TEST_F(ImpressaoPrincipal, ATextWithoutDataStopsTheFilesAfterIt) {
  Prepara("2009");
  Entrega();
  EntregaCurta();
  Cria();
  Saida("Imprimir");
  EscolheTodas(2);  // the individual's file comes first
  const auto antes = ConteudoTrabalho();
  EXPECT_TRUE(Executa(Comando::actImpAnListaCodBen).empty());
  EXPECT_EQ(Dialogos().texts(), QStringList{u("Não há dados a serem impressos")});
  EXPECT_TRUE(Impresso(u("Lista de códigos_beneficiários")).isEmpty());
  EXPECT_EQ(ConteudoTrabalho(), antes);

  // The wizard cancelled: nothing printed, nothing said, nothing touched.
  Dialogos().clear();
  PlantaTrabalho();
  const auto plantados = ConteudoTrabalho();
  QuandoAbrir<vesk::TFoAssistRelatoriosAnalisa>([](vesk::TFoAssistRelatoriosAnalisa* a) { Clica(a->CancelBtn()); });
  EXPECT_TRUE(Executa(Comando::actImpAnDecComp).empty());
  EXPECT_TRUE(Dialogos().texts().isEmpty());
  EXPECT_EQ(ConteudoTrabalho(), plantados);
}

// The managerial report reads every declaration on connections of its own:
// the declaration open in the editor stays open, with its title, its
// "Fechar", its fields and its connection on its own file.
TEST_F(ImpressaoPrincipal, TheManagerialReportLeavesTheDeclarationOpenOrSaysThereIsNothing) {
  Prepara("2009");
  // Another declaration of the catalogue, after the one open.
  {
    vesk::TErros erros;
    vesk::TVesk outra;
    outra.DefineErros(&erros);
    outra.ObtemContribuinte().AtribuiNi(relatoteste::kBeta);
    outra.ObtemContribuinte().Nome.CarregaNome("EMPRESA BETA SA");
    outra.AtribuiAnoCalendario("2009");
    f->catalogo.IncluiDeclaracao(outra);
    ASSERT_FALSE(outra.ObtemVeskDk().empty());
  }
  vesk::TVesk2010& w = Abre();
  const QString titulo = w.windowTitle();
  auto* informacoes =
      static_cast<vesk::TFrInformacoesVesk*>(w.FrDeclaracao()->Frame(vesk::TFrDeclaracao::TsInformacoes));
  const QString nome = informacoes->DeNome()->text();
  ASSERT_FALSE(nome.isEmpty());
  Saida("Imprimir");
  EXPECT_TRUE(Executa(Comando::actImpGerencial).empty());
  Processa();
  EXPECT_TRUE(w.DeclaracaoAberta());
  EXPECT_EQ(w.windowTitle(), titulo);
  EXPECT_TRUE(w.Acao(Comando::MiFecharDeclaracao)->isEnabled());
  EXPECT_EQ(informacoes->DeNome()->text(), nome);
  vesk::TColecao::Database* banco = vesk::TColecao::ObtemBancoDeclaracao();
  ASSERT_NE(banco, nullptr);
  EXPECT_TRUE(banco->connected());
  EXPECT_EQ(fs::path(banco->fileName()).filename(), w.ObtemDeclaracao().Arquivo);
  const QString papel = Impresso(u("Gerencial")).join('\n');
  EXPECT_TRUE(papel.contains("EMPRESA ALFA LTDA")) << papel.toStdString();
  EXPECT_TRUE(papel.contains("EMPRESA BETA SA")) << papel.toStdString();
  EXPECT_TRUE(Dialogos().texts().isEmpty()) << Dialogos().texts().join("|").toStdString();

  // A catalogue with no declaration.
  principal.reset();
  f.reset();
  TempDir pdf;
  PdfRedirection saida(QString::fromStdString(pdf.path().string()) + "/");
  Cria();
  EXPECT_TRUE(Executa(Comando::actImpGerencial).empty());
  EXPECT_EQ(Dialogos().texts(), QStringList{u("Não existem dados a serem impressos.")});
  EXPECT_TRUE(fs::is_empty(pdf.path()));
}

TEST_F(ImpressaoPrincipal, WithoutAPrinterMessage182AndNoWizard) {
  Prepara("2009");
  Abre();
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  PdfRedirection semPdf{QString()};
  const QString mensagem = platform::cp1252ToQString(vesk::TErro::ObtemMensagem(182));
  for (Comando c : {Comando::actImpListaBenef, Comando::actImpAnListaCodBen}) {
    Dialogos().clear();
    EXPECT_TRUE(Executa(c).empty());
    EXPECT_EQ(Dialogos().texts(), QStringList{mensagem});
  }
}

// The writing works in a folder of its own, which goes with it: files of
// its work files' names in the data folder, in any case, are the clerk's and
// stay as they are.
TEST_F(ImpressaoPrincipal, TheWritingLeavesTheDataFoldersFilesOfItsNames) {
  Prepara("2009");
  // Flags without their sources would stop the writing at the check.
  f->d.vesk.DefineAdministradorFundos(0);
  f->d.vesk.DefineDepositarioJudicial(0);
  f->catalogo.Grava(f->d.vesk);
  vesk::TVesk2010& w = Cria();
  PlantaTrabalho();
  const auto plantados = ConteudoTrabalho();
  // No declaration open: the user picks the one to write first.
  QString titulo;
  QuandoAbrir<vesk::TFoAbreDeclaracao>([&](vesk::TFoAbreDeclaracao* d) {
    titulo = d->windowTitle();
    Clica(d->OKBtn());
  });
  std::string escrito;
  QuandoAbrir<vesk::TFoAssistGeracao>([&](vesk::TFoAssistGeracao* a) {
    a->DBLCUF()->setEditText("DF");
    Clica(a->BtnOK());
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText("c:"));
    Clica(a->BtnAvancar());
    if (a->PaginaAtual != 8) {
      std::string pendencias;
      for (const auto& l : a->FrVeskVerifica()->Linhas()) pendencias += l.descricao + "|";
      ADD_FAILURE() << a->LErro()->text().toStdString() << pendencias;
      Clica(a->BtnOK());
      return;
    }
    escrito = a->NomeArquivo;
    a->RBNao()->setChecked(true);
    Clica(a->BtnAvancar());
    Clica(a->BtnOK());
  });
  EXPECT_TRUE(Executa(Comando::MiGravarWqh).empty());
  EXPECT_EQ(titulo, u("Abrir declaração para gravação"));
  EXPECT_TRUE(w.DeclaracaoAberta());
  EXPECT_FALSE(escrito.empty());
  EXPECT_EQ(ConteudoTrabalho(), plantados);
  for (const auto& e : fs::directory_iterator(f->Programa()))
    EXPECT_EQ(e.path().filename().string().find("gravacao"), std::string::npos) << e.path();
}

} // namespace

namespace {

TEST_F(ImpressaoPrincipal, ProofsOnlyWhenTheSummaryCountsABeneficiaryAndNothingWhileBusy) {
  Prepara("2009");
  vesk::TVesk2010& w = Abre();
  Saida("Imprimir");
  EXPECT_TRUE(Executa(Comando::actImpCompRendTodos).empty());
  EXPECT_FALSE(Impresso(u("Comprovantes de rendimentos")).isEmpty());

  w.ObtemDeclaracao().ObtemResumoTotal().TOT_BENEF.AtribuiValor(0);
  EXPECT_TRUE(Executa(Comando::actImpCompRendTodos).empty());
  EXPECT_TRUE(Impresso(u("Comprovantes de rendimentos")).isEmpty());
  EXPECT_TRUE(Dialogos().texts().isEmpty()) << Dialogos().texts().join("|").toStdString();

  // Another command holds the busy flag: the items do nothing.
  vesk::Ocupado = 1;
  for (Comando c : {Comando::actImpListaBenef, Comando::actImpAnDecComp, Comando::MiGravarWqh}) Executa(c);
  vesk::Ocupado = 0;
  EXPECT_TRUE(Impresso(u("Lista de beneficiários")).isEmpty());
  EXPECT_TRUE(Dialogos().texts().isEmpty()) << Dialogos().texts().join("|").toStdString();
}

// The receipt is printed from the receipt settings the writing left in its
// work folder; files of those names in the data folder are the clerk's.
TEST_F(ImpressaoPrincipal, AfterTheAnalysedWritingTheReceiptOrNothingAndTheDataFoldersFilesStay) {
  Prepara("2009");
  f->Texto();
  ASSERT_TRUE(f->Trabalho);
  PlantaTrabalho();
  const auto plantados = ConteudoTrabalho();
  const std::string escrito = "C:\\ENTREGA\\" + f->Entrega.filename().string();
  vesk::GravacaoAnalise g;
  g.aprovada = true;
  g.imprimirRecibo = true;
  g.arquivoGravado = escrito;
  g.trabalho = f->Trabalho;
  vesk::ConcluiGravacaoAnalise(g);
  EXPECT_EQ(Dialogos().texts(), QStringList{u("Fim da Impressão.")});
  const QString recibo = Impresso(u("Recibo de Entrega Vesk 2010")).join('\n');
  EXPECT_TRUE(recibo.contains("EMPRESA ALFA LTDA")) << recibo.toStdString();
  EXPECT_EQ(ConteudoTrabalho(), plantados);

  // Not wanted: nothing shown, nothing touched.
  Dialogos().clear();
  g.imprimirRecibo = false;
  vesk::ConcluiGravacaoAnalise(g);
  EXPECT_TRUE(Dialogos().texts().isEmpty());
  EXPECT_EQ(ConteudoTrabalho(), plantados);

  // The work folder goes once no one holds it.
  const fs::path pasta = f->Trabalho->Pasta();
  ASSERT_TRUE(fs::exists(pasta / "RECIBO.INI"));
  g.trabalho.reset();
  f->Trabalho.reset();
  EXPECT_FALSE(fs::exists(pasta));

  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  PdfRedirection semPdf{QString()};
  g.imprimirRecibo = true;
  vesk::ConcluiGravacaoAnalise(g);
  EXPECT_EQ(Dialogos().texts(), QStringList{platform::cp1252ToQString(vesk::TErro::ObtemMensagem(182))});
  EXPECT_EQ(ConteudoTrabalho(), plantados);
}

// The analyser's receipts unpack each file's receipt settings into a work
// folder of their own: the data folder's files of that name stay as they are.
TEST_F(ImpressaoPrincipal, TheAnalysersReceiptsLeaveNoReceiptSettings) {
  Prepara("2009");
  fs::path entrega = Entrega();
  // A receipt file beside it lists it among the transmitted ones.
  writeFile(entrega.replace_extension("REC"), "X");
  Cria();
  EscolheTodas(1);
  const auto antes = ConteudoTrabalho();
  EXPECT_TRUE(Executa(Comando::actImpAnRecibo).empty());
  ASSERT_FALSE(Dialogos().texts().isEmpty());
  EXPECT_EQ(Dialogos().texts().back(), u("Nenhum recibo foi impresso."));
  // Its receipt settings were unpacked elsewhere: the data folder's are as
  // they were.
  EXPECT_EQ(ConteudoTrabalho(), antes);
}

// So do the receipts of the declaration's print menu: they write nothing in
// the data folder, so they remove nothing there either, whatever its name.
TEST_F(ImpressaoPrincipal, TheDeclarationsReceiptsLeaveTheDataFoldersReceiptSettings) {
  Prepara("2009");
  fs::path entrega = Entrega();
  writeFile(entrega.replace_extension("REC"), "X");
  for (const std::string& nome : Trabalho()) fs::remove(f->Dados() / nome);  // the packing's
  writeFile(f->Dados() / "recibo.INI", "[Nota]\r\nDo=escriturario\r\n");
  Cria();
  QuandoAbrir<vesk::TFoAssistRelatorios>([](vesk::TFoAssistRelatorios* a) {
    Clica(a->BtnAvancar());
    QTableWidget* g = a->FrPesquisaDeclaracoes1()->DbgGeradas();
    ASSERT_EQ(g->rowCount(), 1);
    Clica(g->viewport(), g->visualRect(g->model()->index(0, vesk::TFrPesquisaDeclaracoes::ColArquivo)).center());
    Clica(a->BtnAvancar());
  });
  const auto antes = ConteudoTrabalho();
  EXPECT_TRUE(Executa(Comando::actImpRecibo).empty());
  ASSERT_FALSE(Dialogos().texts().isEmpty());
  EXPECT_EQ(Dialogos().texts().back(), u("Nenhum recibo foi impresso."));
  EXPECT_EQ(ConteudoTrabalho(), antes);
}

// The receipt command over transmitted delivery files whose receipt
// settings give a calendar year of eleven digits, or 2147483647: each is
// refused with its message instead of ending the program, and the run goes
// on with the next file (a broken receipt file here) to its end, which says
// that nothing was printed.
TEST_F(ImpressaoPrincipal, TheReceiptCommandRefusesAYearThatIsNoYear) {
  Prepara("2009");
  for (const auto& [ni, ano] : std::vector<std::pair<std::string, std::string>>{
           {"11222333000181", "99999999999"}, {"12345678000195", "2147483647"}, {relatoteste::kJose, "2009"}}) {
    fs::path entrega = EntregaCurta(ni, "[Declarante]\r\nNR_DECLAR=" + ni + "\r\n[Declaracao]\r\nAN_RETENCAO=" + ano +
                                            "\r\nCRC=0123456789\r\n");
    // A receipt file beside it lists it among the transmitted ones.
    writeFile(entrega.replace_extension("REC"), "X");
  }
  for (const std::string& nome : Trabalho()) fs::remove(f->Dados() / nome);  // the packing's
  Cria();
  QuandoAbrir<vesk::TFoAssistRelatorios>([](vesk::TFoAssistRelatorios* a) {
    Clica(a->BtnAvancar());
    QTableWidget* g = a->FrPesquisaDeclaracoes1()->DbgGeradas();
    ASSERT_EQ(g->rowCount(), 3);
    for (int i = 0; i < 3; ++i)
      Clica(g->viewport(), g->visualRect(g->model()->index(i, vesk::TFrPesquisaDeclaracoes::ColArquivo)).center());
    Clica(a->BtnAvancar());
  });
  EXPECT_TRUE(Executa(Comando::actImpRecibo).empty());
  const QString corrompida = platform::cp1252ToQString(vesk::TErro::ObtemMensagem(8) + ".");
  const QString reciboCorrompido = platform::cp1252ToQString(vesk::TErro::ObtemMensagem(5) + ".");
  QStringList mensagens = Dialogos().texts();
  ASSERT_FALSE(mensagens.isEmpty());
  // Nothing printed: no end of a printout is reported.
  EXPECT_EQ(mensagens.takeLast(), u("Nenhum recibo foi impresso."));
  mensagens.sort();
  QStringList esperadas{corrompida, corrompida, reciboCorrompido};
  esperadas.sort();
  EXPECT_EQ(mensagens, esperadas);
  EXPECT_TRUE(Impresso(u("Recibo de Entrega Vesk 2010")).isEmpty());
  EXPECT_TRUE(Trabalho().empty());
}

TEST_F(ImpressaoPrincipal, WithNoDeclarationOpenTheChosenOneOrACancelThatSaysNothing) {
  Prepara("2008");
  vesk::TVesk2010& w = Cria();
  Saida("Imprimir");
  QuandoAbrir<vesk::TFoAssistRelatorios>([](vesk::TFoAssistRelatorios* a) { Clica(a->CancelBtn()); });
  EXPECT_TRUE(Executa(Comando::actImpListaBenef).empty());
  EXPECT_TRUE(Dialogos().texts().isEmpty()) << Dialogos().texts().join("|").toStdString();
  EXPECT_TRUE(Impresso(u("Lista de beneficiários")).isEmpty());

  // The declaration chosen in the catalogue, printed with its own year's
  // layout on screen.
  Saida("Visualizar");
  QuandoAbrir<vesk::TFoAssistRelatorios>([](vesk::TFoAssistRelatorios* a) { Clica(a->BtnAvancar()); });
  const auto previas = Executa(Comando::actImpListaBenef);
  ASSERT_EQ(previas.size(), 1u) << Dialogos().texts().join("|").toStdString();
  EXPECT_TRUE(previas[0].contains(kPrevidencia)) << previas[0].toStdString();
  EXPECT_FALSE(w.DeclaracaoAberta());
}

// Started as the program starts, the program's standard dialogs speak
// Portuguese: the preview's print dialog names the PDF file the pages go to
// (print jobs go to PDF files here; no printer can be chosen instead), and
// the pages go there.
TEST_F(ImpressaoPrincipal, ThePreviewsPrintDialogSpeaksPortugueseAndNamesThePdfItWrites) {
  Prepara("2009");
  vesk::TProgramaVesk programa;
  ASSERT_FALSE(programa.Inicia().has_value());
  vesk::TVesk2010& w = AbreEm(*programa.principal());
  Saida("Visualizar");
  struct {
    QString titulo, impressora, arquivo, imprimir, cancelar;
    bool impressoraFixa = false;
  } visto;
  QuandoAbrir<QPrintDialog>([&](QPrintDialog* d) {
    visto.titulo = d->windowTitle();
    if (auto* impressoras = d->findChild<QComboBox*>("printers")) {
      visto.impressora = impressoras->currentText();
      visto.impressoraFixa = !impressoras->isEnabled();
    }
    if (auto* arquivo = d->findChild<QLineEdit*>("filename")) visto.arquivo = arquivo->text();
    for (auto* b : d->findChildren<QPushButton*>()) {
      if (b->text() == u("&Imprimir")) visto.imprimir = b->text();
      if (b->text() == u("Cancelar")) visto.cancelar = b->text();
    }
    d->accept();
  });
  bool impresso = false;
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    auto* janela = platform::report::PreviewWindow::current();
    if (!janela || !janela->isVisible() || !janela->generationEnded()) return;
    if (!impresso) {
      impresso = true;
      janela->print();
    }
    janela->closeButton();
  });
  vigia.start(20);
  EXPECT_TRUE(w.ExecutaComando(Comando::actImpListaBenef));
  vigia.stop();
  ASSERT_TRUE(impresso);
  EXPECT_EQ(visto.titulo, u("Imprimir"));
  EXPECT_EQ(visto.impressora, u("Imprimir para arquivo (PDF)"));
  EXPECT_TRUE(visto.impressoraFixa);
  EXPECT_EQ(visto.arquivo, f->Pdf(u("Lista de beneficiários")));
  EXPECT_EQ(visto.imprimir, u("&Imprimir"));
  EXPECT_EQ(visto.cancelar, u("Cancelar"));
  const QString papel = Impresso(u("Lista de beneficiários")).join('\n');
  EXPECT_TRUE(papel.contains("MARIA PEREIRA")) << papel.toStdString();
  EXPECT_TRUE(Dialogos().texts().isEmpty()) << Dialogos().texts().join("|").toStdString();
}

} // namespace
