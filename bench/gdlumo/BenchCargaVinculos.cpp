// Loads 50,000 employee links into the work table Te8vinc (structure and
// eleven-field key of Bd8vinc), as the file loader does, in batches; then
// walks them in key order, as the consistency run and the writer do.
#include "gdlumo/data/TabelasEstrutura.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace platform::table;

namespace {

// The width is a minimum: zeros(7, 2) gives "07", while a number with more digits than the width
// is kept whole.
std::string zeros(long long n, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, n);
  return text;
}

// Te8vinc takes its structure from Bd8vinc, so preparaBanco must have created that table first.
// One batch spans all the inserts, and the table is closed before returning so that a caller can
// open it exclusively.
void carrega(const Database& banco, long long linhas) {
  gdlumo::CriaTabelaPelaEstrutura("Bd8vinc", "Te8vinc", banco.folder().string(), true);
  {
    Table vinc(banco, "Te8vinc");
    vinc.open(OpenMode::Exclusive);
    vinc.beginBatch();
    for (long long i = 0; i < linhas; ++i) {
      vinc.insert();
      vinc.setValue("AnBase", "2009");
      // 500 consecutive links share an establishment: i = 499 ends in "00", i = 500 in "01" and i
      // = 49,999 in "99". Past 50,000 rows the codes start again at "00".
      vinc.setValue("CoCgcCeiEstabelecimento", "112223330001" + zeros(i / 500 % 100, 2));
      vinc.setValue("NuPrefixoEstabelecimento", "01");
      // The base already has eleven digits, so adding i keeps the width and gives each link its
      // own number.
      vinc.setValue("CoPisPasepEmpregado", zeros(10000000000LL + i, 11));
      vinc.setValue("DaAdmissaoEmpregado", "01022005");
      vinc.setValue("NoEmpregado", "EMPREGADO DE TESTE NUMERO " + std::to_string(i));
      vinc.setValue("NuSequencialRegistro", zeros(i + 2, 6));
      vinc.setValue("InInscrEstabelecimento", "1");
      vinc.setValue("CoCbo", "411010");
      vinc.setValue("VaSalContratualEmpregado", "000150000");
      for (const char* mes : {"VaJaneiroEmpregado", "VaFevereiroEmpregado", "VaMarcoEmpregado", "VaAbrilEmpregado",
                              "VaMaioEmpregado", "VaJunhoEmpregado", "VaJulhoEmpregado", "VaAgostoEmpregado",
                              "VaSetembroEmpregado", "VaOutubroEmpregado", "VaNovembroEmpregado",
                              "VaDezembroEmpregado"})
        vinc.setValue(mes, "000150000");
      vinc.post();
    }
    vinc.endBatch();
    vinc.close();
  }
}

// Creates just the one table of the script that carrega needs. The database lives in dir, so
// callers declare dir first and it is destroyed last.
void preparaBanco(QTemporaryDir& dir, std::unique_ptr<Database>& banco) {
  banco = std::make_unique<Database>("GDLUMO", std::filesystem::path(dir.path().toStdString()));
  for (const auto& t : readTableScript(GDLUMO_TABLE_SCRIPT))
    if (t.name == "Bd8vinc") banco->createTable(t.name, t.structure);
}

// The time per iteration includes creating Te8vinc as well as filling it.
void CargaVinculos(benchmark::State& state) {
  QTemporaryDir dir;
  std::unique_ptr<Database> banco;
  preparaBanco(dir, banco);
  for (auto _ : state) carrega(*banco, state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void PercorreVinculos(benchmark::State& state) {
  QTemporaryDir dir;
  std::unique_ptr<Database> banco;
  preparaBanco(dir, banco);
  // Loaded once, ahead of the timed loop, so only the walk is measured.
  carrega(*banco, state.range(0));
  Table vinc(*banco, "Te8vinc");
  vinc.open(OpenMode::Exclusive);
  // With the range, as when walking the links of one base year or establishment.
  if (state.range(1)) vinc.setRange({"2009"});
  for (auto _ : state) {
    long long n = 0;
    // Reading a field on each row makes the walk fetch data instead of just moving the cursor; the
    // sum goes to DoNotOptimize so the reads are kept.
    for (vinc.first(); !vinc.eof(); vinc.next()) n += static_cast<long long>(vinc.value("NoEmpregado").size());
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(CargaVinculos)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The second argument turns the range on. Every row has base year 2009, so both runs visit the
// same 50,000 rows and their difference is the cost of the range.
BENCHMARK(PercorreVinculos)->Args({50000, 0})->Args({50000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
