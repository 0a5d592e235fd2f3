// Speed of the checksum and of implode/explode on the data the program packs:
// declaration texts (blank-heavy), zeros and incompressible bytes.

#include "platform/files/Drives.h"
#include "vesknet10/Crc32.h"
#include "vesknet10/Implode.h"
#include "vesknet10/Vesknet10.h"

#include "TextoSintetico.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <ctime>
#include <vector>

// A public implementation of the same compressor (libstorm), measured
// beside ours on the same input.
extern "C" unsigned int implode(unsigned int (*read)(char*, unsigned int*, void*),
                                void (*write)(char*, unsigned int*, void*), char* work, void* param,
                                unsigned int* type, unsigned int* dsize);

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

using namespace vesknet;

namespace {

// Binary megabyte. The comparison benchmark divides by 1e6 instead, so 100 * MB counts there as
// about 104.9.
constexpr std::size_t MB = 1u << 20;

// Builds each sample on its first request and keeps it in a function static, so later benchmarks
// get the same bytes at no cost and views into them stay valid. Callers fetch the sample before
// their timed loop, which keeps the building out of the measurement. Any kind other than 0 or 1
// gives the random bytes.
const std::string& amostra(int kind) {
  static std::string texto, zeros, aleatorio;
  switch (kind) {
  case 0:
    if (texto.empty()) texto = vesknettest::textoDeclaracao(100 * MB / 732);
    return texto;
  case 1:
    if (zeros.empty()) zeros.assign(50 * MB, '\0');
    return zeros;
  default:
    if (aleatorio.empty()) {
      // The fixed seed gives the same bytes on every run, so results can be compared.
      std::mt19937_64 rng(1);
      aleatorio.resize(50 * MB);
      // Fills eight bytes per draw; 50 * MB is a multiple of 8, so no tail is left as zeros.
      for (std::size_t i = 0; i + 8 <= aleatorio.size(); i += 8) {
        auto v = rng();
        std::memcpy(&aleatorio[i], &v, 8);
      }
    }
    return aleatorio;
  }
}

// State handed through the void* parameter of both callbacks. The input is only viewed, so its
// string must outlive the channel. With a null out the output is counted in written but not kept.
// Reading moves pos to the end, so every pass needs a new channel.
struct Canal {
  std::string_view in;
  std::size_t pos = 0;
  std::string* out = nullptr;
  std::size_t written = 0;
};

// Hands over at most *size bytes and returns how many. With 10 bytes left and 4096 asked for, it
// returns 10, then 0 on the next call, which marks the end of the input.
unsigned le(char* buf, unsigned* size, void* p) {
  auto* c = static_cast<Canal*>(p);
  std::size_t n = std::min<std::size_t>(*size, c->in.size() - c->pos);
  std::memcpy(buf, c->in.data() + c->pos, n);
  c->pos += n;
  return static_cast<unsigned>(n);
}

void grava(char* buf, unsigned* size, void* p) {
  auto* c = static_cast<Canal*>(p);
  if (c->out) c->out->append(buf, *size);
  c->written += *size;
}

// Ties the work area to its own release function, so it is freed when the benchmark returns.
std::unique_ptr<WorkArea, void (*)(WorkArea*)> area() { return {newWorkArea(), deleteWorkArea}; }

void BM_Crc32(benchmark::State& st) {
  std::string buf(static_cast<std::size_t>(st.range(0)), 'x');
  // Replaces the 'x' fill. As 131 is odd, every run of 256 bytes holds each byte value once.
  for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<char>(i * 131);
  for (auto _ : st) benchmark::DoNotOptimize(crc32Update(0xFFFFFFFFu, buf.data(), buf.size()));
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * st.range(0));
}
// The short buffer shows the cost per call, the 1 MiB one the sustained rate.
BENCHMARK(BM_Crc32)->Arg(730)->Arg(1 << 20);

void BM_ZlibCrc32(benchmark::State& st) {
  std::string buf(static_cast<std::size_t>(st.range(0)), 'x');
  for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<char>(i * 131);
  for (auto _ : st)
    benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(buf.data()), static_cast<uInt>(buf.size())));
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * st.range(0));
}
BENCHMARK(BM_ZlibCrc32)->Arg(730)->Arg(1 << 20);

