// The repair of a declaration database (two validations, backup and restore
// in the service program, the log translated line by line, the restored file
// put in place) against the engine's backup and restore called directly in
// this process on the same file, for a declaration of about N megabytes
// (default 500): each is run twice, alternating, and the best times and
// their ratio are given. Run from the optimised build:
//   build/release/bench/vesk2010-reparo/vesk2010_reparo_bench [N]

#include "bench/comum/BenchVesk.h"
#include "bench/comum/ItensDiretos.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbServices.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/wizards/manutencao/ReparoBanco.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

namespace {

const char* const kArquivo = "VESK2010123456780001952009.FDB";

double Segundos(Relogio::time_point inicio) { return std::chrono::duration<double>(Relogio::now() - inicio).count(); }

// Items straight into the table in batched transactions until the file has
// the size asked for.
long Enche(const fs::path& arquivo, std::uintmax_t bytes) {
  platform::fb::Database banco(arquivo.string());
  banco.addParam("user_name=sysdba");
  banco.addParam("password=tulipbark");
  banco.connect();
  platform::fb::Transaction t(&banco, {"read_committed", "rec_version", "nowait"});
  platform::fb::Query insere(&t, platform::fb::Query::Mode::Forward);
  insere.setSql(benchvesk::InsercaoItens());
  t.start();
  insere.prepare();
  long i = 0;
  for (;; ++i) {
    benchvesk::ValoresItem(insere, i, true);
    insere.execute();
    if ((i + 1) % 50000 == 0) {
      t.commitRetaining();
      if (fs::file_size(arquivo) >= bytes) break;
    }
  }
  t.commit();
  banco.disconnect(platform::fb::Database::EndAction::Commit);
  return i + 1;
}

double Direto(const fs::path& dados) {
  const std::string banco = (dados / kArquivo).string();
  const std::string copia = (dados / "DIRETO.GBK").string();
  const std::string restaurado = (dados / "DIRETO.FBK").string();
  platform::fb::Services servicos(vesk::TColecao::UsuarioBanco, vesk::TColecao::SenhaBanco);
  long linhas = 0;
  const platform::fb::ServiceOutput conta{[&](const std::string&) { ++linhas; }, {}};
  const auto inicio = Relogio::now();
  servicos.backup(banco, copia, conta);
  platform::fb::RestoreOptions opcoes;
  opcoes.replace = true;
  opcoes.pageBuffers = 500;
  servicos.restore(copia, restaurado, opcoes, conta);
  const double s = Segundos(inicio);
  fs::remove(copia);
  fs::remove(restaurado);
  return s;
}

// The repair, with the time at which each step began (from the log).
double Reparo(const std::string& arquivo, long& linhas, std::string& etapas) {
  vesk::TReparoBanco reparo;
  linhas = 0;
  etapas.clear();
  const auto inicio = Relogio::now();
  reparo.Registra = [&](const std::string& l) {
    ++linhas;
    for (const char* marca : {"procurando", "validando", "Iniciando c", "Iniciando r", "Conclu"})
      if (l.rfind(marca, 0) == 0) etapas += std::string(etapas.empty() ? "" : ", ") + marca + " " + std::to_string(Segundos(inicio));
  };
  reparo.Cancelado = [] { return false; };
  if (reparo.Executa(arquivo) != vesk::TReparoBanco::Fim::Concluido) std::cerr << "the repair did not end\n";
  return Segundos(inicio);
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 500;
  QTemporaryDir pasta;
  const fs::path programa = pasta.path().toStdString();
  if (!benchvesk::PreparaPrograma(programa)) return 1;
  const fs::path dados = programa / "DADOS";
  const fs::path arquivo = dados / kArquivo;
  fs::copy_file(dados / "VESK2010PD.FDB", arquivo);
  platform::fb::Services("sysdba", "tulipbark").setForcedWrites(arquivo.string(), false);
  auto inicio = Relogio::now();
  const long itens = Enche(arquivo, static_cast<std::uintmax_t>(megabytes) * 1024 * 1024);
  platform::fb::Services("sysdba", "tulipbark").setForcedWrites(arquivo.string(), true);
  std::cout << "declaration of " << itens << " items: " << fs::file_size(arquivo) / (1024 * 1024) << " MiB (made in "
            << Segundos(inicio) << " s)\n";

  double melhorDireto = 1e9, melhorReparo = 1e9;
  for (int rodada = 1; rodada <= 2; ++rodada) {
    const double d = Direto(dados);
    long linhas = 0;
    std::string etapas;
    const double r = Reparo(kArquivo, linhas, etapas);
    std::cout << "round " << rodada << ": backup + restore in this process " << d << " s; repair " << r << " s ("
              << linhas << " log lines; file now " << fs::file_size(arquivo) / (1024 * 1024) << " MiB)\n  steps at: "
              << etapas << "\n";
    melhorDireto = std::min(melhorDireto, d);
    melhorReparo = std::min(melhorReparo, r);
  }
  std::cout << "best: backup + restore " << melhorDireto << " s, repair " << melhorReparo << " s, ratio "
            << melhorReparo / melhorDireto << " (target at most 1.1)\n";
  return 0;
}
