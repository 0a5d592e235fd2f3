// The whole check of an item (TVeskItem::Valida: beneficiary, code lookups,
// beneficiary versus declarant, the rules of its rule set) over 1,000,000
// items per iteration. The items are 2,000 different ones, half in a 2006
// and half in a 2010 declaration, with real codes of the shipped table,
// individuals and companies, and amounts drawn from a fixed seed (some with
// suspended amounts, compensations, a thirteenth month, faults); the run
// walks them in turn. Run from the optimised build with the databases laid
// out:
//   build/release/bench/vesk2010-itens/vesk2010_itens_bench

#include "bench/comum/BenchVesk.h"
#include "platform/files/Paths.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vesk;

using namespace benchvesk;

namespace {

// A small fixed-seed generator, so that every run checks the same items.
struct Sorteio {
  std::uint64_t estado = 0x9E3779B97F4A7C15ull;
  std::uint32_t Proximo() {
    estado = estado * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(estado >> 33);
  }
  // 0 .. n-1
  int Ate(int n) { return static_cast<int>(Proximo() % static_cast<std::uint32_t>(n)); }
  bool Chance(int porCento) { return Ate(100) < porCento; }
};

struct Codigo {
  const char* codigo;
  char pfPj;  // F, J or A (either)
};
// Codes of both years on the declaration's own sheet.
constexpr Codigo kCodigos[] = {{"0561", 'F'}, {"0588", 'F'}, {"0916", 'A'}, {"1708", 'J'}, {"3208", 'F'},
                               {"3223", 'F'}, {"3280", 'F'}, {"3426", 'J'}, {"3533", 'F'}, {"5706", 'A'},
                               {"5936", 'A'}, {"5944", 'J'}, {"5952", 'J'}, {"6799", 'A'}, {"8045", 'A'},
                               {"8053", 'F'}};

std::string Cpf(int n) {
  const std::string base = std::to_string(100000000 + n);
  return base + TNi::CalculaDVCpf(base);
}

std::string Cnpj(int n) {
  const std::string base = std::to_string(20000000 + n) + "0001";
  return base + TNi::CalculaDVCnpj(base);
}

void Preenche(TVeskItem& item, Sorteio& s, bool deducoes) {
  constexpr std::int64_t R = TMonetario::kEscala;
  if (s.Chance(1)) return;  // an empty item
  TRendimentosTributaveis& r = item.Rendimentos();
  for (int m = 1; m <= 12; ++m) {
    if (!s.Chance(70)) continue;
    const std::int64_t renda = (1000 + s.Ate(19000)) * R + s.Ate(100) * (R / 100);
    r.Rendimento(m).AtribuiValor(renda);
    r.ImpostoRetido(m).AtribuiValor(renda * s.Ate(28) / 100);
    if (deducoes && s.Chance(60)) {
      const std::int64_t oficial = renda * 11 / 100, dependentes = s.Ate(3) * 15069 * (R / 100);
      r.PrevidenciaOficial(m).AtribuiValor(oficial);
      r.Dependentes(m).AtribuiValor(dependentes);
      r.Deducoes(m).AtribuiValor(oficial + dependentes);
    } else if (s.Chance(3)) {
      r.Deducoes(m).AtribuiValor(100 * R);  // a deduction the code may refuse
    }
  }
  if (s.Chance(30)) {
    r.Rendimento(13).AtribuiValor((1000 + s.Ate(9000)) * R);
    r.ImpostoRetido(13).AtribuiValor(s.Ate(500) * R);
  }
  if (s.Chance(5)) {
    const int m = 1 + s.Ate(12);
    item.SubJudice().Rendimento(m).AtribuiValor((500 + s.Ate(5000)) * R);
    item.SubJudice().ImpostoRetido(m).AtribuiValor(s.Ate(500) * R);
    item.SubJudice().DepositoJudicial(m).AtribuiValor(s.Ate(300) * R);
  }
  if (s.Chance(3)) item.Compensacao().CompensadoAnoAtual(1 + s.Ate(12)).AtribuiValor((10 + s.Ate(900)) * R);
}

struct Declaracao {
  explicit Declaracao(const char* ano) {
    vesk.DefineErros(&errosDeclaracao);
    vesk.ObtemContribuinte().AtribuiNi("12345678000195");
    vesk.AtribuiAnoCalendario(ano);
    vesk.CalculaRegras2007();
    vesk.AtribuiNatureza(vesk.EntradaNatureza(1));
    vesk.DefineVeskDk("1");
  }
  void CriaItens(int quantidade, Sorteio& s, int primeiro) {
    for (int i = 0; i < quantidade; ++i) {
      const Codigo& c = kCodigos[s.Ate(static_cast<int>(std::size(kCodigos)))];
      bool pessoa = c.pfPj == 'F' || (c.pfPj == 'A' && s.Chance(50));
      if (s.Chance(2)) pessoa = !pessoa;  // a beneficiary the code does not admit
      auto item = TVeskItem::Create(vesk, vesk);
      const int n = primeiro + i;
      item->Beneficiario().CarregaNi(pessoa ? Cpf(n) : Cnpj(n));
      item->Beneficiario().Nome.CarregaNome(pessoa ? "MARIA DA SILVA" : "EMPRESA DE TESTE LTDA");
      item->DefineVeskItemDk(std::to_string(n + 1));
      TCodigoRetencao& linha = item->CodigoRetencao();
      linha.DefineCodigo(c.codigo);
      linha.Ano = vesk.ObtemAnoCalendario();
      linha.DefineAnexo("0");
      const std::string codigo = c.codigo;
      Preenche(*item, s, codigo == "0561" || codigo == "0588" || codigo == "3208" || codigo == "3533");
      itens.push_back(std::move(item));
    }
  }
  TErros errosDeclaracao;
  TVesk vesk;
  std::vector<std::unique_ptr<TVeskItem>> itens;
};

void ValidaItens(benchmark::State& state) {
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
    Sorteio sorteio;
    Declaracao d2006("2006"), d2010("2010");
    d2006.CriaItens(1000, sorteio, 0);
    d2010.CriaItens(1000, sorteio, 1000);
    std::vector<TVeskItem*> itens;
    for (std::size_t i = 0; i < 1000; ++i) {
      itens.push_back(d2006.itens[i].get());
      itens.push_back(d2010.itens[i].get());
    }
    constexpr int kItens = 1000000;
    TErros erros;
    std::int64_t mensagens = 0;
    for (auto _ : state) {
      for (int i = 0; i < kItens; ++i) {
        erros.Limpa();  // the whole-declaration check empties it before each item
        itens[static_cast<std::size_t>(i) % itens.size()]->Valida(erros);
        mensagens += erros.Quantidade();
      }
    }
    state.SetItemsProcessed(state.iterations() * kItens);
    state.counters["messages_per_item"] =
        static_cast<double>(mensagens) / static_cast<double>(state.iterations() * kItens);
  }
  TColecao::FechaConexoes();
}

} // namespace

BENCHMARK(ValidaItens)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
