/*
 * Shows a paged report in a modal window, drives its generation and sends the finished pages to a
 * printer, a PDF or a text file. run() keeps one window in g_current, gives it the report and
 * enters exec(); showEvent() then starts a timer that leads to generate() and the report's
 * prepare(). While prepare() runs, pageAvailable makes the view and refresh() follow the page
 * count. Printing and saving wait for generationEnded_, closing is refused while generating_ is
 * set, and fechando_ marks a window whose close was accepted.
 */
#include "platform/report/PreviewWindow.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/ReportOutput.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::report {
namespace {

// Set and cleared by run(); the destructor clears it too when the window goes some other way.
// closeEvent() compares against it.
PreviewWindow* g_current = nullptr;

// Default for printDialog_. Returns nothing on cancel, otherwise a copy of the proposal changed by
// what the user chose.
std::optional<PrintChoice> systemPrintDialog(const PrintChoice& proposal, int pages) {
  QPrinter printer;
  // Jobs that go to a PDF file show that file as their destination, and
  // no printer can be chosen instead.
  const bool toPdf = !proposal.pdfFile.isEmpty();
  if (toPdf) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(proposal.pdfFile);
  }
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  // Bounds the page fields, so that with 12 pages a range stays within 1 to 12.
  dialog.setMinMax(1, pages);
  dialog.setFromTo(proposal.from, proposal.to);
  // Printing to a file is what offers the PDF as a destination: without it
  // the dialog shows an empty printer where there is none.
  QAbstractPrintDialog::PrintDialogOptions options =
      QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection;
  if (toPdf) options |= QAbstractPrintDialog::PrintToFile;
  dialog.setOptions(options);
  // The dialog's own boxes: the printer list and the file it writes to.
  auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
  auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  // Either lookup can give null, as where the dialog is not built from these widgets; the list is
  // then left alone and the proposed file kept.
  if (toPdf && printers) printers->setEnabled(false);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  PrintChoice choice = proposal;
  choice.printer = printer.printerName();
  // The file as the user left it in the dialog.
  if (toPdf && file && !file->text().trimmed().isEmpty()) choice.pdfFile = file->text().trimmed();
  // For a whole print, from and to keep the proposal's values, which print() does not read in that
  // case.
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection:
      choice.range = PrintChoice::Range::Selection;
      break;
    case QAbstractPrintDialog::PageRange:
      choice.range = PrintChoice::Range::Pages;
      choice.from = dialog.fromPage();
      choice.to = dialog.toPage();
      break;
    default:
      choice.range = PrintChoice::Range::All;
      break;
  }
  return choice;
}

} // namespace

