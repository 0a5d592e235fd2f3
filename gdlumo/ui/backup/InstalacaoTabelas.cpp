#include "gdlumo/ui/backup/InstalacaoTabelas.h"

#include "gdlumo/data/cadastro/DescricoesCodigos.h"
#include "platform/files/AtomicFile.h"
#include "platform/table/ClosedCursors.h"

#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace gdlumo {

namespace fs = std::filesystem;
using platform::table::Database;

namespace {

// Freeing the room of replaced tables is left to a thread of its own: for
// large tables it takes a good part of a restore, and nobody waits for it.
// The program waits for it only when it ends.
class Descarte {
public:
  ~Descarte() { Aguarda(); }
  void Apaga(std::vector<fs::path> arquivos) {
    std::lock_guard trava(mutex_);
    threads_.emplace_back([arquivos = std::move(arquivos)] {
      std::error_code ec;
      for (const auto& a : arquivos) fs::remove(a, ec);
    });
  }
  void Aguarda() {
    std::vector<std::thread> threads;
    {
      std::lock_guard trava(mutex_);
      threads.swap(threads_);
    }
    for (auto& t : threads) t.join();
  }

private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

Descarte& descarte() {
  static Descarte d;
  return d;
}

} // namespace

TInstalacaoTabelas::TInstalacaoTabelas(const Database& dados) : dados_(dados) {}

void TInstalacaoTabelas::AguardaDescarte() { descarte().Aguarda(); }

TInstalacaoTabelas::~TInstalacaoTabelas() {
  std::error_code ec;
  for (const auto& p : preparados_) fs::remove(p.temporario, ec);
}

fs::path TInstalacaoTabelas::NomeTemporario(const std::string& tabela, const char* papel) const {
  // Hidden, so that no mask of the tables and no table check takes it; a
  // name no file has, so that the renames to it replace nothing.
  static unsigned contador = 0;
  for (int tentativa = 0; tentativa < 1000; ++tentativa) {
    const fs::path nome = dados_.folder() / ("." + tabela + "." + papel + "-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(++contador));
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(nome, ec))) return nome;
  }
  return {};
}

bool TInstalacaoTabelas::Renomeia(const fs::path& de, const fs::path& para) {
  std::error_code ec;
  fs::rename(de, para, ec);
  return !ec;
}

bool TInstalacaoTabelas::Vincula(const fs::path& de, const fs::path& para) {
  std::error_code ec;
  fs::create_hard_link(de, para, ec);
  return !ec;
}

bool TInstalacaoTabelas::Prepara(const fs::path& arquivo, const std::string& tabela) {
  const fs::path temporario = NomeTemporario(Database::canonicalName(tabela), "novo");
  if (temporario.empty()) return false;
  preparados_.push_back({Database::canonicalName(tabela), temporario});
  std::error_code ec;
  fs::rename(arquivo, temporario, ec);
  // Across file systems, a copy that is whole and on the disk before the
  // table is put in place.
  if (ec) platform::copyFileAtomically(arquivo, temporario, ec);
  return !ec;
}

bool TInstalacaoTabelas::Confirma() {
  std::vector<std::string> tabelas;
  for (const auto& p : preparados_) tabelas.push_back(p.tabela);
  platform::table::ClosedCursors fechados(dados_, tabelas);

  // Each new table is renamed over the old one, as every file the programs
  // replace, so that the file system writes it before the name changes
  // hands. The old one is kept under a second name (a hard link, or where
  // the file system has none, the old file stepped aside) until all are in.
  struct Passo {
    fs::path final, novo, antigo;
    bool afastado = false; // the old file left its name
    bool noLugar = false;  // the new file has the name
  };
  std::vector<Passo> passos;
  bool ok = true;
  for (const auto& p : preparados_) {
    Passo passo{dados_.tableFile(p.tabela), p.temporario, {}};
    std::error_code ec;
    if (fs::exists(passo.final, ec)) {
      passo.antigo = NomeTemporario(p.tabela, "antigo");
      if (passo.antigo.empty()) {
        ok = false;
        break;
      }
      if (!Vincula(passo.final, passo.antigo)) {
        if (!Renomeia(passo.final, passo.antigo)) {
          ok = false;
          break;
        }
        passo.afastado = true;
      }
    }
    passos.push_back(passo);
    if (!Renomeia(passo.novo, passo.final)) {
      ok = false;
      break;
    }
    passos.back().noLugar = true;
  }
  std::error_code ec;
  if (!ok) {
    // From the last step back. An old table that cannot go back keeps its
    // temporary name rather than being lost.
    for (auto it = passos.rbegin(); it != passos.rend(); ++it) {
      if (it->noLugar) fs::rename(it->final, it->novo, ec);
      if (it->antigo.empty()) continue;
      if (it->afastado || it->noLugar) fs::rename(it->antigo, it->final, ec);
      else fs::remove(it->antigo, ec);
    }
    return false;
  }
  std::vector<fs::path> antigos;
  for (const auto& passo : passos)
    if (!passo.antigo.empty()) antigos.push_back(passo.antigo);
  descarte().Apaga(std::move(antigos));
  preparados_.clear();
  return true;
}

int AtualizaTabelasAntigas(const Database& banco) {
  // Each table's structure is read once: the columns added are all different.
  std::map<std::string, std::optional<platform::table::TableStructure>> estruturas;
  int acrescentadas = 0;
  // The columns older versions lack are the descriptions kept beside codes.
  for (const TDescricaoCodigo& c : kDescricoesCodigos) {
    auto [lida, nova] = estruturas.try_emplace(c.tabela);
    if (nova && banco.tableExists(c.tabela)) lida->second = banco.structure(c.tabela);
    if (!lida->second || lida->second->field(c.campoTexto)) continue;
    banco.addField(c.tabela, {c.campoTexto, platform::table::FieldType::Text, c.largura});
    ++acrescentadas;
  }
  return acrescentadas;
}

} // namespace gdlumo
