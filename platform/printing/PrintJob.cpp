#include "platform/printing/PrintJob.h"

#include <QDir>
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
  for (QChar& c : name)
    if (c < QChar(32) || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QChar('_');
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
    name = QStringLiteral("impressao");
  return name;
}

bool namesFolder(const QString& target) {
  return target.endsWith(QChar('/')) || QFileInfo(target).isDir();
}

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
    if (!QDir().mkpath(QFileInfo(pdfPath).absolutePath())) return nullptr;
    auto pdf = std::make_unique<QPdfWriter>(pdfPath);
    pdf->setTitle(jobName);
    pdf->setResolution(kPdfResolution);
    pdf->setPageLayout(QPageLayout(paper, orientation, QMarginsF(0, 0, 0, 0)));
    return std::unique_ptr<PrintJob>(new PrintJob(std::move(pdf), pdfPath, true));
  }

  QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(printerName);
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

PrintJob::~PrintJob() = default;

int PrintJob::resolution() const { return device_->logicalDpiX(); }

} // namespace platform
