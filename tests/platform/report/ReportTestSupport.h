#pragma once
// Shared by the report engine tests: a small sample report and readers of
// generated PDF files (poppler's pdftotext and pdfinfo).

#include "platform/report/Report.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace reporttest {

inline QString run(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Text of the PDF page by page (pdftotext keeps the layout).
inline QStringList pdfPages(const QString& pdf) {
  QStringList pages = run("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).split(QChar('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

inline int pdfPageCount(const QString& pdf) {
  const auto m = QRegularExpression("Pages: +(\\d+)").match(run("pdfinfo", {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A list of `records` numbered rows under a page header, with the page
// number "Página n" in the footer; rows are grouped by tens, each group with
// a header "Grupo g" and a footer "Fim do grupo g".
struct SampleReport {
  explicit SampleReport(int records) : total(records) {
    using namespace platform::report;
    report = std::make_unique<Report>("Amostra");
    Report& r = *report;
    Band& header = r.addBand(BandType::PageHeader, 150);
    header.addLabel("titulo", {0, 20, 1900, 80}, "Relatório de amostra").font = sansFont(14, true);
    header.addLine({0, 140, 1900, 0});
    r.addBand(BandType::Title, 60).addLabel("abertura", {0, 0, 1900, 50}, "Abertura do relatório");
    Band& detail = r.addBand(BandType::Detail, 50);
    detail.addLabel("linha", {0, 5, 800, 45}, [this] { return QString("Linha %1").arg(current); });
    detail.addLabel("valor", {800, 5, 600, 45}, [this] { return QString("%1,00").arg(current * 10); }, Align::Right);
    Band& groupHeader = r.addBand(BandType::GroupHeader, 60);
    groupHeader.addLabel("grupo", {0, 5, 800, 45}, [this] { return QString("Grupo %1").arg(group()); });
    Band& groupFooter = r.addBand(BandType::GroupFooter, 60);
    groupFooter.addLabel("fim", {0, 5, 800, 45}, [this] { return "Fim do grupo " + report->groupKey(0); });
    r.addGroup([this] { return QString::number(group()); }, &groupHeader, &groupFooter);
    r.addBand(BandType::Summary, 60).addLabel("soma", {0, 5, 800, 45}, "Fim do relatório");
    Band& footer = r.addBand(BandType::PageFooter, 80);
    footer.addLine({0, 5, 1900, 0});
    footer.addLabel("pagina", {1400, 20, 500, 45}, [this] { return QString("Página %1").arg(report->pageNumber()); },
                    Align::Right);
    r.beforePrint = [this] { current = 0; };
    r.needData = [this] {
      if (current >= total) return false;
      ++current;
      return true;
    };
  }
  // Group of the current row.
  int group() const { return (std::max(current, 1) - 1) / 10 + 1; }

  int total;
  int current = 0;
  std::unique_ptr<platform::report::Report> report;
};

} // namespace reporttest
