// The analyser's command "&Analisar arquivo..." through the main window over
// a real program folder: it closes the open declaration, runs the analysis
// wizard and shows the analysis's error report in the preview exactly when
// the user asked for it or when the analysis was stopped after counting
// errors or warnings; message 182 instead without a printer; and the
// declaration opened again afterwards shows every tab of its pages.
#include "AnaliseTeste.h"

#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/PreviewWindow.h"
#include "support/PdfRedirection.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"
#include "vesk2010/wizards/analise/AssistAnalise.h"
#include "vesk2010/wizards/analise/AssistGeraAnalise.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

using namespace analiseteste;
using testsupport::Clica;
using vesk::Comando;
using vesk::TFoAssistAnalise;

namespace {

class AnalisePrincipal : public Analise {
protected:
  void SetUp() override {
    Analise::SetUp();
    platform::InstanceGuard::setFolder(guardas.path());
    platform::setRegistryFile(guardas.path() / "registry.ini");
    vesk::TArquivoIni::GravaValor("Geral", "JahMostrou", "1");
    vesk::TArquivoIni::GravaValor("Analisador", "exibe", "1");
    vesk::Formatos = vesk::TFormatos{};
    vesk::Ocupado = 0;
    vesk::DefineDmGeral(&dm);
    principal = std::make_unique<vesk::TVesk2010>();
    vesk::LigaAssistentes(*principal);
    principal->FormCreate();
    testsupport::MostraAtiva(principal.get());
  }
  void TearDown() override {
    principal.reset();
    vesk::DefineDmGeral(nullptr);
    platform::setRegistryFile({});
    platform::InstanceGuard::setFolder({});
    Analise::TearDown();
  }

  testsupport::TempDir guardas;
  vesk::TDmGeral dm;
  std::unique_ptr<vesk::TVesk2010> principal;
};

// The preview of the error report: its window title, or empty when none
// showed.
struct Relatorio {
  Relatorio() {
    QObject::connect(&vigia, &QTimer::timeout, [this] {
      auto* janela = platform::report::PreviewWindow::current();
      if (!janela || !janela->generationEnded() || !titulo.isEmpty()) return;
      titulo = janela->windowTitle();
      janela->closeButton();
    });
    vigia.start(10);
  }
  QTimer vigia;
  QString titulo;
};

} // namespace

TEST_F(AnalisePrincipal, TheCommandShowsTheErrorReportExactlyWhenItIsDue) {
  // A declaration open in the editor is closed before the wizard opens.
  {
    vesk::TVesk& v = principal->ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiNi(textoteste::kCpfBeneficiario);
    v.ObtemContribuinte().Nome.CarregaNome("FULANO DE TAL");
    v.AtribuiAnoCalendario("2009");
    principal->ObtemColecaoVesk().IncluiDeclaracao(v);
    principal->ObtemColecaoVesk().Reabre();
    ASSERT_TRUE(principal->ObtemColecaoVesk().AbreDeclaracao(v));
    ASSERT_TRUE(principal->AbrirDeclaracao());
  }
  ASSERT_TRUE(principal->Acao(Comando::actAnalisarGravar)->isVisible());

  const QString erros = ComErros();
  const QString limite = ComErros(10050);
  struct Caso {
    const char* nome;
    QString texto;
    bool limitar;
    bool marcado;    // the show-report box left ticked
    bool relatorio;  // the preview shows
  };
  const std::vector<Caso> casos = {
      {"Limpo", Digitado("Completa.txt"), true, true, false},
      {"ErrosComRelatorio", erros, true, true, true},
      {"ErrosSemRelatorio", erros, true, false, false},
      {"InterrompidoNoLimite", limite, true, true, true},
  };
  const fs::path pdf = C() / "relatorio.pdf";
  testsupport::PdfRedirection impressora(QString::fromStdString(pdf.string()));
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    bancos.dialogos.clear();
    bool fechada = false;
    testsupport::QuandoAbrir<TFoAssistAnalise>([&](TFoAssistAnalise* a) {
      fechada = !principal->DeclaracaoAberta();
      EXPECT_EQ(a->parentWidget(), principal.get());
      a->ChkLimite()->setChecked(caso.limitar);
      Clica(a->BtnAvancar());
      a->EdArquivo()->setText(caso.texto);
      Clica(a->BtnOK());  // straight into the analysis
      if (!a->isVisible()) return;  // stopped at the limit
      EXPECT_EQ(a->PaginaAtual, 7);
      a->CheckMostrRel()->setChecked(caso.marcado);
      Clica(a->BtnOK());
    });
    Relatorio relatorio;
    ASSERT_TRUE(principal->ExecutaComando(Comando::actAnalisarGravar));
    EXPECT_TRUE(fechada);
    EXPECT_EQ(relatorio.titulo, caso.relatorio ? u("Visualizar Impressão") : QString());
    EXPECT_TRUE(principal->isEnabled());
    EXPECT_EQ(vesk::Ocupado, 0);
  }

  // No printer: message 182 instead of the report.
  if (!platform::printingAvailable()) {
    testsupport::PdfRedirection semImpressora{QString()};
    bancos.dialogos.clear();
    testsupport::QuandoAbrir<TFoAssistAnalise>([&](TFoAssistAnalise* a) {
      Clica(a->BtnAvancar());
      a->EdArquivo()->setText(erros);
      Clica(a->BtnOK());
      Clica(a->BtnOK());
    });
    Relatorio relatorio;
    ASSERT_TRUE(principal->ExecutaComando(Comando::actAnalisarGravar));
    EXPECT_EQ(relatorio.titulo, QString());
    EXPECT_EQ(bancos.dialogos.texts(), QStringList{platform::cp1252ToQString(vesk::TErro::ObtemMensagem(182))});
  }
}

