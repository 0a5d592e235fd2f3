// The guard a declaration file passes before it is opened (the header check
// and the engine's validation in a child process) against the time limit it
// is given, for a declaration of N items (default 1,000,000, as a large
// payroll's): the file's size, the guard's time, the limit and their ratio,
// with the file read from the disk's cache and, where the system lets this
// program drop it, from the disk itself. Run from the optimised build:
//   build/release/bench/vesk2010-guarda/vesk2010_guarda_bench [N]

#include "bench/comum/BenchVesk.h"
#include "bench/comum/ItensDiretos.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbServices.h"
#include "platform/firebird/FbTransaction.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

using namespace benchvesk;

namespace {

// Items straight into the table, in batched transactions: only the file's
// size and shape matter here.
void EnchePorDentro(const fs::path& arquivo, long n) {
  platform::fb::Database banco(arquivo.string());
  banco.addParam("user_name=sysdba");
  banco.addParam("password=tulipbark");
  banco.connect();
  platform::fb::Transaction t(&banco, {"read_committed", "rec_version", "nowait"});
  platform::fb::Query insere(&t, platform::fb::Query::Mode::Forward);
  insere.setSql(InsercaoItens());
  t.start();
  insere.prepare();
  for (long i = 0; i < n; ++i) {
    ValoresItem(insere, i, false);
    insere.execute();
    if ((i + 1) % 50000 == 0) t.commitRetaining();
  }
  t.commit();
  banco.disconnect(platform::fb::Database::EndAction::Commit);
}

// Asks the system to forget the file's pages; false when it would not.
bool EsqueceCache(const fs::path& arquivo) {
  const int fd = ::open(arquivo.c_str(), O_RDONLY);
  if (fd < 0) return false;
  ::fdatasync(fd);
  const bool ok = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
  ::close(fd);
  return ok;
}

void Mede(const char* como, const fs::path& arquivo) {
  const auto limite = platform::fb::verificationTimeFor(arquivo.string());
  const auto inicio = Relogio::now();
  const auto r = platform::fb::verifyOutsideDatabase(arquivo.string(), limite);
  const double s = std::chrono::duration<double>(Relogio::now() - inicio).count();
  const double limiteS = std::chrono::duration<double>(limite).count();
  std::cout << como << ": " << (r.sound() ? "sound" : "REFUSED: " + r.detail) << " in " << s << " s; limit "
            << limiteS << " s (" << 100.0 * s / limiteS << " % of it)\n";
}

} // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!PreparaPrograma(programa)) return 1;
  const fs::path arquivo = programa / "DADOS" / "VESK2010123456780001952009.FDB";
  fs::copy_file(programa / "DADOS" / "VESK2010PD.FDB", arquivo);
  platform::fb::Services("sysdba", "tulipbark").setForcedWrites(arquivo.string(), false);
  auto inicio = Relogio::now();
  EnchePorDentro(arquivo, n);
  platform::fb::Services("sysdba", "tulipbark").setForcedWrites(arquivo.string(), true);
  platform::fb::shutdownEngine();
  const double megabytes = static_cast<double>(fs::file_size(arquivo)) / (1024.0 * 1024.0);
  std::cout << "declaration of " << n << " items: " << megabytes << " MiB (made in "
            << std::chrono::duration<double>(Relogio::now() - inicio).count() << " s)\n";
  Mede("guard, file in the disk cache", arquivo);
  if (EsqueceCache(arquivo)) Mede("guard, file read from the disk", arquivo);
  return 0;
}
