// The preview window driven offscreen: generation on showing, paging by
// buttons and keys, zoom, printing a range, the refused close while pages
// are generated, slices, and the empty report that closes by itself.
#include "platform/report/PreviewWindow.h"
#include "platform/windows/Dialogs.h"
#include "platform/text/Translations.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/ReportOutput.h"
#include "ReportTestSupport.h"
#include "support/PdfRedirection.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <QTest>
#include <QToolButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace {

using namespace platform::report;
using reporttest::SampleReport;

QToolButton* button(PreviewWindow& w, const char* name) { return w.findChild<QToolButton*>(name); }

bool waitForGeneration(PreviewWindow& w) {
  return QTest::qWaitFor([&] { return w.generationEnded(); }, 20000);
}

struct Shown {
  explicit Shown(Report& report) : window(nullptr, "Visualizar Impressão") {
    window.setPrintAllowed(true);
    window.setReport(&report);
    window.show();
  }
  PreviewWindow window;
};

TEST(PreviewWindow, PagesByButtonsAndKeysWithTheStatusPanel) {
  SampleReport sample(120);
  Shown shown(*sample.report);
  PreviewWindow& w = shown.window;
  EXPECT_FALSE(button(w, "Print")->isEnabled());
  ASSERT_TRUE(waitForGeneration(w));
  EXPECT_TRUE(button(w, "Print")->isEnabled());
  EXPECT_EQ(w.statusText(), "Página 1/3");
  EXPECT_FALSE(button(w, "FirstPage")->isEnabled());
  EXPECT_FALSE(button(w, "PreviousPage")->isEnabled());
  EXPECT_TRUE(button(w, "NextPage")->isEnabled());

  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* status;
  } steps[] = {
      {Qt::Key_PageUp, Qt::NoModifier, "Página 1/3"},   {Qt::Key_PageDown, Qt::NoModifier, "Página 2/3"},
      {Qt::Key_Right, Qt::AltModifier, "Página 3/3"},   {Qt::Key_Right, Qt::NoModifier, "Página 3/3"},
      {Qt::Key_Home, Qt::NoModifier, "Página 1/3"},     {Qt::Key_End, Qt::NoModifier, "Página 3/3"},
      {Qt::Key_Left, Qt::NoModifier, "Página 2/3"},     {Qt::Key_PageUp, Qt::AltModifier, "Página 1/3"},
      {Qt::Key_Right, Qt::NoModifier, "Página 2/3"},    {Qt::Key_End, Qt::AltModifier, "Página 3/3"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.status);
    // Keys reach the window wherever the focus is.
    QTest::keyClick(&w.view(), static_cast<Qt::Key>(s.key), s.modifiers);
    EXPECT_EQ(w.statusText(), s.status);
  }
  EXPECT_FALSE(button(w, "NextPage")->isEnabled());
  EXPECT_FALSE(button(w, "LastPage")->isEnabled());
  EXPECT_TRUE(button(w, "FirstPage")->isEnabled());
  button(w, "FirstPage")->click();
  button(w, "NextPage")->click();
  EXPECT_EQ(w.statusText(), "Página 2/3");
  button(w, "LastPage")->click();
  button(w, "PreviousPage")->click();
  EXPECT_EQ(w.statusText(), "Página 2/3");
  EXPECT_EQ(w.view().pageNumber(), 2);
}

TEST(PreviewWindow, WithoutAPrinterOffersNoPrintingAndStillCloses) {
  const QByteArray old = qgetenv(platform::kPrintToPdfVariable);
  qunsetenv(platform::kPrintToPdfVariable);
  if (!platform::printingAvailable()) {
    SampleReport sample(10);
    PreviewWindow w(nullptr, "Visualizar Impressão");
    w.setReport(sample.report.get());
    w.show();
    ASSERT_TRUE(waitForGeneration(w));
    EXPECT_FALSE(button(w, "Print")->isVisible());
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);  // nothing happens
    w.close();
    EXPECT_FALSE(w.isVisible());
  }
  if (!old.isNull()) qputenv(platform::kPrintToPdfVariable, old);
}

