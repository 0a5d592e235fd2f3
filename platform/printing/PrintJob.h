#pragma once
// One print job on the system's default printer, taken without a dialog.
//
// When the environment variable SUITE_PRINT_TO_PDF is set, every job goes to
// a PDF file instead of a printer (the job's paper, A4 unless given; no
// margins, 1200 dpi):
//   - a path naming an existing folder, or ending in "/", is a folder that
//     gets one file per job, named after the job ("BOLK preto.pdf"); a job
//     whose file already exists there gets " (2)", " (3)", ... so that no
//     earlier job is overwritten;
//   - any other path is the file that each job (re)writes.
// A PDF is written beside its file through the one writer (AtomicFile.h)
// and takes the file's name only at finish(), whole: the file it replaces
// keeps its permissions, a link to it stays a link, and a job given up, or
// failed, leaves it as it was. A job of the folder never replaces a file
// that took its name meanwhile.
//
// Usage:
//   auto job = platform::PrintJob::openDefaultPrinter("Relatório", QPageLayout::Portrait);
//   if (!job) ...no printer...
//   QPainter painter;
//   if (!painter.begin(&job->device())) ...cannot print...   // starts the job
//   ...draw, job->device().newPage()...
//   if (!painter.end() || !job->finish()) ...               // ends and spools it
//
// Painter coordinates are device pixels from the top-left corner of the
// printable area; resolution() gives pixels per inch.

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QString>
#include <memory>
#include <system_error>

class QIODevice;

namespace platform {

class AtomicFile;

inline constexpr const char* kPrintToPdfVariable = "SUITE_PRINT_TO_PDF";

class PrintJob {
public:
  enum class Colour { Colour, Monochrome };

  // nullptr when there is no default printer (and no PDF redirection), or
  // the PDF folder cannot be made, or its file not written (a read-only
  // file, say).
  static std::unique_ptr<PrintJob> openDefaultPrinter(const QString& jobName,
                                                      QPageLayout::Orientation orientation,
                                                      Colour colour = Colour::Colour,
                                                      const QPageSize& paper = QPageSize(QPageSize::A4));
  // A job on the named printer; an empty or unknown name takes the default
  // printer. PDF redirection wins as above.
  static std::unique_ptr<PrintJob> openPrinter(const QString& printerName, const QString& jobName,
                                               QPageLayout::Orientation orientation, const QPageSize& paper);
  ~PrintJob();  // a job not finished leaves its PDF file as it was
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  QPagedPaintDevice& device() { return *device_; }
  // Pixels per inch of the device.
  int resolution() const;
  // The printer's name, or the PDF file's path.
  const QString& destination() const { return destination_; }
  bool toPdf() const { return toPdf_; }
  // After the painter ended: the PDF takes its file's name (true at once on
  // a printer). False with error() set: the file is as it was.
  bool finish();
  // Why the PDF could not be written (the system's or the writer's error);
  // empty when it was.
  const std::error_code& error() const { return error_; }

private:
  static std::unique_ptr<PrintJob> open(const QString& printerName, const QString& jobName,
                                        QPageLayout::Orientation orientation, Colour colour,
                                        const QPageSize& paper, bool paperOnPrinter);
  PrintJob(std::unique_ptr<QPagedPaintDevice> device, QString destination, bool toPdf);

  // The PDF's own file and the device the writer writes into; they outlive
  // the writer (declared before it).
  std::unique_ptr<AtomicFile> pdfFile_;
  std::unique_ptr<QIODevice> pdfDevice_;
  std::unique_ptr<QPagedPaintDevice> device_;
  QString destination_;
  bool toPdf_;
  std::error_code error_;
};

// The PDF file a job of this name would be written to under the current
// SUITE_PRINT_TO_PDF, or an empty text when jobs go to a printer.
QString pdfPathForJob(const QString& jobName);

// True when SUITE_PRINT_TO_PDF sends every job to PDF files.
bool printingToPdf();

// True when a job can be opened at all: a printer is installed or jobs go
// to PDF files.
bool printingAvailable();

} // namespace platform
