// Withholding-code lookups after the first load of a year: each iteration
// makes 100,000 lookups alternating between codes, so that the one-row cache
// never answers. Run from the optimised build with the databases laid out:
//   build/<name>-rel/bench/vesk2010-codigos/vesk2010_codigos_bench

#include "bench/comum/BenchVesk.h"
#include "platform/files/Paths.h"
#include "vesk2010/model/declaracao/CodigoRetencao.h"
#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

using namespace benchvesk;

namespace {

void Consultas(benchmark::State& state) {
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  fs::create_directories(programa / "DADOS");
  std::error_code ec;
  fs::copy_file(PastaDados() / "Vesk.FDB", programa / "DADOS" / "Vesk.FDB", ec);
  if (ec) {
    state.SkipWithError("databases not built (build target vesk2010_databases)");
    return;
  }
  platform::setProgramFolder(programa);
  {
    vesk::TVesk vesk;
    vesk::TColecaoCodigoRetencao codigos(&vesk);
    const char* const lista[] = {"0561", "0588", "1708", "3426"};
    vesk::TCodigoRetencao linha;
    linha.Ano = "2009";
    linha.DefineAnexo("0");
    linha.DefineCodigo("0561");
    if (!codigos.CarregaCodigo(linha)) state.SkipWithError("code 0561 not found");  // first load
    constexpr int kConsultas = 100000;
    for (auto _ : state) {
      for (int i = 0; i < kConsultas; ++i) {
        linha.Ano = "2009";
        linha.DefineAnexo("0");
        linha.DefineCodigo(lista[i & 3]);
        benchmark::DoNotOptimize(codigos.CarregaCodigo(linha));
      }
    }
    state.SetItemsProcessed(state.iterations() * kConsultas);
  }
  vesk::TColecao::FechaConexoes();
}

} // namespace

BENCHMARK(Consultas)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