TEST(PreviewWindow, ZoomButtonsEachGiveTheirZoom) {
  SampleReport sample(10);
  Shown shown(*sample.report);
  PreviewWindow& w = shown.window;
  w.resize(800, 600);
  ASSERT_TRUE(waitForGeneration(w));
  PreviewView& v = w.view();
  const double normal = v.logicalDpiX() / kUnitsPerInch;
  EXPECT_TRUE(button(w, "ZoomToWidth")->isChecked());
  EXPECT_EQ(v.zoom(), PreviewView::Zoom::PageWidth);

  button(w, "ZoomFit")->click();
  EXPECT_TRUE(button(w, "ZoomFit")->isChecked());
  EXPECT_FALSE(button(w, "ZoomToWidth")->isChecked());
  const QSizeF page = v.pageStore()->pageSize() * v.scale();
  EXPECT_LE(page.height(), v.viewport()->height());
  EXPECT_LE(page.width(), v.viewport()->width());
  EXPECT_GT(page.height(), v.viewport()->height() - 40);

  button(w, "Zoom100")->click();
  EXPECT_DOUBLE_EQ(v.scale(), normal);
  EXPECT_TRUE(button(w, "Zoom100")->isChecked());

  button(w, "ZoomToWidth")->click();
  const double width = v.pageStore()->pageSize().width() * v.scale();
  EXPECT_LE(width, v.viewport()->width());
  EXPECT_GT(width, v.viewport()->width() - 40);
}

// "Largura" pressed at opening is the fit a click on it gives: on a 1024 x
// 768 window a page wider than tall, or a portrait one whose height brings
// the vertical scroll bar, shows its right edge inside the viewport with
// nothing to scroll sideways, at opening, after the other zooms and after a
// resize.
TEST(PreviewWindow, PageWidthFitsTheViewportBesideTheScrollBar) {
  for (const auto orientation : {QPageLayout::Landscape, QPageLayout::Portrait}) {
    SCOPED_TRACE(orientation == QPageLayout::Landscape ? "landscape" : "portrait");
    SampleReport sample(10);
    sample.report->setOrientation(orientation);
    Shown shown(*sample.report);
    PreviewWindow& w = shown.window;
    w.resize(1024, 768);
    ASSERT_TRUE(waitForGeneration(w));
    QApplication::processEvents();
    PreviewView& v = w.view();
    const auto confere = [&](const char* when) {
      SCOPED_TRACE(when);
      QApplication::processEvents();
      EXPECT_EQ(v.horizontalScrollBar()->maximum(), 0);
      EXPECT_LE(v.widget()->width(), v.viewport()->width());
      // The page's right edge, its grey border on the left.
      const double right = 12 + v.pageStore()->pageSize().width() * v.scale();
      EXPECT_LE(right, v.viewport()->width());
      EXPECT_GT(right, v.viewport()->width() - 40); // and it does fill the width
      // Taller than the view: the vertical bar shows, beside the page.
      EXPECT_TRUE(v.verticalScrollBar()->isVisible());
    };
    EXPECT_TRUE(button(w, "ZoomToWidth")->isChecked());
    confere("at opening");
    const double opening = v.scale();
    for (const char* other : {"ZoomFit", "Zoom100"}) {
      button(w, other)->click();
      QApplication::processEvents();
      button(w, "ZoomToWidth")->click();
      confere(other);
      EXPECT_DOUBLE_EQ(v.scale(), opening);
    }
    w.resize(1000, 600);
    confere("after a resize");
    w.close();
  }
}