// Builds the tool bar, the view and the status bar, and prepares the timer without starting it.
// The print and save settings come last because they reach into toolBar_, print_ and save_, which
// must exist by then.
PreviewWindow::PreviewWindow(QWidget* owner, const QString& caption)
    : QDialog(owner), printDialog_(systemPrintDialog) {
  setObjectName(QStringLiteral("FoPreview"));
  setWindowTitle(caption);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* bar = toolBar_ = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(bar);
  QStyle* st = style();
  auto button = [&](const QString& name, const QString& hint, void (PreviewWindow::*command)(), const QString& text,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    QToolButton* b = addButton(name, hint, command);
    b->setText(text);
    // SP_CustomBase stands for "no icon" here, so such a button shows its text alone.
    if (icon != QStyle::SP_CustomBase) {
      b->setIcon(st->standardIcon(icon));
      if (text.isEmpty()) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // A button drawn as an arrow is read out by its tip.
        b->setAccessibleName(hint);
      }
    } else {
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    bar->addWidget(b);
    return b;
  };
  zoomFit_ = button(QStringLiteral("ZoomFit"), QStringLiteral("Visualizar Página Inteira"),
                    &PreviewWindow::zoomWholePage, QStringLiteral("&Página"));
  zoom100_ = button(QStringLiteral("Zoom100"), QStringLiteral("Visualizar em Tamanho Normal"),
                    &PreviewWindow::zoomNormal, QStringLiteral("&100%"));
  zoomWidth_ = button(QStringLiteral("ZoomToWidth"), QStringLiteral("Ajustar Visualização à Largura da Página"),
                      &PreviewWindow::zoomPageWidth, QStringLiteral("&Largura"));
  // One of the three is pressed; each is a stop of Tab of its own (an
  // exclusive group would leave only the pressed one to Tab).
  for (QToolButton* b : {zoomFit_, zoom100_, zoomWidth_}) b->setCheckable(true);
  zoomWidth_->setChecked(true);
  bar->addSeparator();
  first_ = button(QStringLiteral("FirstPage"), QStringLiteral("Primeira Página"), &PreviewWindow::firstPage, {},
                  QStyle::SP_MediaSkipBackward);
  previous_ = button(QStringLiteral("PreviousPage"), QStringLiteral("Página Anterior"), &PreviewWindow::previousPage,
                     {}, QStyle::SP_ArrowLeft);
  next_ = button(QStringLiteral("NextPage"), QStringLiteral("Próxima Página"), &PreviewWindow::nextPage, {},
                 QStyle::SP_ArrowRight);
  last_ = button(QStringLiteral("LastPage"), QStringLiteral("Última Página"), &PreviewWindow::lastPage, {},
                 QStyle::SP_MediaSkipForward);
  bar->addSeparator();
  print_ = button(QStringLiteral("Print"), QStringLiteral("Imprimir"), &PreviewWindow::print,
                  QStringLiteral("&Imprimir"));
  print_->setEnabled(false);
  save_ = button(QStringLiteral("Save"), QStringLiteral("Salvar o relatório em arquivo"), &PreviewWindow::save,
                 QStringLiteral("&Salvar"), QStyle::SP_DialogSaveButton);
  save_->setEnabled(false);
  nextPages_ = button(QStringLiteral("ProximasPaginas"), QStringLiteral("Exibe o próximo conjunto de páginas."),
                      &PreviewWindow::nextPages, {}, QStyle::SP_MediaSeekForward);
  nextPages_->setEnabled(false);
  bar->addSeparator();
  close_ = button(QStringLiteral("ToolButton2"), QStringLiteral("Fechar a visualização da impressão"),
                  &PreviewWindow::closeButton, QStringLiteral("&Fechar"), QStyle::SP_DialogCloseButton);

  view_ = new PreviewView(this);
  // The page opens as the pressed button shows it: fitted to the width.
  view_->setZoom(PreviewView::Zoom::PageWidth);
  // The filter sees keys before the view does; otherwise the scroll area could use the page and
  // arrow keys for its own scrolling. The viewport is a separate object and needs its own filter.
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  // The pages have the keyboard when the window opens (the page keys), and
  // show it.
  view_->setObjectName(QStringLiteral("Paginas"));
  // The selector matches the object name set just above; changing one without the other loses the
  // focus border.
  view_->setStyleSheet(QStringLiteral("#Paginas:focus { border: 2px solid palette(highlight); }"));
  layout->addWidget(view_, 1);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar"));
  status->setSizeGripEnabled(false);
  pagePanel_ = new QLabel(QStringLiteral("Página 1/1"), status);
  pagePanel_->setMinimumWidth(100);
  auto* second = new QLabel(status);
  second->setMinimumWidth(50);
  status->addWidget(pagePanel_);
  status->addWidget(second);
  layout->addWidget(status);

  timer_.setObjectName(QStringLiteral("Timer1"));
  timer_.setInterval(100);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &PreviewWindow::generate);
  resize(900, 700);
  // Without a printer (and no PDF redirection) the preview offers no
  // printing.
  setPrintAllowed(printingAvailable());
  // Keeps the save button hidden until a caller asks for it, usually in the setup function of
  // run().
  setSaveAllowed(false);
}

// Clears the pointer only if it is this window's own, so that destroying a second window leaves
// the open one registered.
PreviewWindow::~PreviewWindow() {
  if (g_current == this) g_current = nullptr;
}

// Creates a button wired to its command and watched by eventFilter(), which gives it Enter and the
// page keys. The caller places it in the tool bar.
QToolButton* PreviewWindow::addButton(const QString& name, const QString& hint, void (PreviewWindow::*command)()) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->installEventFilter(this);
  connect(b, &QToolButton::clicked, this, command);
  return b;
}

void PreviewWindow::run(Report& report, QWidget* owner, const QString& caption) {
  run(report, owner, caption, {});
}

void PreviewWindow::run(Report& report, QWidget* owner, const QString& caption,
                        const std::function<void(PreviewWindow&)>& setup) {
  // A QPointer turns null if the window is destroyed during exec(), for instance together with its
  // owner; the test after exec() relies on that to avoid a second delete.
  QPointer<PreviewWindow> window = g_current;
  // An open window is reused as it stands: owner and caption count only for a new one.
  if (!window) {
    window = new PreviewWindow(owner, caption);
    g_current = window;
  }
  // Must come before setReport(), which clears the next-pages procedure: one registered in setup
  // would be lost, so it has to be registered later, during generation.
  if (setup) setup(*window);
  window->setReport(&report);
  window->setWindowState(window->windowState() | Qt::WindowMaximized);
  window->exec();
  if (window) {
    // The report outlives the window, so its pages are released here explicitly and do not go with
    // the delete.
    window->releasePages();
    delete window.data();
  }
  g_current = nullptr;
}

