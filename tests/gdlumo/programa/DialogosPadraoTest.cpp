// The standard dialogs of the running program, as it installs Qt's
// Portuguese texts at start: the print dialog of the report preview, which
// names the PDF file the pages go to when print jobs go to PDF files, and
// the file dialog of the consultation, which looks in the delivery folder
// where the program records its declaration files.
#include "ProgramaEmExecucao.h"

#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/ui/consulta/TfmConsultaDisquete.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportTestSupport.h"
#include "support/PdfRedirection.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

namespace fs = std::filesystem;
using assistentes_teste::aberta;
using assistentes_teste::Roteiro;
using platform::report::PreviewWindow;

// The sources hold accented text as UTF-8 bytes, so expected captions such as "&Opções >>" are
// decoded here before being compared with the QStrings that Qt returns.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Gives null both when no modal window is up and when the active one is of another type. The steps
// therefore use it as the condition to wait for a dialog, as the sign that it has gone, and to
// fetch it.
template <class T>
T* modal() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

// Each test registers its steps on a Roteiro before calling Executa, copies what the dialogs show
// into a local struct from inside the steps, and checks the copies afterwards, when the dialogs
// are closed.
class DialogosPadraoTest : public programa_teste::ProgramaEmExecucao {
protected:
  // Runs a command of the main window while the steps drive the windows it
  // opens; what is still up when the steps stall is closed.
  void Executa(gdlumo::Comando comando, Roteiro& roteiro) {
    // The ASSERT lines leave only this function, so a test goes on with its own checks after a
    // failure here.
    QAction* acao = sistema.principal()->acao(comando);
    ASSERT_NE(acao, nullptr);
    ASSERT_TRUE(acao->isEnabled());
    // The timer repeats, so dialogs stacked on one another are rejected one per minute, the active
    // one first. It is local and stops when the function returns.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget())
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    vigia.start(60000);
    acao->trigger();
    // Steps can still be pending once trigger() returns. This gives them up to 100 passes of at
    // most 20 ms of event processing, about two seconds, and stops as soon as the last one is
    // done.
    for (int i = 0; i < 100 && !roteiro.concluido(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(roteiro.concluido()) << roteiro.feitos();
  }
};

TEST_F(DialogosPadraoTest, ThePreviewsPrintDialogSpeaksPortugueseAndNamesThePdfItWrites) {
  // Declared before the redirection, so that it is destroyed after it.
  testsupport::TempDir saida;
  const QString pasta = QString::fromStdString(saida.path().string());
  testsupport::PdfRedirection pdf(pasta + "/");
  // A widget that is not found leaves its field empty, so the test fails on a readable comparison
  // instead of a null pointer.
  struct {
    QString titulo, impressora, arquivo, imprimir, cancelar, opcoes;
    bool impressoraFixa = false;
  } visto;
  Roteiro roteiro;
  roteiro.quando(
      "visualização",
      [] {
        PreviewWindow* w = PreviewWindow::current();
        return w && w->isVisible() && w->generationEnded();
      },
      [] { PreviewWindow::current()->findChild<QToolButton*>(QStringLiteral("Print"))->click(); });
  roteiro.quando(
      "impressão", [] { return modal<QPrintDialog>() != nullptr; },
      [&] {
        QPrintDialog* d = modal<QPrintDialog>();
        visto.titulo = d->windowTitle();
        if (auto* impressoras = d->findChild<QComboBox*>(QStringLiteral("printers"))) {
          visto.impressora = impressoras->currentText();
          visto.impressoraFixa = !impressoras->isEnabled();
        }
        if (auto* arquivo = d->findChild<QLineEdit*>(QStringLiteral("filename"))) visto.arquivo = arquivo->text();
        // Buttons are matched by their Portuguese caption, mnemonic included: one left in English
        // matches nothing and its field stays empty.
        for (auto* b : d->findChildren<QPushButton*>()) {
          if (b->text() == u("&Imprimir")) visto.imprimir = b->text();
          if (b->text() == u("Cancelar")) visto.cancelar = b->text();
          if (b->text() == u("&Opções >>")) visto.opcoes = b->text();
        }
        // Accepted only after everything was read.
        d->accept();
      },
      true);
  // Waits for the print dialog to go and for a file to be in the folder, so the preview is not
  // closed before the output has appeared.
  roteiro.quando(
      "fechar",
      [&] { return PreviewWindow::current() && !modal<QPrintDialog>() && !QDir(pasta).isEmpty(QDir::Files); },
      [] { PreviewWindow::current()->closeButton(); }, true);
  Executa(gdlumo::Comando::VisualizarCartela, roteiro);

  const QStringList gravados = QDir(pasta).entryList(QDir::Files);
  // Has to stop the test, since gravados[0] is read next.
  ASSERT_EQ(gravados.size(), 1) << gravados.join(" | ").toStdString();
  const QString arquivo = pasta + "/" + gravados[0];
  EXPECT_EQ(visto.titulo, u("Imprimir"));
  EXPECT_EQ(visto.impressora, u("Imprimir para arquivo (PDF)"));
  EXPECT_TRUE(visto.impressoraFixa);
  // The name shown in the dialog is compared with the file found on disk, not with a fixed name.
  EXPECT_EQ(visto.arquivo, arquivo);
  EXPECT_EQ(visto.imprimir, u("&Imprimir"));
  EXPECT_EQ(visto.cancelar, u("Cancelar"));
  EXPECT_EQ(visto.opcoes, u("&Opções >>"));
  const QStringList paginas = reporttest::pdfPages(arquivo);
  ASSERT_FALSE(paginas.isEmpty());
  EXPECT_TRUE(paginas[0].contains(u("Descrição do arquivo LUMO"))) << paginas[0].toStdString();
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(" | ").toStdString();
}

TEST_F(DialogosPadraoTest, TheConsultationLooksInTheDeliveryFolderInPortuguese) {
  const fs::path transmite = programa.pasta() / "Transmite";
  fs::create_directories(transmite);
  // The content does not matter: the test looks for the name in the list and then rejects the
  // dialog.
  testsupport::writeFile(transmite / "Lumo2009_123456780001950001G.dec", "x");
  struct {
    QString pasta, procurar, nome, tipos, abrir, cancelar;
    bool listado = false;
  } visto;
  Roteiro roteiro;
  roteiro.em<gdlumo::TfmConsultaDisquete>("consulta",
                                          [](gdlumo::TfmConsultaDisquete* j) { j->bbLocalizar()->click(); });
  roteiro.quando(
      "arquivo", [] { return modal<QFileDialog>() != nullptr; },
      [&] {
        QFileDialog* d = modal<QFileDialog>();
        visto.pasta = d->directory().absolutePath();
        // Returns an empty string for a missing label, which then fails its comparison below.
        auto rotulo = [&](const char* nome) {
          auto* l = d->findChild<QLabel*>(nome);
          return l ? l->text() : QString();
        };
        visto.procurar = rotulo("lookInLabel");
        visto.nome = rotulo("fileNameLabel");
        visto.tipos = rotulo("fileTypeLabel");
        if (auto* caixa = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
          if (QPushButton* b = caixa->button(QDialogButtonBox::Open)) visto.abrir = b->text();
          if (QPushButton* b = caixa->button(QDialogButtonBox::Cancel)) visto.cancelar = b->text();
        }
        if (auto* lista = d->findChild<QTreeView*>(QStringLiteral("treeView"))) {
          // The list fills from a thread of its own.
          QAbstractItemModel* m = lista->model();
          // Keeps events running for up to five seconds and returns at the first row. Without the
          // wait the loop below could see zero rows and leave listado false.
          EXPECT_TRUE(QTest::qWaitFor([&] { return m->rowCount(lista->rootIndex()) > 0; }, 5000));
          for (int i = 0; i < m->rowCount(lista->rootIndex()); ++i)
            visto.listado |= m->index(i, 0, lista->rootIndex()).data().toString() == "Lumo2009_123456780001950001G.dec";
        }
        d->reject();
      },
      true);
  // The form is cancelled only once the file dialog is gone, as a modal dialog still up would
  // block it.
  roteiro.quando(
      "cancelar", [] { return aberta<gdlumo::TfmConsultaDisquete>() && !modal<QFileDialog>(); },
      [] { aberta<gdlumo::TfmConsultaDisquete>()->bbCancelar()->click(); }, true);
  // The dialogs the program shows, not the test's.
  platform::setDialogs(nullptr);
  Executa(gdlumo::Comando::ConsultaArquivo, roteiro);
  // Put back before the first ASSERT of the checks, which could otherwise leave the test with the
  // replacement missing.
  platform::setDialogs(&dialogos);

  ASSERT_FALSE(visto.pasta.isEmpty());
  // Compares the folders themselves, not their spelling, so a path reached through a link still
  // matches. It needs an existing path, hence the check for an empty one first.
  EXPECT_TRUE(fs::equivalent(visto.pasta.toStdString(), transmite)) << visto.pasta.toStdString();
  EXPECT_EQ(visto.procurar, u("Procurar em:"));
  EXPECT_EQ(visto.nome, u("&Nome do arquivo:"));
  EXPECT_EQ(visto.tipos, u("Arquivos do tipo:"));
  EXPECT_EQ(visto.abrir, u("&Abrir"));
  EXPECT_EQ(visto.cancelar, u("Cancelar"));
  EXPECT_TRUE(visto.listado);
}

} // namespace
