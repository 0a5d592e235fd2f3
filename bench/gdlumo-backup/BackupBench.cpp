// Backup and restore of 200 MB of table files, beside plain zlib over the
// same bytes at the same level (one stream per file, the same reads and
// writes), which is the bound the engine is measured against.
#include "gdlumo/backup/TBackupFile.h"
#include "platform/table/Database.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// 209,715,200 bytes, the least total size of the table files.
constexpr std::uint64_t kTotal = 200ull << 20;

// One links table of real rows, copied under further names up to 200 MB.
struct Tabelas {
  // The order of these members matters: they are initialised from top to bottom, and raiz and
  // dados are derived from tmp. The temporary folder is removed when the structure is destroyed.
  QTemporaryDir tmp;
  fs::path raiz{tmp.path().toStdString()};
  fs::path dados = raiz / "dados";
  std::vector<fs::path> arquivos;
  std::uint64_t bytes = 0;

  Tabelas() {
    fs::create_directories(dados);
    platform::table::Database banco("GDLUMO", dados);
    // Takes the structure from the real table script but creates just the links table.
    for (const auto& t : platform::table::readTableScript(fs::path(SUITE_SOURCE_DIR) / "gdlumo/tables/tabelas.def"))
      if (t.name == "Bd8vinc") banco.createTable(t.name, t.structure);
    {
      platform::table::Table vinc(banco, "Bd8vinc");
      vinc.open();
      vinc.beginBatch(5'000);
      // The fixed seed gives the same numbers in each run, so the data compresses alike and
      // results can be compared between runs.
      std::mt19937 gerador(5);
      for (int i = 0; i < 60'000; ++i) {
        vinc.insert();
        vinc.setValue("AnBase", "2009");
        vinc.setValue("CoCgcCeiEstabelecimento", "12345678000195");
        vinc.setValue("NuPrefixoEstabelecimento", "00");
        // The generator yields at most 4,294,967,295, so the sum lies between 10000000000 and
        // 14294967295 and keeps eleven digits.
        vinc.setValue("CoPisPasepEmpregado", std::to_string(10000000000LL + gerador() % 90000000000LL));
        vinc.setValue("NoEmpregado", "EMPREGADO " + std::to_string(gerador()));
        vinc.setValue("DaAdmissaoEmpregado", "01022005");
        vinc.setValue("CoCbo", "848310");
        // The sum runs from 100000000 to 999999999, which is nine digits in each case.
        vinc.setValue("VaSalContratualEmpregado", std::to_string(100000000 + gerador() % 900000000).substr(0, 9));
        vinc.post();
      }
      vinc.endBatch();
    }
    // Taken after the block above has ended the batch and destroyed the table object, so that size
    // and copies reflect the finished file.
    const fs::path modelo = dados / "bd8vinc.db";
    const std::uint64_t tamanho = fs::file_size(modelo);
    arquivos.push_back(modelo);
    bytes = tamanho;
    // The total passes the mark by less than one file. A model of 30 MiB, for example, would end
    // with seven files and 210 MiB.
    for (int n = 2; bytes < kTotal; ++n) {
      const fs::path copia = dados / ("bd8vinc" + std::to_string(n) + ".db");
      fs::copy_file(modelo, copia);
      arquivos.push_back(copia);
      bytes += tamanho;
    }
  }
};

// Built on the first call and shared by the four benchmarks. Each of them calls it before its
// timed loop, so building the data is not measured.
Tabelas& tabelas() {
  static Tabelas t;
  return t;
}

void BM_Backup(benchmark::State& state) {
  auto& t = tabelas();
  gdlumo::TBackupFile engine;
  engine.setBackupTitle("Lumo2009");
  for (auto _ : state) {
    if (!engine.Backup({(t.dados / "*.db").string()}, (t.raiz / "Lumo2009_backup.bkp").string()))
      state.SkipWithError("backup failed");
  }
  // Counts the bytes of the original tables, not of the archive, so the rates of the engine and of
  // plain zlib rest on the same amount.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.bytes));
  state.counters["archive_MB"] = static_cast<double>(fs::file_size(t.raiz / "Lumo2009_backup.bkp")) / (1 << 20);
}

void BM_Restore(benchmark::State& state) {
  auto& t = tabelas();
  gdlumo::TBackupFile engine;
  // Lets this benchmark run alone under a filter: the archive is made here, untimed, when
  // BM_Backup has not left one.
  if (!fs::exists(t.raiz / "Lumo2009_backup.bkp")) engine.Backup({(t.dados / "*.db").string()}, (t.raiz / "Lumo2009_backup.bkp").string());
  for (auto _ : state) {
    if (!engine.Restore((t.raiz / "Lumo2009_backup.bkp").string(), (t.raiz / "Work").string()))
      state.SkipWithError("restore failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.bytes));
}

// One zlib stream per file through 64 KiB buffers, read and written with
// plain stdio: the same work as the engine without its chunks.
bool passaPorZlib(const fs::path& origem, const fs::path& destino, bool comprime) {
  std::FILE* entrada = std::fopen(origem.c_str(), "rb");
  std::FILE* saida = std::fopen(destino.c_str(), "wb");
  // Zeroed because zlib reads the allocator fields, and for inflateInit the input fields too,
  // before it sets anything up.
  z_stream z{};
  const bool pronto = comprime ? deflateInit(&z, 1) == Z_OK : inflateInit(&z) == Z_OK;
  std::vector<unsigned char> bufEntrada(1 << 16), bufSaida(1 << 16);
  int r = Z_OK;
  bool ok = entrada && saida && pronto;
  while (ok && r != Z_STREAM_END) {
    z.avail_in = static_cast<uInt>(std::fread(bufEntrada.data(), 1, bufEntrada.size(), entrada));
    z.next_in = bufEntrada.data();
    // A file whose size is a multiple of 64 KiB reaches its end one read late: for 131,072 bytes
    // the third read returns nothing and sets the flag, and deflate is then finished with no new
    // input.
    const bool fim = std::feof(entrada) != 0;
    do {
      z.next_out = bufSaida.data();
      z.avail_out = static_cast<uInt>(bufSaida.size());
      r = comprime ? deflate(&z, fim ? Z_FINISH : Z_NO_FLUSH) : inflate(&z, Z_NO_FLUSH);
      // Z_BUF_ERROR means that no progress was possible, as when the last call filled the output
      // buffer exactly and nothing was left to write. It is not a failure of the stream.
      if (r < 0 && r != Z_BUF_ERROR) ok = false;
      std::fwrite(bufSaida.data(), 1, bufSaida.size() - z.avail_out, saida);
    } while (ok && z.avail_out == 0);
    // When inflating, input that ends before the stream does is a truncated file and counts as
    // failure, which also stops the loop.
    if (fim && r != Z_STREAM_END) ok = comprime ? ok : false;
  }
  // The stream is released just when its initialisation succeeded, and the files just when they
  // were opened.
  if (pronto) comprime ? deflateEnd(&z) : inflateEnd(&z);
  if (entrada) std::fclose(entrada);
  if (saida) std::fclose(saida);
  return ok;
}

// The compressed files are left in the "zlib" folder, where BM_InflateDireto reads them.
void BM_ZlibDireto(benchmark::State& state) {
  auto& t = tabelas();
  fs::create_directories(t.raiz / "zlib");
  for (auto _ : state)
    for (const auto& arquivo : t.arquivos)
      if (!passaPorZlib(arquivo, t.raiz / "zlib" / arquivo.filename(), true)) state.SkipWithError("deflate failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.bytes));
  double saida = 0;
  for (const auto& arquivo : t.arquivos) saida += static_cast<double>(fs::file_size(t.raiz / "zlib" / arquivo.filename()));
  state.counters["archive_MB"] = saida / (1 << 20);
}

// Needs the files BM_ZlibDireto wrote in the same process; without them the input cannot be opened
// and the benchmark reports an error.
void BM_InflateDireto(benchmark::State& state) {
  auto& t = tabelas();
  fs::create_directories(t.raiz / "inflado");
  for (auto _ : state)
    for (const auto& arquivo : t.arquivos)
      if (!passaPorZlib(t.raiz / "zlib" / arquivo.filename(), t.raiz / "inflado" / arquivo.filename(), false))
        state.SkipWithError("inflate failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.bytes));
}

// Benchmarks run in the order registered here, so each compression comes before the decompression
// that reads its output. Three fixed iterations keep the runs over 200 MB short and equal in
// number.
BENCHMARK(BM_ZlibDireto)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InflateDireto)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