PreviewWindow* PreviewWindow::current() { return g_current; }

// Puts the window back to "nothing generated" for the given report. The old connection is cut
// first, so that an earlier report can no longer move the view. A null report leaves the window
// without a page connection.
void PreviewWindow::setReport(Report* report) {
  disconnect(pageConnection_);
  report_ = report;
  fechando_ = false;
  paginasConcluidas_ = false;
  generationEnded_ = false;
  nextPagesProcedure_ = nullptr;
  updatePrintButton();
  nextPages_->setEnabled(false);
  if (report_)
    pageConnection_ = connect(report_, &Report::pageAvailable, this, [this] {
      // Pages that arrive after the close was accepted leave the view alone.
      if (fechando_) return;
      view_->pagesChanged();
      refresh();
    });
}

// Gives the view the report's current store. prepare() makes a new store at each run, so a report
// that wants its pages seen as they arrive calls this from beforePrint or later.
void PreviewWindow::attachReport() {
  if (!report_) return;
  view_->setPageStore(report_->pageStore());
  refresh();
}

// Ends a slice and arms nextPages(). generating_ is left as it is, so when this is called within
// generate() the window still refuses to close until prepare() returns.
void PreviewWindow::enableNextPages() {
  paginasConcluidas_ = true;
  generationEnded_ = true;  // the slice is complete: its pages may be printed
  updatePrintButton();
  nextPages_->setEnabled(true);
}

void PreviewWindow::setNextPagesProcedure(std::function<void()> procedure) {
  nextPagesProcedure_ = std::move(procedure);
}

void PreviewWindow::showButton(QToolButton* button, bool shown) {
  // A button of a tool bar shows and hides through its action.
  for (QAction* action : toolBar_->actions())
    if (toolBar_->widgetForAction(action) == button) action->setVisible(shown);
}

// Allowing shows the button; it becomes usable only when the generation has ended as well.
void PreviewWindow::setPrintAllowed(bool allowed) {
  printAllowed_ = allowed;
  showButton(print_, allowed);
  updatePrintButton();
}

void PreviewWindow::setSaveAllowed(bool allowed, int cpi, int lpi) {
  saveAllowed_ = allowed;
  saveCpi_ = cpi;
  saveLpi_ = lpi;
  showButton(save_, allowed);
  updatePrintButton();
}

// The pages may be printed or saved once their generation (or slice) ended.
void PreviewWindow::updatePrintButton() {
  print_->setEnabled(printAllowed_ && generationEnded_);
  save_->setEnabled(saveAllowed_ && generationEnded_);
}

QString PreviewWindow::statusText() const { return pagePanel_->text(); }

void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, such as a restore after minimizing; the focus
  // then stays where the user had it.
  if (!event->spontaneous() && !view_->hasFocus()) view_->setFocus(Qt::OtherFocusReason);
  // A show during or after a generation, as showMaximized() may cause, must not start another one.
  if (!generationEnded_ && !generating_) timer_.start();
}

// Runs the report once and settles the window's state afterwards. A cancelled run ends here too,
// with the pages it managed to finish.
void PreviewWindow::generate() {
  timer_.stop();
  if (!report_) return;
  generating_ = true;
  generationEnded_ = false;
  updatePrintButton();
  // Events are handled while this runs, so the report may be gone on return; report_ is a QPointer
  // and is tested again below.
  report_->prepare();
  // A report that does not attach itself is shown once generated.
  if (report_ && !view_->pageStore()) attachReport();
  generating_ = false;
  // Has to be set before the close() below, which closeEvent() would refuse otherwise.
  generationEnded_ = true;
  updatePrintButton();
  // Nothing to show closes the window. For example, a report whose first needData() answers false
  // starts no page, its store counts 0, and the preview ends by itself.
  if (!report_ || !report_->pageStore() || report_->pageStore()->count() == 0) {
    if (view_->pageCount() == 0) {
      close();
      return;
    }
  }
  if (isMinimized()) showMaximized();
  refresh();
}

// Brings the page label and the four paging buttons in line with the view. On page 3 of 12 the
// label reads "Página 3/12" and all four are enabled; on page 12 next and last are disabled. With
// no pages the total shows as 1.
void PreviewWindow::refresh() {
  if (fechando_ && !view_->pageStore()) return;
  const int n = view_->pageCount();
  // A minimized window comes back as soon as there is a page to see.
  if (isMinimized() && n >= 1) showMaximized();
  const int p = view_->pageNumber();
  pagePanel_->setText(QStringLiteral("Página %1/%2").arg(p).arg(std::max(n, 1)));
  first_->setEnabled(p > 1);
  previous_->setEnabled(p > 1);
  next_->setEnabled(p < n);
  last_->setEnabled(p < n);
}

