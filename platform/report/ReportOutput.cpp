#include "platform/report/ReportOutput.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/Report.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <map>

namespace platform::report {
namespace {

bool clampRange(const PageStore& store, int& first, int& last) {
  first = std::max(first, 1);
  last = std::min(last, store.count());
  return first <= last;
}

// Draws the range on a paged device whose painter is already active;
// `origin` is the paper's top-left corner in device pixels.
bool paintRange(QPainter& painter, QPagedPaintDevice& device, const PageStore& store, int first, int last,
                double scale, QPointF origin) {
  for (int n = first; n <= last; ++n) {
    if (n > first && !device.newPage()) return false;
    painter.save();
    painter.translate(origin);
    paintPage(painter, store, n, scale);
    painter.restore();
  }
  return true;
}

} // namespace

void paintPage(QPainter& painter, const PageStore& store, int number, double scale) {
  painter.save();
  painter.scale(scale, scale);
  const RecordedPage& page = store.page(number);
  // A picture plays back scaled by the ratio of the device's resolution to
  // the one it was recorded at; the page is laid out in report units
  // whatever the device, so that ratio is undone.
  if (const QPaintDevice* device = painter.device()) {
    const double fx = double(page.picture.logicalDpiX()) / device->logicalDpiX();
    const double fy = double(page.picture.logicalDpiY()) / device->logicalDpiY();
    painter.save();
    painter.scale(fx, fy);
    painter.drawPicture(0, 0, page.picture);
    painter.restore();
  } else {
    painter.drawPicture(0, 0, page.picture);
  }
  painter.setPen(Qt::black);
  // Setting a font resolves it afresh, and a freshly resolved font looks its
  // glyphs up again: runs in the font already set keep it.
  const QFont* current = nullptr;
  for (const TextRun& run : page.texts) {
    if (!current || run.font != *current) {
      painter.setFont(run.font);
      current = &run.font;
    }
    painter.drawText(run.baseline, run.text);
  }
  painter.restore();
}

// The file replaces one of that name only once it is whole.
bool writePdf(const PageStore& store, const QString& path, const QString& title, int first, int last,
              std::error_code* error) {
  if (error) error->clear();
  if (!clampRange(store, first, last)) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadWrite);
  QPdfWriter pdf(&buffer);
  pdf.setTitle(title);
  pdf.setCreator(title);
  constexpr int kResolution = 1200;
  pdf.setResolution(kResolution);
  pdf.setPageLayout(QPageLayout(store.paper(), store.orientation(), QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  const bool drawn = paintRange(painter, pdf, store, first, last, kResolution / kUnitsPerInch, QPointF());
  if (!painter.end() || !drawn) return false;
  std::error_code ec;
  const bool ok = writeFileAtomically(QFile::encodeName(path).toStdString(),
                                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), ec);
  if (error) *error = ec;
  return ok;
}

bool printPages(const PageStore& store, const QString& jobName, int first, int last, const QString& printerName) {
  if (!clampRange(store, first, last)) return false;
  auto job = PrintJob::openPrinter(printerName, jobName, store.orientation(), store.paper());
  if (!job) return false;
  QPainter painter;
  if (!painter.begin(&job->device())) return false;
  // Painter coordinates start at the printable area; the pages are laid out
  // on the whole paper.
  const int dpi = job->resolution();
  const QRect paint = job->device().pageLayout().paintRectPixels(dpi);
  const QRect full = job->device().pageLayout().fullRectPixels(dpi);
  const QPointF origin(full.left() - paint.left(), full.top() - paint.top());
  const bool drawn = paintRange(painter, job->device(), store, first, last, dpi / kUnitsPerInch, origin);
  return painter.end() && drawn && job->finish();
}

bool printReport(Report& report, const QString& jobName, const std::function<bool()>& again,
                 const QString& printerName) {
  do {
    if (!report.prepare()) {
      report.releasePageStore();
      return false;
    }
    const auto pages = report.pageStore();
    const bool printed = !pages || pages->count() == 0 || printPages(*pages, jobName, 1, pages->count(), printerName);
    report.releasePageStore();
    if (!printed) return false;
  } while (again && again());
  return true;
}

QString renderText(const PageStore& store, int first, int last, int cpi, int lpi) {
  QString out;
  if (!clampRange(store, first, last)) return out;
  const double cellWidth = kUnitsPerInch / cpi;
  const double cellHeight = kUnitsPerInch / lpi;
  for (int n = first; n <= last; ++n) {
    std::map<int, QString> lines;
    for (const TextRun& run : store.page(n).texts) {
      // The baseline sits near the bottom of its line cell.
      const int line = std::max(0, static_cast<int>(std::floor(run.baseline.y() / cellHeight)));
      const int size = static_cast<int>(run.text.size());
      const int at = static_cast<int>(std::lround(run.anchor / cellWidth));
      const int column = std::max(0, run.align == Align::Left    ? at
                                     : run.align == Align::Right ? at - size
                                                                 : at - size / 2);
      QString& text = lines[line];
      if (text.size() < column) text += QString(column - text.size(), QChar(' '));
      text.replace(column, run.text.size(), run.text);
    }
    const int lastLine = lines.empty() ? -1 : lines.rbegin()->first;
    for (int line = 0; line <= lastLine; ++line) {
      auto it = lines.find(line);
      if (it != lines.end()) {
        QString text = it->second;
        while (text.endsWith(QChar(' '))) text.chop(1);
        out += text;
      }
      out += QStringLiteral("\r\n");
    }
    out += QChar('\f');
  }
  return out;
}

bool writeText(const PageStore& store, const QString& path, int first, int last, int cpi, int lpi,
               std::error_code* error) {
  std::error_code ec;
  const bool ok = writeFileAtomically(QFile::encodeName(path).toStdString(),
                                      qstringToCp1252(renderText(store, first, last, cpi, lpi)), ec);
  if (error) *error = ec;
  return ok;
}

} // namespace platform::report