TEST(PreviewWindow, PrintsTheChosenRangeAndKeepsShowingTheSlice) {
  testsupport::TempDir dir;
  const QString folder = QString::fromStdString(dir.path().string());
  const QByteArray old = qgetenv(platform::kPrintToPdfVariable);
  qputenv(platform::kPrintToPdfVariable, (folder + "/").toUtf8());

  SampleReport sample(120);
  sample.report->setTitle("Amostra");
  Shown shown(*sample.report);
  PreviewWindow& w = shown.window;
  ASSERT_TRUE(waitForGeneration(w));
  std::optional<PrintChoice> answer;
  std::vector<std::pair<int, int>> proposals;
  w.setPrintDialog([&](const PrintChoice& proposal, int pages) {
    proposals.emplace_back(proposal.to, pages);
    return answer;
  });

  struct Case {
    PrintChoice::Range range;
    int from, to;
    QStringList footers;
  } cases[] = {
      {PrintChoice::Range::Selection, 0, 0, {"Página 2"}},
      {PrintChoice::Range::Pages, 2, 3, {"Página 2", "Página 3"}},
      {PrintChoice::Range::All, 0, 0, {"Página 1", "Página 2", "Página 3"}},
  };
  int job = 0;
  button(w, "NextPage")->click();  // page 2 on screen
  for (const Case& c : cases) {
    SCOPED_TRACE(job);
    answer = PrintChoice{c.range, c.from, c.to, QString()};
    if (job == 0)
      QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    else
      button(w, "Print")->click();
    const QString pdf = folder + (job == 0 ? "/Amostra.pdf" : QString("/Amostra (%1).pdf").arg(job + 1));
    const QStringList pages = reporttest::pdfPages(pdf);
    ASSERT_EQ(pages.size(), c.footers.size());
    for (int i = 0; i < pages.size(); ++i) EXPECT_TRUE(pages[i].contains(c.footers[i])) << i;
    ++job;
  }
  answer.reset();  // cancelled: nothing printed
  button(w, "Print")->click();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
  EXPECT_EQ(proposals, (std::vector<std::pair<int, int>>(4, {3, 3})));
  EXPECT_EQ(w.statusText(), "Página 2/3");
  if (old.isNull())
    qunsetenv(platform::kPrintToPdfVariable);
  else
    qputenv(platform::kPrintToPdfVariable, old);
}

// The system's print dialog, in Portuguese as the programs install it: with
// print jobs going to PDF files it names the file the pages go to (no
// printer can be chosen instead), and the pages of the range chosen in it go
// there; cancelled, nothing is written.
TEST(PreviewWindow, TheSystemPrintDialogNamesThePdfItWrites) {
  ASSERT_FALSE(platform::usePortuguese().isEmpty());
  testsupport::TempDir dir;
  const QString folder = QString::fromStdString(dir.path().string());
  testsupport::PdfRedirection redirection(folder + "/");
  SampleReport sample(120);
  sample.report->setTitle("Amostra");
  Shown shown(*sample.report);
  PreviewWindow& w = shown.window;
  ASSERT_TRUE(waitForGeneration(w));

  struct Seen {
    QString title, printer, file, print, cancel, options;
    bool printerFixed = false;
  };
  // Answers the dialog once it is up: the pages 2 to 3, or a cancel.
  auto answer = [](Seen& seen, bool accept) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, accept] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      timer->stop();
      timer->deleteLater();
      seen.title = dialog->windowTitle();
      if (auto* printers = dialog->findChild<QComboBox*>("printers")) {
        seen.printer = printers->currentText();
        seen.printerFixed = !printers->isEnabled();
      }
      if (auto* file = dialog->findChild<QLineEdit*>("filename")) seen.file = file->text();
      for (auto* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("&Imprimir")) seen.print = b->text();
        if (b->text() == QStringLiteral("Cancelar")) seen.cancel = b->text();
        if (b->text().startsWith(QStringLiteral("&Op"))) seen.options = b->text();
      }
      if (!accept) {
        dialog->reject();
        return;
      }
      // As the user chooses the range in the dialog's options.
      auto* range = dialog->findChild<QRadioButton*>("printRange");
      auto* from = dialog->findChild<QSpinBox*>("from");
      auto* to = dialog->findChild<QSpinBox*>("to");
      if (range && from && to) {
        range->setChecked(true);
        from->setValue(2);
        to->setValue(3);
      }
      dialog->accept();
    });
    timer->start();
  };

  Seen cancelled;
  answer(cancelled, false);
  button(w, "Print")->click();
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

  Seen printed;
  answer(printed, true);
  button(w, "Print")->click();
  for (const Seen* seen : {&cancelled, &printed}) {
    EXPECT_EQ(seen->title, "Imprimir");
    EXPECT_EQ(seen->printer, "Imprimir para arquivo (PDF)");
    EXPECT_TRUE(seen->printerFixed);
    EXPECT_EQ(seen->file, folder + "/Amostra.pdf");
    EXPECT_EQ(seen->print, "&Imprimir");
    EXPECT_EQ(seen->cancel, "Cancelar");
    EXPECT_EQ(seen->options, QString::fromUtf8("&Opções >>"));
  }
  const QStringList pages = reporttest::pdfPages(folder + "/Amostra.pdf");
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains("Página 2"));
  EXPECT_TRUE(pages[1].contains("Página 3"));
}