void PreviewWindow::firstPage() {
  if (fechando_) return;
  view_->setPageNumber(1);
  refresh();
}

// The keys call this too, with no disabled button to hold them back, so it tests the bound itself:
// on page 1 it just refreshes.
void PreviewWindow::previousPage() {
  if (fechando_) return;
  if (view_->pageNumber() > 1) view_->setPageNumber(view_->pageNumber() - 1);
  refresh();
}

void PreviewWindow::nextPage() {
  if (fechando_) return;
  if (view_->pageNumber() < view_->pageCount()) view_->setPageNumber(view_->pageNumber() + 1);
  refresh();
}

// Goes to the last page available so far; during a generation more may follow.
void PreviewWindow::lastPage() {
  if (fechando_) return;
  view_->setPageNumber(view_->pageCount());
  refresh();
}

// A checkable button toggles itself when clicked, so a second click on the pressed one would leave
// none pressed. Setting all three puts it back.
void PreviewWindow::pressZoom(QToolButton* pressed) {
  for (QToolButton* b : {zoomFit_, zoom100_, zoomWidth_}) b->setChecked(b == pressed);
}

void PreviewWindow::zoomWholePage() {
  if (fechando_) return;
  pressZoom(zoomFit_);
  view_->setZoom(PreviewView::Zoom::WholePage);
}

void PreviewWindow::zoomNormal() {
  if (fechando_) return;
  pressZoom(zoom100_);
  view_->setZoom(PreviewView::Zoom::Normal);
}

void PreviewWindow::zoomPageWidth() {
  if (fechando_) return;
  pressZoom(zoomWidth_);
  view_->setZoom(PreviewView::Zoom::PageWidth);
}

// Asks for a range through printDialog_ and sends those pages either to a printer or to a PDF
// file.
void PreviewWindow::print() {
  // Ctrl+P arrives here without the button, so its enabled state is the common gate: printing
  // allowed and generation ended.
  if (fechando_ || !print_->isEnabled()) return;
  const auto store = view_->pageStore();
  const int n = store ? store->count() : 0;
  if (n == 0) return;
  const QString job = report_ ? report_->title() : windowTitle();
  PrintChoice proposal;
  proposal.from = 1;
  proposal.to = n;
  proposal.pdfFile = pdfPathForJob(job);
  const std::optional<PrintChoice> choice = printDialog_(proposal, n);
  if (!choice) return;
  int from = 1, to = n;
  // A selection means the page on view: on page 4 both ends become 4. A range of 2 to 5 is taken
  // as answered, and everything else stays 1 to n.
  if (choice->range == PrintChoice::Range::Selection) {
    from = to = view_->pageNumber();
  } else if (choice->range == PrintChoice::Range::Pages) {
    from = choice->from;
    to = choice->to;
  }
  // An empty pdfFile means the printer. For a file the folder is created first; if that fails the
  // writing is skipped and the message below appears.
  const bool printed = choice->pdfFile.isEmpty()
                           ? printPages(*store, job, from, to, choice->printer)
                           : QDir().mkpath(QFileInfo(choice->pdfFile).absolutePath()) &&
                                 writePdf(*store, choice->pdfFile, job, from, to);
  if (!printed)
    showMessage(QStringLiteral("Não foi possível imprimir o relatório."), DialogType::Error);
}

// Asks for a file name, whose extension decides the format, and writes every page of the store to
// it.
void PreviewWindow::save() {
  if (fechando_ || !save_->isEnabled()) return;
  const auto store = view_->pageStore();
  const int n = store ? store->count() : 0;
  if (n == 0) return;
  FileRequest request;
  request.kind = FileRequest::Kind::Save;
  request.title = QStringLiteral("Salvar relatório");
  request.filter = QStringLiteral("Adobe Acrobat (PDF) (*.pdf);;Plain Text (TXT) (*.txt)");
  const std::optional<QString> chosen = dialogs().chooseFile(request);
  if (!chosen) return;
  QString path = *chosen;
  // Lower case makes "LISTA.TXT" a text file as well. Any other extension gives a PDF under the
  // name as typed: "vendas.v2" has the suffix "v2" and gets no ".pdf" added.
  const QString suffix = QFileInfo(path).suffix().toLower();
  const bool text = suffix == QStringLiteral("txt");
  // A name without an extension is saved as PDF, the first format offered.
  if (suffix.isEmpty()) path += QStringLiteral(".pdf");
  const QString title = report_ ? report_->title() : windowTitle();
  // Must be asked before writing, since afterwards the file may exist either way; the error text
  // depends on it.
  const bool anterior = QFileInfo::exists(path);
  std::error_code erro;
  const bool written = text ? writeText(*store, path, 1, n, saveCpi_, saveLpi_, &erro)
                            : writePdf(*store, path, title, 1, n, &erro);
  if (written) return;
  const QString nome = QDir::toNativeSeparators(path);
  // Why, where the system or the writer said it: a full disk named as one,
  // the earlier file said to be kept.
  if (erro)
    showMessage(cp1252ToQString(TextoGravacaoRecusada(erro.value(), qstringToCp1252(nome), anterior)),
                DialogType::Error);
  else
    showMessage(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(nome), DialogType::Error);
}

