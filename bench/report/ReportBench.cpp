// A 1,000-page list report: generation into recorded pages, then the PDF
// file, as the preview and a direct print to PDF do it.
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace platform::report;

namespace {

constexpr int kPages = 1000;

// Page header of three lines, 40 rows of six fields a page, page footer
// with the page number.
struct Lista {
  // The callbacks capture this and read n when the report runs, so a Lista must stay at the
  // address where it was built; copying or moving it would leave them pointing at the old object.
  Lista() : report("Lista") {
    const double w = report.bandWidth();
    Band& header = report.addBand(BandType::PageHeader, 200);
    header.addLabel("t", {0, 0, w, 80}, "Relação de beneficiários").font = sansFont(14, true);
    header.addLabel("a", {0, 100, 800, 40}, "Ano-calendário: 2009");
    header.addLabel("n", {0, 150, 1200, 40}, "Nome empresarial: EMPRESA DE TESTE LTDA");
    header.addLine({0, 195, w, 0});
    Band& row = report.addBand(BandType::Detail, 60);
    // Pads to three digits: n = 7 gives 007.444.777-35, and n = 1000 starts again at 000.
    row.addLabel("ni", {0, 10, 300, 40}, [this] { return QString("%1.444.777-35").arg(n % 1000, 3, 10, QChar('0')); });
    row.addLabel("nome", {320, 10, 700, 40}, [this] { return QString("BENEFICIÁRIO NÚMERO %1").arg(n); });
    row.addLabel("cod", {1030, 10, 100, 40}, "0561");
    row.addLabel("rend", {1140, 10, 250, 40}, [this] { return QString("%1,00").arg(n * 7 % 100000); }, Align::Right);
    row.addLabel("ded", {1400, 10, 200, 40}, [this] { return QString("%1,50").arg(n % 9000); }, Align::Right);
    row.addLabel("irrf", {1610, 10, 200, 40}, [this] { return QString("%1,25").arg(n % 7000); }, Align::Right);
    Band& footer = report.addBand(BandType::PageFooter, 100);
    footer.addLine({0, 10, w, 0});
    footer.addLabel("v", {0, 30, 300, 40}, "Versão 1.0");
    footer.addLabel("p", {w - 300, 30, 300, 40}, [this] { return QString("Página %1").arg(report.pageNumber()); },
                    Align::Right);
    // Rows that fill exactly kPages pages.
    const double room = PageStore(report.paper(), report.orientation()).pageSize().height() -
                        report.margins().top() - report.margins().bottom() - 200 - 100;
    // The cast drops the part of a row that does not fit: 40 rows a page give 40,000 in all. The
    // 200, 100 and 60 repeat the heights of the header, footer and detail bands and must change
    // with them.
    rows = kPages * static_cast<int>(room / 60);
    // Advances n before the row is printed, so the labels see 1 for the first row and rows for the
    // last; the next call returns false and ends the list.
    report.needData = [this] {
      if (n >= rows) return false;
      ++n;
      return true;
    };
    // Without the reset, a second run would find n already at rows and print no details.
    report.beforePrint = [this] { n = 0; };
  }
  Report report;
  int rows = 0;
  int n = 0;
};

// A new Lista each time puts building the bands, generation and the PDF inside the measurement.
// The page counter lets the reader confirm that 1,000 pages came out.
void ThousandPagesToPdf(benchmark::State& state) {
  QTemporaryDir dir;
  for (auto _ : state) {
    Lista lista;
    lista.report.prepare();
    const PageStore& store = *lista.report.pageStore();
    if (!writePdf(store, QDir(dir.path()).filePath("lista.pdf"), "Lista", 1, store.count()))
      state.SkipWithError("the PDF was not written");
    state.counters["pages"] = store.count();
  }
}
BENCHMARK(ThousandPagesToPdf)->Unit(benchmark::kSecond)->Iterations(3);

// The same work without the PDF, so subtracting it from ThousandPagesToPdf gives roughly the cost
// of writing the file.
void ThousandPagesGenerated(benchmark::State& state) {
  for (auto _ : state) {
    Lista lista;
    lista.report.prepare();
    benchmark::DoNotOptimize(lista.report.pageStore()->count());
  }
}
BENCHMARK(ThousandPagesGenerated)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the application object is constructed, so this must come
  // first. A value already set by the caller is respected.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
