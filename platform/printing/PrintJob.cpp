/*
 * Opens a print job either on a printer or, when the redirection variable is set, on a PDF writer,
 * behind the same paint device interface. Both public openers go through open(), which asks
 * pdfPathForJob first, so a printer is looked for only when that path is empty. In a PDF job,
 * pages flow from the painter through QPdfWriter and AtomicDevice into an AtomicFile. The caller
 * must end the painter before finish(), which commits that file; a printer job has nothing to
 * commit.
 */
#include "platform/printing/PrintJob.h"

#include "platform/files/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {
namespace {

constexpr int kPdfResolution = 1200;

// A job name as a file name: characters that file systems refuse or read as
// separators become "_".
QString fileNameOfJob(const QString& jobName) {
  QString name = jobName.trimmed();
  // Replaces character by character, so the length stays: "a/b: c" becomes "a_b_ c".
  for (QChar& c : name)
    if (c < QChar(32) || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QChar('_');
  // A blank name would otherwise give a file called just ".pdf", which is hidden on Unix.
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
    name = QStringLiteral("impressao");
  return name;
}

// The trailing "/" counts even when the folder does not exist yet; open() creates it afterwards.
// Without the slash, a path that does not exist is taken as a file.
bool namesFolder(const QString& target) {
  return target.endsWith(QChar('/')) || QFileInfo(target).isDir();
}

// What the PDF writer writes goes into the new content of the file.
class AtomicDevice : public QIODevice {
public:
  explicit AtomicDevice(AtomicFile& file) : file_(file) { open(QIODevice::WriteOnly); }
  // Sequential means no seeking: bytes reach the file strictly in the order the writer produces
  // them.
  bool isSequential() const override { return true; }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    // A failed write is reported as -1, the QIODevice sign for an error, never as a partial count.
    return file_.write(data, static_cast<std::size_t>(size)) ? size : -1;
  }

private:
  AtomicFile& file_;
};

} // namespace

QString pdfPathForJob(const QString& jobName) {
  const QString target = qEnvironmentVariable(kPrintToPdfVariable);
  if (target.isEmpty()) return {};
  if (!namesFolder(target)) return QFileInfo(target).absoluteFilePath();
  const QDir folder(target);
  const QString base = fileNameOfJob(jobName);
  QString path = folder.absoluteFilePath(base + QStringLiteral(".pdf"));
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = folder.absoluteFilePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
  return path;
}

std::unique_ptr<PrintJob> PrintJob::openDefaultPrinter(const QString& jobName,
                                                       QPageLayout::Orientation orientation,
                                                       Colour colour, const QPageSize& paper) {
  // The false keeps the printer's own paper setting, so here the paper argument shapes only a
  // redirected PDF.
  return open(QString(), jobName, orientation, colour, paper, false);
}

std::unique_ptr<PrintJob> PrintJob::openPrinter(const QString& printerName, const QString& jobName,
                                                QPageLayout::Orientation orientation, const QPageSize& paper) {
  return open(printerName, jobName, orientation, Colour::Colour, paper, true);
}

std::unique_ptr<PrintJob> PrintJob::open(const QString& printerName, const QString& jobName,
                                         QPageLayout::Orientation orientation, Colour colour,
                                         const QPageSize& paper, bool paperOnPrinter) {
  const QString pdfPath = pdfPathForJob(jobName);
  if (!pdfPath.isEmpty()) {
    // Creates missing parent folders too, and succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(pdfPath).absolutePath())) return nullptr;
    // A job of the folder has a name of its own: never one that appeared
    // meanwhile.
    auto file = std::make_unique<AtomicFile>();
    const std::string local = QFile::encodeName(pdfPath).toStdString();
    if (!(namesFolder(qEnvironmentVariable(kPrintToPdfVariable)) ? file->createNew(local) : file->create(local)))
      return nullptr;
    auto device = std::make_unique<AtomicDevice>(*file);
    auto pdf = std::make_unique<QPdfWriter>(&static_cast<QIODevice&>(*device));
    pdf->setTitle(jobName);
    pdf->setResolution(kPdfResolution);
    pdf->setPageLayout(QPageLayout(paper, orientation, QMarginsF(0, 0, 0, 0)));
    std::unique_ptr<PrintJob> job(new PrintJob(std::move(pdf), pdfPath, true));
    // Moving the pointers leaves the objects where they are, so the writer's pointer to the device
    // and the device's reference to the file stay valid.
    job->pdfFile_ = std::move(file);
    job->pdfDevice_ = std::move(device);
    return job;
  }

  QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(printerName);
  // An unknown printer name yields a null info, and so ends here just as an empty name does.
  if (info.isNull()) info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (!printer->isValid()) return nullptr;
  printer->setDocName(jobName);
  if (paperOnPrinter) printer->setPageSize(paper);
  printer->setPageOrientation(orientation);
  printer->setCopyCount(1);
  printer->setColorMode(colour == Colour::Monochrome ? QPrinter::GrayScale : QPrinter::Color);
  return std::unique_ptr<PrintJob>(new PrintJob(std::move(printer), info.printerName(), false));
}

bool printingToPdf() { return !qEnvironmentVariableIsEmpty(kPrintToPdfVariable); }

bool printingAvailable() { return printingToPdf() || !QPrinterInfo::availablePrinterNames().isEmpty(); }

PrintJob::PrintJob(std::unique_ptr<QPagedPaintDevice> device, QString destination, bool toPdf)
    : device_(std::move(device)), destination_(std::move(destination)), toPdf_(toPdf) {}

PrintJob::~PrintJob() {
  // The writer goes before the device and the file it writes into.
  device_.reset();
}

bool PrintJob::finish() {
  if (!pdfFile_) return true;
  // Once closed, the device refuses further writes, so nothing can be added after the commit.
  if (pdfDevice_) pdfDevice_->close();
  if (pdfFile_->commit()) return true;
  error_ = pdfFile_->error();
  return false;
}

int PrintJob::resolution() const { return device_->logicalDpiX(); }

} // namespace platform