TEST(PreviewWindow, FailedPrintIsReported) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "arquivo", "x");  // a file where the PDF folder should be
  const QByteArray old = qgetenv(platform::kPrintToPdfVariable);
  qputenv(platform::kPrintToPdfVariable, QByteArray::fromStdString((dir / "arquivo" / "sub").string() + "/"));
  platform::ScriptedDialogs dialogs;
  SampleReport sample(10);
  Shown shown(*sample.report);
  ASSERT_TRUE(waitForGeneration(shown.window));
  shown.window.setPrintDialog([](const PrintChoice& proposal, int) { return proposal; });
  button(shown.window, "Print")->click();
  EXPECT_EQ(dialogs.texts(), QStringList{"Não foi possível imprimir o relatório."});
  if (old.isNull())
    qunsetenv(platform::kPrintToPdfVariable);
  else
    qputenv(platform::kPrintToPdfVariable, old);
}

TEST(PreviewWindow, SaveIsHiddenUnlessSwitchedOnAndWritesPdfOrText) {
  testsupport::TempDir dir;
  platform::ScriptedDialogs dialogs;
  SampleReport sample(50);
  {
    Shown plain(*sample.report);  // as the other program shows it
    ASSERT_TRUE(waitForGeneration(plain.window));
    EXPECT_FALSE(button(plain.window, "Save")->isVisible());
    plain.window.save();
    EXPECT_TRUE(dialogs.fileRequests().empty());
  }

  PreviewWindow w(nullptr, "Visualização do Relatório");
  w.setSaveAllowed(true, 10, 6);
  w.setReport(sample.report.get());
  w.show();
  EXPECT_FALSE(button(w, "Save")->isEnabled());  // not before the pages are there
  ASSERT_TRUE(waitForGeneration(w));
  ASSERT_TRUE(button(w, "Save")->isVisible());
  ASSERT_TRUE(button(w, "Save")->isEnabled());

  const QString base = QString::fromStdString(dir.path().string());
  dialogs.answerFile(base + "/amostra.TXT");
  dialogs.answerFile(base + "/amostra");  // no extension: a PDF
  dialogs.answerFile(std::nullopt);       // cancelled: nothing written
  dialogs.answerFile(base + "/falta/amostra.pdf");
  for (int i = 0; i < 4; ++i) button(w, "Save")->click();

  ASSERT_EQ(dialogs.fileRequests().size(), 4u);
  EXPECT_EQ(dialogs.fileRequests()[0].kind, platform::FileRequest::Kind::Save);
  EXPECT_EQ(dialogs.fileRequests()[0].filter, "Adobe Acrobat (PDF) (*.pdf);;Plain Text (TXT) (*.txt)");
  const std::string text = testsupport::readFile(dir / "amostra.TXT");
  EXPECT_EQ(text, platform::qstringToCp1252(renderText(*w.view().pageStore(), 1, 2, 10, 6)));
  EXPECT_NE(text.find(testsupport::cp("Relatório de amostra\r\n")), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
  EXPECT_EQ(reporttest::pdfPageCount(base + "/amostra.pdf"), 2);
  EXPECT_EQ(QDir(base).entryList(QDir::Files).size(), 2);
  EXPECT_EQ(dialogs.texts(), QStringList{"Não foi possível gravar o arquivo " + base +
                                         "/falta/amostra.pdf: o arquivo ou a pasta não foi encontrado: foi apagado "
                                         "ou movido, ou o disco em que estava foi desconectado."});
  w.close();
}

// A file the save may not replace (a read-only one), or a disk without room
// for the new one: the box says which file and why, and that the one there
// was kept; and it was.
TEST(PreviewWindow, ASaveRefusedOrOnAFullDiskSaysWhyAndKeepsTheFileThere) {
  testsupport::TempDir dir;
  platform::ScriptedDialogs dialogs;
  SampleReport sample(50);
  PreviewWindow w(nullptr, "Visualização do Relatório");
  w.setSaveAllowed(true, 10, 6);
  w.setReport(sample.report.get());
  w.show();
  ASSERT_TRUE(waitForGeneration(w));
  const QString base = QString::fromStdString(dir.path().string());
  testsupport::writeFile(dir / "protegido.pdf", "anterior");
  ASSERT_EQ(::chmod((dir / "protegido.pdf").c_str(), 0444), 0);
  testsupport::writeFile(dir / "cheio.pdf", "anterior");
  dialogs.answerFile(base + "/protegido.pdf");
  button(w, "Save")->click();
  // A disk that fills up while the file is written (a file-size limit
  // stands for it).
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit antes {};
  ::getrlimit(RLIMIT_FSIZE, &antes);
  const rlimit limite{1000, antes.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limite);
  dialogs.answerFile(base + "/cheio.pdf");
  button(w, "Save")->click();
  ::setrlimit(RLIMIT_FSIZE, &antes);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(dialogs.texts(),
            (QStringList{"Não foi possível gravar o arquivo " + base +
                             "/protegido.pdf: o arquivo é somente leitura. O arquivo que já havia com esse nome foi "
                             "mantido como estava. Libere a gravação do arquivo ou grave com outro nome.",
                         "Não há espaço suficiente no disco para gravar o arquivo " + base +
                             "/cheio.pdf. O arquivo que já havia com esse nome foi mantido como estava. Libere "
                             "espaço no disco e tente novamente."}));
  EXPECT_EQ(testsupport::readFile(dir / "protegido.pdf"), "anterior");
  EXPECT_EQ(testsupport::readFile(dir / "cheio.pdf"), "anterior");
  EXPECT_EQ(QDir(base).entryList(QDir::Files | QDir::Hidden).size(), 2);
  w.close();
}

TEST(PreviewWindow, CloseDuringGenerationCancelsItAndTheSecondCloseCloses) {
  SampleReport sample(5000);
  std::unique_ptr<Shown> shown;
  bool stillVisible = false;
  const auto plain = sample.report->needData;
  sample.report->needData = [&] {
    if (sample.current == 300) {
      button(shown->window, "ToolButton2")->click();
      stillVisible = shown->window.isVisible();
      // Nor does a second request close it while pages are still generated.
      shown->window.close();
      stillVisible = stillVisible && shown->window.isVisible();
    }
    return plain();
  };
  shown = std::make_unique<Shown>(*sample.report);
  PreviewWindow& w = shown->window;
  ASSERT_TRUE(waitForGeneration(w));
  EXPECT_TRUE(stillVisible);
  EXPECT_TRUE(sample.report->cancelled());
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.closing());
  EXPECT_EQ(w.statusText(), "Página 1/8");  // 300 rows, 40 a page
  button(w, "ToolButton2")->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.closing());
  // Once closing, commands are ignored.
  w.lastPage();
  EXPECT_EQ(w.view().pageNumber(), 1);
}