// "Gravar declaração para entrega à OZT..." of the analyser: a clean text
// written and sent, its receipt printed, and no work file left in the data
// folder.
TEST_F(AnalisePrincipal, TheWriteCommandPrintsTheReceiptAndLeavesNoWorkFiles) {
  fs::copy_file(PONKRY32_ARQUIVO, Pasta() / "ponkry32.dll");  // the receipt's signature check
  const fs::path pdf = C() / "recibo.pdf";
  testsupport::PdfRedirection impressora(QString::fromStdString(pdf.string()));
  testsupport::QuandoAbrir<vesk::TFoAssistGeraAnalise>([&](vesk::TFoAssistGeraAnalise* a) {
    a->DBLCUF()->setEditText(QStringLiteral("DF"));
    Clica(a->BtnAvancar());
    a->EdArquivo()->setText(Digitado("Completa.txt"));
    for (int pagina : {3, 4, 6, 8}) {
      Clica(a->BtnAvancar());
      EXPECT_EQ(a->PaginaAtual, pagina);
    }
    a->DCBDisco()->setCurrentIndex(a->DCBDisco()->findText(u("c:")));
    Clica(a->BtnAvancar());
    EXPECT_EQ(a->PaginaAtual, 13);
    a->RBSim()->setChecked(true);
    Clica(a->BtnAvancar());
    Clica(a->BtnAvancar());
    EXPECT_TRUE(a->CBRecibo()->isChecked());
    Clica(a->BtnOK());
  });
  ASSERT_TRUE(principal->ExecutaComando(Comando::actGravarVesk));
  EXPECT_EQ(bancos.dialogos.texts(), QStringList{u("Fim da Impressão.")});
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_EQ(Chamadas().size(), 1u);
  for (const auto& e : fs::directory_iterator(bancos.Dados())) {
    const std::string n = QString::fromStdString(e.path().filename().string()).toUpper().toStdString();
    EXPECT_NE(n, "RECIBO.INI");
    EXPECT_NE(n, "DECLAR.TXT");
  }
  EXPECT_EQ(vesk::Ocupado, 0);
}

// After the analysis closed the open declaration and the clerk opens it
// again with Ctrl+A, the editor's tab strip shows every tab of its pages,
// none behind scroll arrows.
TEST_F(AnalisePrincipal, EveryTabShowsWhenTheDeclarationIsOpenedAgainAfterAnAnalysis) {
  principal->resize(1000, 700);
  testsupport::Processa();
  // A company opened with four pages, then made a fund administrator and a
  // court depositary on its header page: all six pages.
  {
    vesk::TVesk& v = principal->ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiNi(textoteste::kCnpj);
    v.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    v.AtribuiAnoCalendario("2009");
    v.CalculaRegras2007();
    v.AtribuiNatureza(v.EntradaNatureza(0));
    principal->ObtemColecaoVesk().IncluiDeclaracao(v);
    principal->ObtemColecaoVesk().Reabre();
    ASSERT_TRUE(principal->ObtemColecaoVesk().AbreDeclaracao(v));
    ASSERT_TRUE(principal->AbrirDeclaracao());
    testsupport::Processa();
    v.DefineAdministradorFundos(1);
    v.DefineDepositarioJudicial(1);
    principal->ObtemColecaoVesk().Grava(v);
    principal->FrDeclaracao()->HabilitaFundos(true);
    principal->FrDeclaracao()->HabilitaJudicial(true);
    testsupport::Processa();
  }
  const QString erros = ComErros();
  const fs::path pdf = C() / "relatorio.pdf";
  testsupport::PdfRedirection impressora(QString::fromStdString(pdf.string()));
  testsupport::QuandoAbrir<TFoAssistAnalise>([&](TFoAssistAnalise* a) {
    Clica(a->BtnAvancar());
    a->EdArquivo()->setText(erros);
    Clica(a->BtnOK());
    a->CheckMostrRel()->setChecked(true);
    Clica(a->BtnOK());
  });
  Relatorio relatorio;
  ASSERT_TRUE(principal->ExecutaComando(Comando::actAnalisarGravar));
  ASSERT_FALSE(principal->DeclaracaoAberta());

  // The window active again, once the report's preview has gone.
  testsupport::MostraAtiva(principal.get());
  testsupport::QuandoAbrir<vesk::TFoAbreDeclaracao>([](vesk::TFoAbreDeclaracao* d) { d->OKBtn()->click(); });
  testsupport::Tecla(principal.get(), Qt::Key_A, Qt::ControlModifier);
  testsupport::Processa();
  ASSERT_TRUE(principal->DeclaracaoAberta());
  vesk::TBarraFichas* fichas = principal->FrDeclaracao()->Fichas();
  int visiveis = 0;
  for (int i = 0; i < fichas->count(); ++i) {
    if (!fichas->isTabVisible(i)) continue;
    ++visiveis;
    EXPECT_TRUE(fichas->rect().contains(fichas->tabRect(i))) << fichas->tabText(i).toStdString();
  }
  EXPECT_EQ(visiveis, 6);
  for (const QToolButton* seta : fichas->findChildren<QToolButton*>()) EXPECT_FALSE(seta->isVisible());
}
