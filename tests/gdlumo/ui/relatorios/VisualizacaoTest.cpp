// A report in the program's preview: saved as plain text from the
// preview's save command, against a committed reference (10 characters and
// 6 lines per inch, CP1252, CR LF, a form feed after each page); closed by
// Escape.
#include "RelatoriosTeste.h"

#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/ui/relatorios/ComandosCartela.h"
#include "platform/report/PreviewWindow.h"
#include "support/CliqueDoSistema.h"

#include <QPointer>

#include <QTimer>
#include <QToolButton>

using namespace gdlumo_test;
using platform::report::PreviewWindow;

namespace {

TEST_F(RelatoriosTeste, ProtocolSavedAsTextFromThePreview) {
  preencheDeclaracao();
  std::vector<gdlumo::ItemEstabelecimento> itens{{"2009" + gdlumo::teste::kInscricao + "00", true},
                                                  {"2009" "00111222333444" "01", true}};
  ASSERT_EQ(gdlumo::GravaArquivoDeclaracao(&itens, 'C', programa.dados(), {}, false, false, "05032010", "102030"),
            gdlumo::GravacaoConcluida);
  const auto texto = saida.path() / "protocolo.txt";
  dialogos.answerFile(QString::fromStdString(texto.string()));
  bool salvou = false;
  QTimer espera;
  QObject::connect(&espera, &QTimer::timeout, [&] {
    PreviewWindow* w = PreviewWindow::current();
    if (!w || !w->generationEnded()) return;
    if (!salvou) {
      salvou = true;
      w->findChild<QToolButton*>("Save")->click();
    }
    w->closeButton();
  });
  espera.start(20);
  modulo.DefineDestino(gdlumo::DestinoRelatorio::Visualizacao);
  modulo.RvProtocolo().DefineParametro("AnoBase", "2009");
  EXPECT_TRUE(modulo.RvProtocolo().ExecutaRelatorio("rptProtocolo"));
  modulo.RvProtocolo().Fecha();
  espera.stop();
  ASSERT_TRUE(salvou);
  ASSERT_EQ(dialogos.fileRequests().size(), 1u);
  EXPECT_EQ(dialogos.fileRequests()[0].filter, "Adobe Acrobat (PDF) (*.pdf);;Plain Text (TXT) (*.txt)");
  EXPECT_EQ(testsupport::readFile(texto),
            testsupport::readFile(testsupport::sourceDir() / "tests/gdlumo/ui/relatorios/fixtures/protocolo.txt"));
}

// Esc presses a window's cancel button; the preview's is its close button.
TEST_F(RelatoriosTeste, EscapeClosesThePreview) {
  bool escapou = false;
  bool fechou = false;
  QTimer espera;
  QObject::connect(&espera, &QTimer::timeout, [&] {
    QPointer<PreviewWindow> w = PreviewWindow::current();
    if (!w || !w->generationEnded()) return;
    if (escapou) {
      w->closeButton(); // Escape left it open: the test ends all the same
      return;
    }
    escapou = true;
    testsupport::TeclaComoOSistema(w, Qt::Key_Escape);
    fechou = !w || w->closing();
  });
  espera.start(20);
  gdlumo::VisualizaCartela(modulo);
  espera.stop();
  EXPECT_TRUE(escapou);
  EXPECT_TRUE(fechou);
  EXPECT_EQ(PreviewWindow::current(), nullptr);
}

} // namespace