// Escape, wherever the focus is, is the close button: during a generation
// it cancels it and the window stays with the pages made, afterwards it
// closes the window.
TEST(PreviewWindow, EscapeIsTheCloseButton) {
  SampleReport sample(5000);
  std::unique_ptr<Shown> shown;
  bool visibleAfterEscape = false;
  const auto plain = sample.report->needData;
  sample.report->needData = [&] {
    if (sample.current == 300) {
      QTest::keyClick(&shown->window.view(), Qt::Key_Escape);
      visibleAfterEscape = shown->window.isVisible();
    }
    return plain();
  };
  shown = std::make_unique<Shown>(*sample.report);
  PreviewWindow& w = shown->window;
  ASSERT_TRUE(waitForGeneration(w));
  EXPECT_TRUE(visibleAfterEscape);
  EXPECT_TRUE(sample.report->cancelled());
  EXPECT_EQ(w.statusText(), "Página 1/8");  // 300 rows, 40 a page
  QTest::keyClick(button(w, "NextPage"), Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.closing());
}

// Every command by keys: the pages have the keyboard at opening, Tab
// reaches each zoom button (not only the pressed one), each button has its
// Alt letter, and Ctrl+P prints.
TEST(PreviewWindow, EveryCommandIsReachedByKeys) {
  SampleReport sample(120);
  Shown shown(*sample.report);
  PreviewWindow& w = shown.window;
  int dialogs = 0;
  w.setPrintDialog([&](const PrintChoice&, int) -> std::optional<PrintChoice> {
    ++dialogs;
    return std::nullopt;
  });
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, 5000));
  ASSERT_TRUE(waitForGeneration(w));
  EXPECT_EQ(QApplication::focusWidget(), &w.view());
  for (const char* name : {"ZoomFit", "Zoom100", "ZoomToWidth"})
    EXPECT_EQ(button(w, name)->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << name;
  for (const char* name : {"ZoomFit", "Zoom100", "ZoomToWidth", "Print", "Save", "ToolButton2"})
    EXPECT_TRUE(button(w, name)->text().contains('&')) << name;
  QTest::keyClick(w.windowHandle(), Qt::Key_1, Qt::AltModifier);
  // A mnemonic clicks as the mouse does, once the button has shown it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return button(w, "Zoom100")->isChecked(); }, 5000));
  EXPECT_FALSE(button(w, "ZoomToWidth")->isChecked());
  QTest::keyClick(w.windowHandle(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(dialogs, 1);
}

// A screen reader names every button, the arrows drawn without a text too.
TEST(PreviewWindow, EveryButtonHasAName) {
  SampleReport sample(3);
  Shown shown(*sample.report);
  for (QToolButton* b : shown.window.findChildren<QToolButton*>()) {
    if (!b->isVisibleTo(&shown.window) || b->objectName().isEmpty()) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    ASSERT_NE(a, nullptr) << b->objectName().toStdString();
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << b->objectName().toStdString();
  }
}

// Enter (or the numeric pad's Enter) on a focused button presses it, as
// Space does: the page buttons page, a zoom button zooms, "Imprimir" opens
// the print dialog and the close button closes.
TEST(PreviewWindow, EnterOnAFocusedButtonPressesIt) {
  SampleReport sample(120);
  Shown shown(*sample.report);
  PreviewWindow& w = shown.window;
  int dialogs = 0;
  w.setPrintDialog([&](const PrintChoice&, int) -> std::optional<PrintChoice> {
    ++dialogs;
    return std::nullopt;
  });
  ASSERT_TRUE(waitForGeneration(w));
  const auto enter = [&](const char* name, bool keypad = false) {
    QToolButton* b = button(w, name);
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);
  };
  enter("NextPage");
  EXPECT_EQ(w.statusText(), "Página 2/3");
  enter("LastPage", true);
  EXPECT_EQ(w.statusText(), "Página 3/3");
  enter("PreviousPage");
  EXPECT_EQ(w.statusText(), "Página 2/3");
  enter("FirstPage", true);
  EXPECT_EQ(w.statusText(), "Página 1/3");
  enter("ZoomFit");
  EXPECT_TRUE(button(w, "ZoomFit")->isChecked());
  EXPECT_EQ(w.view().zoom(), PreviewView::Zoom::WholePage);
  enter("Print");
  EXPECT_EQ(dialogs, 1);
  ASSERT_TRUE(w.isVisible());
  enter("ToolButton2");
  EXPECT_FALSE(w.isVisible());
}

// A report in slices of at least two pages: each slice ends on a page where
// the rows have passed 150 mm, and page numbers run on across slices.
struct SlicedReport {
  explicit SlicedReport(int rows, PreviewWindow& window) : sample(rows), preview(window) {
    Report& r = *sample.report;
    r.band(BandType::PageFooter)->label("pagina")->expression = [this] {
      return QString("Página %1").arg(sample.report->pageNumber() + offset);
    };
    r.beforePrint = [this] {
      if (first) {
        sample.current = 0;
        first = false;
      } else {
        sample.report->band(BandType::Title)->setEnabled(false);  // the title opens the report only
      }
      preview.attachReport();
      preview.setNextPagesProcedure([this] {
        offset = nextOffset;
        sample.report->prepare();
      });
    };
    const auto plain = r.needData;
    r.needData = [this, plain] {
      Report& rep = *sample.report;
      if (rep.pagesGenerated() >= 2 && rep.currentY() > 1500) {
        nextOffset = offset + rep.pageNumber() - 1 + 1;
        preview.enableNextPages();
        return false;
      }
      if (duringSlice) duringSlice();
      return plain();
    };
  }
  SampleReport sample;
  PreviewWindow& preview;
  bool first = true;
  int offset = 0;
  int nextOffset = 0;
  std::function<void()> duringSlice;
};

TEST(PreviewWindow, SlicesFollowOneAnotherAndCloseWaitsForTheSlice) {
  PreviewWindow w(nullptr, "Visualizar Impressão");
  w.setPrintAllowed(true);
  SlicedReport sliced(230, w);  // three slices: 3, 3 and 1 pages
  w.setReport(sliced.sample.report.get());
  w.show();
  ASSERT_TRUE(waitForGeneration(w));
  EXPECT_EQ(w.statusText(), "Página 1/3");
  EXPECT_TRUE(button(w, "ProximasPaginas")->isEnabled());
  EXPECT_TRUE(button(w, "Print")->isEnabled());
  button(w, "LastPage")->click();

  bool refused = false;
  sliced.duringSlice = [&] {
    if (sliced.sample.current != 150) return;
    EXPECT_FALSE(button(w, "Print")->isEnabled());
    w.close();
    refused = w.isVisible();
  };
  button(w, "ProximasPaginas")->click();
  EXPECT_TRUE(refused);
  EXPECT_EQ(w.statusText(), "Página 1/3");
  EXPECT_TRUE(button(w, "ProximasPaginas")->isEnabled());
  // The second slice's first page is numbered on from the first slice.
  const auto& texts = w.view().pageStore()->page(1).texts;
  EXPECT_EQ(texts.back().text, "Página 4");
  EXPECT_EQ(texts.at(1).text, "Grupo 11");  // the walk goes on where the slice ended
  EXPECT_EQ(texts.at(2).text, "Linha 102");

  sliced.duringSlice = nullptr;
  button(w, "ProximasPaginas")->click();
  EXPECT_FALSE(button(w, "ProximasPaginas")->isEnabled());
  EXPECT_EQ(w.view().pageStore()->page(1).texts.back().text, "Página 7");
  button(w, "ProximasPaginas")->click();  // nothing more to produce
  EXPECT_EQ(w.view().pageStore()->page(w.view().pageCount()).texts.back().text,
            QString("Página %1").arg(6 + w.view().pageCount()));
  w.close();
  EXPECT_FALSE(w.isVisible());
}

TEST(PreviewWindow, RunShowsModallyAndLeavesNothingBehind) {
  SampleReport empty(0);
  PreviewWindow::run(*empty.report, nullptr, "Visualizar Impressão");  // closes by itself
  EXPECT_EQ(PreviewWindow::current(), nullptr);
  EXPECT_EQ(empty.report->pageStore(), nullptr);

  SampleReport sample(50);
  bool sawWindow = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    PreviewWindow* w = PreviewWindow::current();
    if (!w || !w->generationEnded()) return;
    sawWindow = w->isModal() && w->windowTitle() == "Visualizar Impressão" && w->statusText() == "Página 1/2";
    w->closeButton();
  });
  poll.start(20);
  PreviewWindow::run(*sample.report, nullptr, "Visualizar Impressão");
  EXPECT_TRUE(sawWindow);
  EXPECT_EQ(PreviewWindow::current(), nullptr);
  EXPECT_EQ(sample.report->pageStore(), nullptr);
}

} // namespace
