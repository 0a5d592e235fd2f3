// The import through the main window over a real program folder: the
// command "I&mportar dados..." closes the open declaration, runs the wizard,
// shows the import's error report when asked (message 182 without a
// printer) and refreshes the commands; the start dialog's "&Importar dados"
// runs the same and then lets the user open the imported declaration.
#include "ImportacaoTeste.h"
#include "vesk2010/ui/support/PrincipalTeste.h"

#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/PreviewWindow.h"
#include "support/PdfRedirection.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/ListaCatalogo.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/LigacaoAssistentes.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>

using namespace importacaoteste;
using testsupport::Clica;
using testsupport::QuandoAbrir;
using vesk::Comando;

namespace {

class ImportacaoPrincipal : public ::testing::Test {
protected:
  void SetUp() override {
    principal = std::make_unique<vesk::TVesk2010>();
    vesk::LigaAssistentes(*principal);
    principal->FormCreate();
    testsupport::MostraAtiva(principal.get());
    // The writers' text with a line of an unknown type, which is rejected.
    textoteste::DeclaracaoCompleta dc;
    ASSERT_TRUE(dc.Escreve(Texto()));
    vesk::ArquivoTexto t;
    ASSERT_TRUE(t.Abre(Texto()));
    std::vector<std::string> linhas;
    for (std::string l; t.LeLinha(l);) linhas.push_back(l);
    t.Fecha();
    linhas.insert(linhas.begin() + 3, "00000004X" + std::string(721, ' '));
    Grava(Texto(), linhas);
  }
  void TearDown() override { principal.reset(); }

  fs::path Texto() const { return p.Entrada() / "Completa.txt"; }

  // The wizard, once it shows: the text imported, the report box as given.
  void Importa(bool relatorio) {
    QuandoAbrir<TFoAssistImportacao>([this, relatorio](TFoAssistImportacao* a) {
      vistoAberta = principal->DeclaracaoAberta();
      dono = a->parentWidget();
      Clica(a->BtnAvancar());
      a->EdArquivo()->setText(QString::fromStdString(Texto().string()));
      Clica(a->BtnAvancar());
      Clica(a->BtnAvancar());
      // A declaration imported before: its beneficiaries are kept.
      MantemTodos(a);
      Clica(a->BtnAvancar());
      EXPECT_EQ(a->PaginaAtual, 7);
      EXPECT_TRUE(a->CheckMostrRel()->isVisible());
      a->CheckMostrRel()->setChecked(relatorio);
      Clica(a->BtnOK());
    });
  }

  Programa p;
  testsupport::TempDir guardas;
  testsupport::AmbientePrincipal ambiente{guardas.path()};
  std::unique_ptr<vesk::TVesk2010> principal;
  bool vistoAberta = true;
  QWidget* dono = nullptr;
};

// The report of the import's rejected lines and warnings, seen in the
// preview: its window title, or empty when it did not show.
struct Relatorio {
  Relatorio() {
    QObject::connect(&vigia, &QTimer::timeout, [this] {
      auto* janela = platform::report::PreviewWindow::current();
      if (!janela || !janela->generationEnded() || !titulo.isEmpty()) return;
      titulo = janela->windowTitle();
      principalDesabilitada = janela->parentWidget() && !janela->parentWidget()->isEnabled();
      janela->closeButton();
    });
    vigia.start(10);
  }
  QTimer vigia;
  QString titulo;
  bool principalDesabilitada = false;
};

} // namespace

