#pragma once
// The print preview window. It generates its report when first shown (from
// a one-shot timer, so that the window is drawn first), shows the pages as
// they arrive, pages, zooms and prints a page range, and supports reports
// produced in slices: the report ends a slice with enableNextPages() and
// registers with setNextPagesProcedure() the procedure that produces the
// next one, which the button "next set of pages" calls.
//
// Closing is refused while a generation runs: the close button first
// cancels it, and a second request closes the window.
//
// At most one preview exists: run() creates it (or reuses the open one),
// shows it modally and deletes it when it closes; current() is the open one.
//
// A program may switch on the save command ("Salvar"), hidden otherwise:
// it writes the generated pages to a PDF file or, for a name ending in
// ".txt", to plain text on a character grid in CP1252.
//
// Esc is the close button; Ctrl+P (or Ctrl+M) prints; every button has a
// mnemonic and is a stop of Tab, and the pages show when they have the
// keyboard (they have it at opening). Enter on a focused button presses
// it, as Space does.

#include "platform/report/PreviewView.h"
#include "platform/report/Report.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolBar;
class QToolButton;

namespace platform::report {

// What the print dialog answers.
struct PrintChoice {
  enum class Range { All, Selection, Pages };
  Range range = Range::All;
  int from = 1;
  int to = 1;
  QString printer;  // empty: the default printer
  // The PDF file the pages are written to when print jobs go to PDF files
  // (SUITE_PRINT_TO_PDF); empty: a printer.
  QString pdfFile;
};

class PreviewWindow : public QDialog {
  Q_OBJECT

public:
  // The print dialog: gets the proposal (all pages, from 1 to the pages
  // available, and the PDF file when jobs go to PDF files) and answers the
  // choice, or nothing when cancelled.
  using PrintDialog = std::function<std::optional<PrintChoice>(const PrintChoice& proposal, int pages)>;

  PreviewWindow(QWidget* owner, const QString& caption);
  ~PreviewWindow() override;

  // Shows `report` in the preview, modally, and returns when it closed;
  // the window and the pages are gone then.
  static void run(Report& report, QWidget* owner, const QString& caption);
  // The same; `setup` adjusts the window (print, save) before it shows.
  static void run(Report& report, QWidget* owner, const QString& caption,
                  const std::function<void(PreviewWindow&)>& setup);
  static PreviewWindow* current();

  // Sets the report to generate at the next showing.
  void setReport(Report* report);
  Report* report() const { return report_; }

  // The report's calls during generation.
  void attachReport();
  void enableNextPages();
  void setNextPagesProcedure(std::function<void()> procedure);

  // Without a printer the preview offers no printing (and still closes);
  // a new window allows it when printing is available.
  void setPrintAllowed(bool allowed);
  // Offers the save command; text files get `cpi` characters per inch and
  // `lpi` lines per inch.
  void setSaveAllowed(bool allowed, int cpi = 10, int lpi = 6);
  // The system print dialog unless replaced (tests script it).
  void setPrintDialog(PrintDialog dialog) { printDialog_ = std::move(dialog); }

  // State for the window's own tests and callers.
  PreviewView& view() { return *view_; }
  bool generationEnded() const { return generationEnded_; }
  bool closing() const { return fechando_; }
  QString statusText() const;

  // The buttons' commands.
  void firstPage();
  void previousPage();
  void nextPage();
  void lastPage();
  void zoomWholePage();
  void zoomNormal();
  void zoomPageWidth();
  void print();
  void save();
  void nextPages();
  void closeButton();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

private:
  void generate();
  void refresh();
  bool handleKey(int key, Qt::KeyboardModifiers modifiers);
  void releasePages();
  void updatePrintButton();
  void showButton(QToolButton* button, bool shown);
  void pressZoom(QToolButton* pressed);
  QToolButton* addButton(const QString& name, const QString& hint, void (PreviewWindow::*command)());

  QPointer<Report> report_;
  QToolBar* toolBar_;
  PreviewView* view_;
  QLabel* pagePanel_;
  QToolButton* zoomFit_;
  QToolButton* zoom100_;
  QToolButton* zoomWidth_;
  QToolButton* first_;
  QToolButton* previous_;
  QToolButton* next_;
  QToolButton* last_;
  QToolButton* print_;
  QToolButton* save_;
  QToolButton* nextPages_;
  QToolButton* close_;
  QTimer timer_;
  QMetaObject::Connection pageConnection_;
  PrintDialog printDialog_;
  std::function<void()> nextPagesProcedure_;
  bool fechando_ = false;
  bool paginasConcluidas_ = false;
  bool generationEnded_ = false;
  bool printAllowed_ = true;
  bool saveAllowed_ = false;
  int saveCpi_ = 10;
  int saveLpi_ = 6;
  bool generating_ = false;
};

} // namespace platform::report
