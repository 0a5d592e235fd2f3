// The file-layout card from the main window's two commands, offscreen, with
// and without a printer: the warnings, the preview's print and save
// buttons, the rule that a run that found no printer never offers printing
// again, and the printed card read back from its PDF.
#include "RelatoriosTeste.h"

#include "gdlumo/ui/TfmGDLUMO.h"
#include "platform/report/PreviewWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace gdlumo_test;
using gdlumo::Comando;
using platform::report::PreviewWindow;

namespace {

struct Estado {
  bool mostrou = false;
  bool imprimirVisivel = false;
  bool imprimirHabilitado = false;
  bool salvarHabilitado = false;
  QString titulo;
  QString paginas;
};

class Cartela : public RelatoriosTeste {
protected:
  void SetUp() override {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    impressora.remove();
  }

  // Runs the command; a preview it opens is looked at once its pages are
  // there, then closed.
  Estado executa(Comando comando) {
    Estado e;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
      PreviewWindow* w = PreviewWindow::current();
      if (!w || !w->generationEnded()) return;
      if (!e.mostrou) {
        e.mostrou = true;
        auto* imprimir = w->findChild<QToolButton*>("Print");
        e.imprimirVisivel = imprimir->isVisible();
        e.imprimirHabilitado = imprimir->isEnabled();
        e.salvarHabilitado = w->findChild<QToolButton*>("Save")->isEnabled();
        e.titulo = w->windowTitle();
        e.paginas = w->statusText();
      }
      w->closeButton();
    });
    espera.start(20);
    EXPECT_TRUE(janela.ExecutaComando(comando));
    espera.stop();
    return e;
  }

  Impressora impressora;
  gdlumo::TfmGDLUMO janela;
};

TEST_F(Cartela, WithoutAPrinterTheViewWarnsAndNoLaterPreviewPrints) {
  EXPECT_TRUE(janela.acao(Comando::VisualizarCartela)->isEnabled());
  EXPECT_TRUE(janela.acao(Comando::EmitirCartela)->isEnabled());

  Estado e = executa(Comando::VisualizarCartela);
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, "Não há impressoras instaladas.");
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Warning);
  EXPECT_EQ(dialogos.shown()[0].buttons, platform::Button::Ok);
  EXPECT_TRUE(e.mostrou);
  EXPECT_EQ(e.titulo, "Visualização do Relatório");
  EXPECT_FALSE(e.imprimirVisivel);
  EXPECT_TRUE(e.salvarHabilitado);
  EXPECT_EQ(e.paginas, "Página 1/6");

  // Issuing without a printer: its error, and nothing else.
  dialogos.clear();
  e = executa(Comando::EmitirCartela);
  EXPECT_FALSE(e.mostrou);
  EXPECT_EQ(dialogos.texts(), QStringList{"Não é possível imprimir: não há impressoras instaladas."});
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Error);

  // A printer appears: the view no longer warns, but its preview still
  // offers no printing; issuing prints.
  impressora.instala(saida.path());
  dialogos.clear();
  e = executa(Comando::VisualizarCartela);
  EXPECT_TRUE(dialogos.shown().empty());
  EXPECT_TRUE(e.mostrou);
  EXPECT_FALSE(e.imprimirVisivel);
  e = executa(Comando::EmitirCartela);
  EXPECT_FALSE(e.mostrou);
  EXPECT_TRUE(dialogos.shown().empty());
  const QString arquivo = QString::fromStdString((saida.path() / "Descrição do arquivo LUMO2009.pdf").string());
  ASSERT_TRUE(QFileInfo::exists(arquivo));
  const auto paginas = linhasPdf(arquivo);
  ASSERT_EQ(paginas.size(), 6u);
  EXPECT_EQ(paginas[0].at(1), "Descrição do arquivo LUMO2009");
  EXPECT_EQ(paginas[0].last(), "Versão 2009.01.00 Página 1");
  EXPECT_EQ(paginas[5].last(), "Versão 2009.01.00 Página 6");
  const QStringList linhas = todas(paginas);
  // The items of the checker's field tables, in column order, with the
  // columns no item covers.
  for (const char* esperada : {
           "Registro do tipo 0 - Responsável (primeiro registro de cada arquivo)",
           "Item Descrição do campo Posições Tam.",
           "1 Sequencial 001-006 6",
           "23 Nome do responsavel 285-336 52",
           "Reservado 337-360 24",
           "24 CPF do responsavel 361-371 11",
           "Registro do tipo 1 - Estabelecimento (um por estabelecimento)",
           "23 Ano-base (2009) 295-298 4",
           "Registro do tipo 1 (continuação)",
           "86 Indicador Sindicalizada 538-538 1",
           "Registro do tipo 9 - Encerramento (último registro de cada arquivo)",
           "10 Hashcode 519-550 32",
       })
    EXPECT_TRUE(linhas.contains(QString::fromUtf8(esperada))) << esperada;
}

TEST_F(Cartela, WithAPrinterTheViewPrintsAndSaves) {
  impressora.instala(saida.path());
  const Estado e = executa(Comando::VisualizarCartela);
  EXPECT_TRUE(dialogos.shown().empty());
  EXPECT_TRUE(e.imprimirVisivel);
  EXPECT_TRUE(e.imprimirHabilitado);
  EXPECT_TRUE(e.salvarHabilitado);
}

} // namespace