TEST_F(ImportacaoPrincipal, TheCommandClosesTheDeclarationImportsAndShowsTheReport) {
  // A declaration of another declarant, open in the editor.
  {
    vesk::TErros erros;
    vesk::TVesk outra;
    outra.DefineErros(&erros);
    outra.ObtemContribuinte().AtribuiNi(textoteste::kCpfBeneficiario);
    outra.ObtemContribuinte().Nome.CarregaNome("FULANO DE TAL");
    outra.AtribuiAnoCalendario("2009");
    principal->ObtemColecaoVesk().IncluiDeclaracao(outra);
  }
  principal->ObtemColecaoVesk().Reabre();
  vesk::TVesk& v = principal->ObtemDeclaracao();
  v.ObtemContribuinte().AtribuiBase("111444777");
  v.AtribuiAnoCalendario("2009");
  ASSERT_TRUE(principal->ObtemColecaoVesk().AbreDeclaracao(v));
  ASSERT_TRUE(principal->AbrirDeclaracao());
  ASSERT_TRUE(principal->Acao(Comando::MiImportar)->isEnabled());

  const fs::path pdf = p.Pasta() / "relatorio.pdf";
  {
    testsupport::PdfRedirection impressora(QString::fromStdString(pdf.string()));
    Relatorio relatorio;
    Importa(true);
    ASSERT_TRUE(principal->ExecutaComando(Comando::MiImportar));
    EXPECT_FALSE(vistoAberta);  // closed before the wizard opened
    EXPECT_EQ(dono, principal.get());
    EXPECT_EQ(relatorio.titulo, u("Visualizar Impressão"));
    EXPECT_TRUE(principal->isEnabled());
    EXPECT_TRUE(p.bancos.dialogos.shown().empty()) << p.bancos.dialogos.texts().join("|").toStdString();
  }
  EXPECT_FALSE(principal->DeclaracaoAberta());
  EXPECT_EQ(Programa::Catalogado("SELECT COUNT(*) AS N FROM VESKS").at("N"), "2");
  EXPECT_TRUE(principal->Acao(Comando::MiAbrir)->isEnabled());
  EXPECT_EQ(vesk::Ocupado, 0);
  EXPECT_EQ(fs::current_path(), platform::programFolder());

  // No printer: message 182 instead of the report.
  if (!platform::printingAvailable()) {
    testsupport::PdfRedirection semImpressora{QString()};
    p.bancos.dialogos.clear();
    Relatorio relatorio;
    Importa(true);
    ASSERT_TRUE(principal->ExecutaComando(Comando::MiImportar));
    EXPECT_EQ(relatorio.titulo, QString());
    EXPECT_EQ(p.bancos.dialogos.texts(), QStringList{platform::cp1252ToQString(vesk::TErro::ObtemMensagem(182))});
  }
}

// "&Importar dados" of the start dialog: the wizard, then the open dialog
// over the catalogue, and the imported declaration opens in the editor.
TEST_F(ImportacaoPrincipal, TheStartDialogImportsAndOpensTheDeclaration) {
  bool inicial = false, abrir = false;
  QString tituloAbrir;
  QuandoAbrir<vesk::TFoInicial>([&](vesk::TFoInicial* d) {
    inicial = true;
    EXPECT_TRUE(d->RbImporta()->isEnabled());
    Clica(d->RbImporta(), QPoint(6, d->RbImporta()->height() / 2));
    // One choice at a time.
    EXPECT_FALSE(d->RbNova()->isChecked());
    Importa(false);
    QuandoAbrir<vesk::TFoAbreDeclaracao>([&](vesk::TFoAbreDeclaracao* a) {
      abrir = true;
      tituloAbrir = a->windowTitle();
      EXPECT_EQ(a->Lista()->Linhas().size(), 1u);
      a->OKBtnClick();
    });
    d->OKBtn()->click();
  });
  principal->AbrirDialogoInicial();
  EXPECT_TRUE(inicial);
  EXPECT_TRUE(abrir);
  EXPECT_EQ(tituloAbrir, u("Importação - Abrir Declaração"));
  ASSERT_TRUE(principal->DeclaracaoAberta());
  EXPECT_EQ(principal->ObtemDeclaracao().ObtemContribuinte().ObtemNi(), textoteste::kCnpj);
  EXPECT_EQ(principal->ObtemDeclaracao().ObtemAnoCalendario(), "2009");
  EXPECT_TRUE(p.bancos.dialogos.shown().empty()) << p.bancos.dialogos.texts().join("|").toStdString();
  EXPECT_EQ(vesk::Ocupado, 0);
}
