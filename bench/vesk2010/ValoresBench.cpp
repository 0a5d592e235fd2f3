// Cost of the value types as imports use them: build an item's series, load
// them from fixed-width fields, read the totals, destroy.
#include "vesk2010/model/valores/Compensacao.h"
#include "vesk2010/model/valores/NiContribuinte.h"
#include "vesk2010/model/valores/RendimentosTributaveis.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace vesk;

namespace {

const std::array<std::string, 13> kCampos = {
    "000000000123456", "000000000234567", "000000000345678", "000000000456789", "000000000567890",
    "000000000678901", "000000000789012", "000000000890123", "000000000901234", "000000001012345",
    "000000001123456", "000000001234567", "000000000100000"};

// One monthly series with its total, as the 13-value columns of an item.
struct SerieComTotal {
  SerieComTotal() { serie.SomaMesesEm(total); }
  TSerieMensal serie;
  TMonetarioTotal total;
};

constexpr int kMilhao = 1'000'000;

// A million series created, loaded from text fields, totalled and destroyed.
void MilhaoDeSeries(benchmark::State& state) {
  for (auto _ : state) {
    std::int64_t soma = 0;
    for (int i = 0; i < kMilhao; ++i) {
      auto s = std::make_unique<SerieComTotal>();
      for (int mes = 1; mes <= 13; ++mes) s->serie(mes).LeCampoFixo(kCampos[mes - 1]);
      soma += s->total.Valor();
    }
    benchmark::DoNotOptimize(soma);
  }
  state.SetItemsProcessed(state.iterations() * kMilhao);
}
BENCHMARK(MilhaoDeSeries)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with values set directly (database loads).
void MilhaoDeSeriesPorValor(benchmark::State& state) {
  for (auto _ : state) {
    std::int64_t soma = 0;
    for (int i = 0; i < kMilhao; ++i) {
      auto s = std::make_unique<SerieComTotal>();
      for (int mes = 1; mes <= 13; ++mes) s->serie(mes).AtribuiValor((i + mes) * TMonetario::kEscala);
      soma += s->total.Valor();
    }
    benchmark::DoNotOptimize(soma);
  }
  state.SetItemsProcessed(state.iterations() * kMilhao);
}
BENCHMARK(MilhaoDeSeriesPorValor)->Unit(benchmark::kMillisecond)->Iterations(3);

// Everything an item owns of these: ordinary and suspended series and the
// compensation (13 series, 182 values, 13 totals).
void ValoresDeUmItem(benchmark::State& state) {
  for (auto _ : state) {
    auto rendimentos = std::make_unique<TRendimentosTributaveis>();
    auto subJudice = std::make_unique<TSubJudice>();
    auto compensacao = std::make_unique<TCompensacao>();
    for (int mes = 1; mes <= 13; ++mes) {
      rendimentos->Rendimento(mes).LeCampoFixo(kCampos[mes - 1]);
      rendimentos->ImpostoRetido(mes).LeCampoFixo(kCampos[13 - mes]);
      subJudice->DepositoJudicial(mes).LeCampoFixo(kCampos[mes - 1]);
      compensacao->CompensadoAnoAtual(mes).LeCampoFixo(kCampos[mes - 1]);
    }
    rendimentos->SomaDeducoes();
    benchmark::DoNotOptimize(rendimentos->TotalRendimentos.Valor() + subJudice->TotalDepositos.Valor() +
                             compensacao->TotalAnoAtual.Valor());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ValoresDeUmItem);

void ChecaNi(benchmark::State& state) {
  TNiContribuinte ni;
  for (auto _ : state) {
    ni.CarregaNi("11.222.333/0001-81");
    ni.CarregaBase("111444777");
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(ChecaNi);

} // namespace

BENCHMARK_MAIN();
