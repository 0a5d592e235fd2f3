// Writing a declaration of 50,000 employee links from the tables: two files
// in the delivery folder (the second begun by the budget), hashed.
#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "platform/files/Paths.h"
#include "platform/table/Database.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int kVinculos = 50'000;
// The same number goes into the establishment, its links and the key of the list to be written, so
// the three cannot drift apart.
const std::string kInscricao = "12345678000195";

// Only fills the current record: the caller inserts before and posts after.
void preenche(platform::table::Table& t, const std::vector<std::pair<const char*, std::string>>& campos) {
  for (const auto& [campo, valor] : campos) t.setValue(campo, valor);
}

// The stored tables of one establishment with its links, made once.
fs::path preparaBanco(const fs::path& raiz) {
  const fs::path dados = raiz / "dados";
  fs::create_directories(dados);
  fs::create_directories(raiz / "programa");
  platform::setProgramFolder(raiz / "programa");
  platform::table::Database banco("GDLUMO", dados);
  // Only the three tables filled below are created, not the whole script. The names are compared
  // exactly, capitals included, so they have to be spelled as the script spells them.
  for (const auto& t : platform::table::readTableScript(fs::path(SUITE_SOURCE_DIR) / "gdlumo/tables/tabelas.def"))
    if (t.name == "Bd8emp" || t.name == "Bd8vinc" || t.name == "bd8resp") banco.createTable(t.name, t.structure);

  platform::table::Table resp(banco, "bd8resp");
  resp.open();
  resp.insert();
  preenche(resp, {{"CoCgcCeiResponsavel", "98765432000198"}, {"InInscrResponsavel", "1"},
                  {"NoResponsavelArquivo", "CONTABIL EXATA"}, {"NoResponsavelDeclaracao", "MARIA DA SILVA"}});
  resp.post();

  platform::table::Table emp(banco, "Bd8emp");
  emp.open();
  emp.insert();
  preenche(emp, {{"AnBase", "2009"}, {"CoCgcCeiEstabelecimento", kInscricao}, {"NuPrefixoEstabelecimento", "00"},
                 {"NoRazaoEstabelecimento", "PADARIA SAO JOAO"}, {"InInscrEstabelecimento", "1"},
                 {"InLumoNegEstabelecimento", "0"}, {"CoCnae2", "1091102"}});
  emp.post();

  platform::table::Table vinc(banco, "Bd8vinc");
  vinc.open();
  // One transaction covers the 50,000 inserts, so they are not committed one by one; the commit
  // after the loop is what keeps them.
  vinc.startTransaction();
  for (int i = 0; i < kVinculos; ++i) {
    vinc.insert();
    preenche(vinc, {{"AnBase", "2009"}, {"CoCgcCeiEstabelecimento", kInscricao}, {"NuPrefixoEstabelecimento", "00"},
                    {"CoPisPasepEmpregado", std::to_string(12000000000LL + i)},
                    {"NoEmpregado", "EMPREGADO NUMERO " + std::to_string(i)}, {"DaAdmissaoEmpregado", "01022005"},
                    {"DaNascimentoEmpregado", "15061980"}, {"CoCbo", "848310"}, {"CoVinculo", "10"},
                    {"VaSalContratualEmpregado", "000090000"}, {"VaJaneiroEmpregado", "000090000"},
                    {"VaDezembroEmpregado", "000095000"}, {"TxUsoEmpregado", "MATR"}});
    vinc.post();
  }
  vinc.commit();
  return dados;
}

void BM_GravaCinquentaMilVinculos(benchmark::State& state) {
  QTemporaryDir tmp;
  const fs::path raiz(tmp.path().toStdString());
  const fs::path dados = preparaBanco(raiz);
  // The key joins year, number and prefix without separators, "20091234567800019500", the values
  // the establishment was stored with.
  std::vector<gdlumo::ItemEstabelecimento> lista{{"2009" + kInscricao + "00", true}};
  for (auto _ : state) {
    state.PauseTiming();
    // The files of the previous turn are removed so that each turn starts from an empty delivery
    // folder; this is done with the clock stopped. On the first turn there is nothing to remove,
    // which remove_all accepts without error.
    fs::remove_all(raiz / "programa" / "Transmite");
    state.ResumeTiming();
    const int resultado =
        gdlumo::GravaArquivoDeclaracao(&lista, 'C', dados, nullptr, false, false, "12122009", "101500");
    // A run that ends with another result is reported as an error instead of giving a time for
    // work left half done.
    if (resultado != gdlumo::GravacaoConcluida) state.SkipWithError("the run did not finish");
  }
  state.counters["links"] = kVinculos;
  // Read after the loop from the program's shared parameters, so it shows the number of files left
  // there by the last turn.
  state.counters["files"] = gdlumo::ParametrosPrograma().QuantidadeArquivos;
}
BENCHMARK(BM_GravaCinquentaMilVinculos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