void BM_Implode(benchmark::State& st) {
  const std::string& in = amostra(static_cast<int>(st.range(0)));
  auto w = area();
  std::size_t z = 0;
  for (auto _ : st) {
    Canal c{in};
    // The unqualified name with a work area argument picks the vesknet function; ::implode further
    // down reaches the C one.
    implode(le, grava, *w, &c, kBinaryLiterals, 4096);
    z = c.written;
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * in.size()));
  // Compressed size over original size, so lower is better.
  st.counters["ratio"] = static_cast<double>(z) / static_cast<double>(in.size());
}
BENCHMARK(BM_Implode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImplodeOraculo(benchmark::State& st) {
  const std::string& in = amostra(static_cast<int>(st.range(0)));
  std::vector<char> work(1 << 17);
  std::size_t z = 0;
  for (auto _ : st) {
    Canal c{in};
    // Passed by pointer, so they are set afresh for each pass.
    unsigned tipo = 0, dicionario = 4096;
    ::implode(le, grava, work.data(), &c, &tipo, &dicionario);
    z = c.written;
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * in.size()));
  st.counters["ratio"] = static_cast<double>(z) / static_cast<double>(in.size());
}
BENCHMARK(BM_ImplodeOraculo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// Processor time of the whole process, all threads together; time spent waiting is not counted.
double tempoDeProcesso() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Ours against the oracle on the 100 MB declaration text, in one run:
// processor seconds of each (the machine may be shared), how many times
// faster ours is, and whether the streams are the same.
void BM_ImplodeContraOraculo(benchmark::State& st) {
  const std::string& in = amostra(0);
  auto w = area();
  std::vector<char> work(1 << 17);
  double nosso = 0, oraculo = 0;
  bool iguais = true;
  for (auto _ : st) {
    std::string a, b;
    const double t0 = tempoDeProcesso();
    // Both channels keep their output, so each side bears the same cost of growing a string and
    // the streams can be compared afterwards.
    Canal c{in, 0, &a};
    implode(le, grava, *w, &c, kBinaryLiterals, 4096);
    const double t1 = tempoDeProcesso();
    Canal d{in, 0, &b};
    unsigned tipo = 0, dicionario = 4096;
    ::implode(le, grava, work.data(), &d, &tipo, &dicionario);
    const double t2 = tempoDeProcesso();
    nosso += t1 - t0;
    oraculo += t2 - t1;
    // Compared after t2, so neither side is charged for it; one mismatch keeps the result false.
    iguais = iguais && a == b;
  }
  const double mb = static_cast<double>(in.size()) * static_cast<double>(st.iterations()) / 1e6;
  st.counters["nosso_MBps"] = mb / nosso;
  st.counters["oraculo_MBps"] = mb / oraculo;
  // Above 1 means ours is faster: 3 s for the oracle against 1.5 s for ours gives 2.
  st.counters["vezes"] = oraculo / nosso;
  st.counters["identicos"] = iguais ? 1 : 0;
}
BENCHMARK(BM_ImplodeContraOraculo)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Explode(benchmark::State& st) {
  const std::string& in = amostra(static_cast<int>(st.range(0)));
  auto w = area();
  std::string z;
  Canal c{in, 0, &z};
  // Compressed once outside the loop, so only the expansion is timed.
  implode(le, grava, *w, &c, kBinaryLiterals, 4096);
  for (auto _ : st) {
    Canal d{z};
    explode(le, grava, *w, &d);
    benchmark::DoNotOptimize(d.written);
  }
  // Counts the expanded size, not the compressed bytes read.
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * in.size()));
}
BENCHMARK(BM_Explode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

// Backup of a 100 MB declaration text through real files, and its restore.
struct PastaTemporaria {
  std::filesystem::path raiz = std::filesystem::temp_directory_path() / "vesknet10-bench";
  PastaTemporaria() {
    // The folder name is fixed, so leftovers of an interrupted run are cleared first.
    std::filesystem::remove_all(raiz);
    std::filesystem::create_directories(raiz);
    // Maps drive C to the folder, so "C:\COPIA.CMP" is the COPIA.CMP whose size is read under
    // raiz.
    platform::DriveTable::instance().set({{'C', platform::Drive{raiz, platform::DriveType::Fixed, 0}}});
    const std::string& texto = amostra(0);
    // The temporary stream closes at the end of this statement, so the text is fully written
    // before a benchmark opens it.
    std::ofstream(raiz / "DECLAR.TXT", std::ios::binary).write(texto.data(), static_cast<std::streamsize>(texto.size()));
  }
  ~PastaTemporaria() { std::filesystem::remove_all(raiz); }
};

void BM_Comprimir(benchmark::State& st) {
  PastaTemporaria pasta;
  for (auto _ : st) {
    char arquivo[] = "C:\\DECLAR.TXT";
    // Repeated before each Comprimir, so its cost is part of the measured time.
    AdicionaArquivo(arquivo);
    benchmark::DoNotOptimize(Comprimir("C:\\COPIA.CMP", nullptr));
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * amostra(0).size()));
  st.counters["ratio"] = static_cast<double>(std::filesystem::file_size(pasta.raiz / "COPIA.CMP")) /
                         static_cast<double>(amostra(0).size());
}
BENCHMARK(BM_Comprimir)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Descomprimir(benchmark::State& st) {
  PastaTemporaria pasta;
  char arquivo[] = "C:\\DECLAR.TXT";
  AdicionaArquivo(arquivo);
  // The backup is made before the loop, leaving only the restore in the timing.
  Comprimir("C:\\COPIA.CMP", nullptr);
  for (auto _ : st) benchmark::DoNotOptimize(Descomprimir("C:\\COPIA.CMP", "C:\\RESTAURO", nullptr));
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * amostra(0).size()));
}
BENCHMARK(BM_Descomprimir)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
