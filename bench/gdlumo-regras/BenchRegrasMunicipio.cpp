// Municipality and postal-code checks as the consistency run makes them for
// each establishment and responsible record: the municipality code
// (ValidaMunicipio), then the CEP against that municipality's ranges or its
// state's exceptions (ValidaCepMunicipio). Also the state rules, each on its
// own, call by call: the abbreviation index and the state postal-code query.
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/regras/LeituraCodigos.h"
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "platform/table/TableScript.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace gdlumo;

namespace {

// The shipped tables in a fresh folder, and the code-table module on them.
struct Tabelas {
  QTemporaryDir dir;
  std::unique_ptr<TdmGDLumo> dm;

  Tabelas() {
    std::filesystem::path dados(dir.path().toStdString());
    platform::table::buildTables(platform::table::Database("GDLUMO", dados),
                                 platform::table::readTableScript(GDLUMO_TABLE_SCRIPT), GDLUMO_TABLE_DATA);
    dm = std::make_unique<TdmGDLumo>(dados);
  }
};

struct Endereco {
  std::string municipio, cep;
};

// Municipalities of several states with CEPs in their first or second range,
// outside them but in their state's exceptions, and refused.
const std::vector<Endereco> enderecos = {
    {"3550308", "01001000"}, {"3550308", "20000000"}, {"5208707", "72999999"}, {"5208707", "74000000"},
    {"5208707", "73000000"}, {"5300108", "72850000"}, {"5300108", "70040000"}, {"1100205", "78939000"},
    {"1200401", "69800000"}, {"3304557", "20040000"}, {"3106200", "30130000"}, {"2504009", "58400000"},
    {"4314902", "90010000"}, {"2927408", "40020000"}, {"1302603", "69005000"}, {"3599999", "01001000"},
};

// Within a stretch of code-table reads, as the consistency run makes its
// checks (argument 1: a million checks), or call by call, as the forms make
// them (argument 0: a hundred thousand).
void MunicipioECep(benchmark::State& state) {
  Tabelas tabelas;
  const bool comLeitura = state.range(0) != 0;
  const long long verificacoes = comLeitura ? 1000000 : 100000;
  std::optional<LeituraCodigos> leitura;
  if (comLeitura) leitura.emplace();
  long long aceitos = 0;
  for (auto _ : state) {
    for (long long i = 0; i < verificacoes; ++i) {
      const auto& e = enderecos[static_cast<size_t>(i) % enderecos.size()];
      if (ValidaMunicipio(e.municipio) == "0000" &&
          ValidaCepMunicipio(campo::Cep{e.cep}, campo::Municipio{e.municipio}, SemCepMunicipal::ConsultaExcecoes) ==
              "0000")
        ++aceitos;
    }
  }
  benchmark::DoNotOptimize(aceitos);
  state.SetItemsProcessed(state.iterations() * verificacoes);
}

void SiglaUf(benchmark::State& state) {
  Tabelas tabelas;
  const char* siglas[] = {"SP", "rj", "Df", "XX"};
  long long i = 0, n = 0;
  for (auto _ : state) n += ValidaUf(siglas[i++ % 4]) == "0000";
  benchmark::DoNotOptimize(n);
  state.SetItemsProcessed(state.iterations());
}

void CepUf(benchmark::State& state) {
  Tabelas tabelas;
  size_t i = 0;
  long long n = 0;
  for (auto _ : state) {
    const auto& e = enderecos[i++ % enderecos.size()];
    n += ValidaCepUf(campo::Cep{e.cep}, campo::CodigoUf{std::string_view(e.municipio).substr(0, 2)}) == "0000";
  }
  benchmark::DoNotOptimize(n);
  state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(MunicipioECep)->ArgName("leitura")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SiglaUf)->Unit(benchmark::kMicrosecond);
BENCHMARK(CepUf)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
