#pragma once
// What the report benchmarks measure against: the engine's own plain list
// of a given page count, and clocks around a call.

#include "bench/comum/BenchVesk.h"
#include "platform/report/Report.h"

#include <chrono>
#include <functional>

namespace benchrelatorios {

// Seconds that f takes.
inline double Mede(const std::function<void()>& f) {
  const auto inicio = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Processor seconds of the whole process (the database engine's threads
// included) that f takes: steadier than the clock on a shared machine.
inline double MedeCpu(const std::function<void()>& f) {
  const double inicio = benchvesk::SegundosCpu();
  f();
  return benchvesk::SegundosCpu() - inicio;
}

// The engine's own list: header, one row of six fields a line, footer, as
// many rows as fill `paginas` pages (A4 landscape unless told otherwise).
struct ListaSimples {
  explicit ListaSimples(int paginas, QPageLayout::Orientation orientacao = QPageLayout::Landscape,
                        const QPageSize& papel = QPageSize(QPageSize::A4))
      : r("Lista") {
    using namespace platform::report;
    r.setPaper(papel);
    r.setOrientation(orientacao);
    const double w = r.bandWidth();
    Band& header = r.addBand(BandType::PageHeader, 437);
    header.addLabel("t", {0, 0, w, 80}, "Lista de beneficiários").font = sansFont(14, true);
    header.addLabel("a", {0, 100, 800, 40}, "Ano-calendário: 2009");
    header.addLine({0, 430, w, 0});
    Band& row = r.addBand(BandType::Detail, 61);
    row.addLabel("nome", {0, 10, 860, 40}, [this] { return QString("BENEFICIARIO %1").arg(n); });
    row.addLabel("ni", {870, 10, 330, 40}, [this] { return QString("%1.444.777-35").arg(n % 1000, 3, 10, QChar('0')); });
    row.addLabel("cod", {1210, 10, 100, 40}, "3208");
    row.addLabel("rend", {1380, 10, 360, 40}, [this] { return QString("%1,00").arg(n * 7 % 100000); }, Align::Right);
    row.addLabel("ded", {1780, 10, 360, 40}, "0,00", Align::Right);
    row.addLabel("irrf", {2200, 10, 360, 40}, [this] { return QString("%1,25").arg(n % 7000); }, Align::Right);
    Band& footer = r.addBand(BandType::PageFooter, 150);
    footer.addLine({0, 10, w, 0});
    footer.addLabel("p", {w - 300, 30, 300, 40}, [this] { return QString("Página %1").arg(r.pageNumber()); },
                    Align::Right);
    const double espaco = PageStore(r.paper(), r.orientation()).pageSize().height() - r.margins().top() -
                          r.margins().bottom() - 437 - 150;
    linhas = paginas * static_cast<int>(espaco / 61);
    r.needData = [this] { return n++ < linhas; };
  }
  platform::report::Report r;
  int n = 0;
  int linhas = 0;
};

} // namespace benchrelatorios