// Replaces the pages on view with the next slice. If the procedure calls enableNextPages() again
// the button returns; after the last slice it stays disabled.
void PreviewWindow::nextPages() {
  if (!paginasConcluidas_ || !nextPagesProcedure_) return;
  firstPage();
  // Cleared before the procedure runs, so that a second click meanwhile does nothing.
  paginasConcluidas_ = false;
  generationEnded_ = false;
  updatePrintButton();
  nextPages_->setEnabled(false);
  // The view lets go first, so that it does not show a store the report has already dropped.
  // Nothing below attaches the new one: that is left to the procedure, through attachReport().
  view_->setPageStore(nullptr);
  if (report_) report_->releasePageStore();
  refresh();
  generating_ = true;
  // Runs a copy, because the procedure may register its successor with setNextPagesProcedure() and
  // so replace the function object while it is executing.
  const auto procedure = nextPagesProcedure_;
  procedure();
  generating_ = false;
  generationEnded_ = true;
  updatePrintButton();
  refresh();
}

// During a run the click is handled inside the report's event pumping, so the close() after
// cancel() is still refused; the run has to unwind first.
void PreviewWindow::closeButton() {
  if (report_ && report_->generating()) report_->cancel();
  close();
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
  // Refused unless the end is reached: each return below keeps the window open.
  event->ignore();
  // Lets waiting events act before the flags are read. One of them may itself close the window,
  // which is why fechando_ is tested after this.
  QCoreApplication::processEvents();
  if (g_current != this && g_current != nullptr) return;
  if (fechando_) return;
  // While a generation (or a slice) runs the window stays.
  if (generating_ || (report_ && report_->generating()) || !generationEnded_) return;
  // Set before done(), so that commands, pages and further closes arriving from here on are turned
  // away. done() then ends the exec() in run().
  fechando_ = true;
  event->accept();
  done(QDialog::Rejected);
}

// The dialog's own reject() would hide the window at once; going through close() applies the
// checks of closeEvent().
void PreviewWindow::reject() { close(); }

void PreviewWindow::releasePages() {
  view_->setPageStore(nullptr);
  if (report_) report_->releasePageStore();
}

// Answers whether the key was used; false lets it go on to normal handling. Alt turns a step into
// a jump: Left is the previous page, Alt+Left the first.
bool PreviewWindow::handleKey(int key, Qt::KeyboardModifiers modifiers) {
  if (fechando_) return false;
  const bool alt = modifiers & Qt::AltModifier;
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_Left:
      alt ? firstPage() : previousPage();
      return true;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
      alt ? lastPage() : nextPage();
      return true;
    case Qt::Key_Home:
      firstPage();
      return true;
    case Qt::Key_End:
      lastPage();
      return true;
    case Qt::Key_M:
    case Qt::Key_P:
      if (modifiers & Qt::ControlModifier) {
        print();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
  // Handled before QDialog sees it, whose own Esc would not cancel a running report.
  if (event->key() == Qt::Key_Escape) {
    closeButton();
    return;
  }
  if (!handleKey(event->key(), event->modifiers())) QDialog::keyPressEvent(event);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter on a focused button is its press, as Space is: a tool button
    // leaves Enter to the window, which has no default button.
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Enter is consumed on a disabled button too, without a click. The keypad's Enter counts, its
    // own modifier being masked out above.
    if (auto* button = qobject_cast<QToolButton*>(watched); button && enter) {
      if (button->isEnabled()) button->click();
      return true;
    }
    // Runs for buttons as well as for the view, so the arrows turn pages instead of moving the
    // focus along the tool bar.
    if (handleKey(key->key(), key->modifiers())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

} // namespace platform::report
