#include "gdlumo/ui/backup/InstalacaoTabelas.h"

#include "platform/table/ClosedCursors.h"

#include <cstdlib>
#include <unistd.h>

namespace gdlumo {

namespace fs = std::filesystem;
using platform::table::Database;

TInstalacaoTabelas::TInstalacaoTabelas(const Database& dados) : dados_(dados) {}

TInstalacaoTabelas::~TInstalacaoTabelas() {
  std::error_code ec;
  for (const auto& p : preparados_) fs::remove(p.temporario, ec);
}

fs::path TInstalacaoTabelas::NomeTemporario(const std::string& tabela, const char* papel) const {
  // Hidden, so that no mask of the tables and no table check takes it.
  std::string modelo = (dados_.folder() / ("." + tabela + "." + papel + "-XXXXXX")).string();
  const int fd = ::mkstemp(modelo.data());
  if (fd < 0) return {};
  ::close(fd);
  return modelo;
}

bool TInstalacaoTabelas::Renomeia(const fs::path& de, const fs::path& para) {
  std::error_code ec;
  fs::rename(de, para, ec);
  return !ec;
}

bool TInstalacaoTabelas::Prepara(const fs::path& arquivo, const std::string& tabela) {
  const fs::path temporario = NomeTemporario(Database::canonicalName(tabela), "novo");
  if (temporario.empty()) return false;
  preparados_.push_back({Database::canonicalName(tabela), temporario});
  std::error_code ec;
  fs::rename(arquivo, temporario, ec);
  if (ec) fs::copy_file(arquivo, temporario, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool TInstalacaoTabelas::Confirma() {
  std::vector<std::string> tabelas;
  for (const auto& p : preparados_) tabelas.push_back(p.tabela);
  platform::table::ClosedCursors fechados(dados_, tabelas);

  // Renames done so far, undone from the last on a failure.
  std::vector<std::pair<fs::path, fs::path>> feitos;
  std::vector<fs::path> antigos;
  bool ok = true;
  for (const auto& p : preparados_) {
    const fs::path final = dados_.tableFile(p.tabela);
    std::error_code ec;
    if (fs::exists(final, ec)) {
      const fs::path antigo = NomeTemporario(p.tabela, "antigo");
      if (antigo.empty() || !Renomeia(final, antigo)) {
        if (!antigo.empty()) fs::remove(antigo, ec);
        ok = false;
        break;
      }
      feitos.emplace_back(final, antigo);
      antigos.push_back(antigo);
    }
    if (!Renomeia(p.temporario, final)) {
      ok = false;
      break;
    }
    feitos.emplace_back(p.temporario, final);
  }
  std::error_code ec;
  if (!ok) {
    // An old table that could not go back keeps its temporary name rather
    // than being lost.
    for (auto it = feitos.rbegin(); it != feitos.rend(); ++it) fs::rename(it->second, it->first, ec);
    return false;
  }
  for (const auto& a : antigos) fs::remove(a, ec);
  preparados_.clear();
  return true;
}

namespace {

struct ColunaNova {
  const char* tabela;
  const char* coluna;
  int largura;
};

constexpr ColunaNova kColunasNovas[] = {
    {"Bd8emp", "TxtCnae", 200},         {"Bd8emp", "TxtNatJur", 200},      {"Bd8vinc", "TxtCBO", 100},
    {"Bd8vinc", "TxtVinculo", 100},     {"Bd8vinc", "TxtAdmisao", 100},    {"Bd8vinc", "TxtRaca", 100},
    {"Bd8vinc", "TxtDesligamento", 100}, {"Bd8vinc", "TxtInstrucao", 100}, {"Bd8vinc", "TxtSalario", 10},
    {"Bd8vinc", "TxtNacionalidade", 30}};

} // namespace

int AtualizaTabelasAntigas(const Database& banco) {
  int acrescentadas = 0;
  for (const ColunaNova& c : kColunasNovas) {
    if (!banco.tableExists(c.tabela) || banco.structure(c.tabela).field(c.coluna)) continue;
    banco.addField(c.tabela, {c.coluna, platform::table::FieldType::Text, c.largura});
    ++acrescentadas;
  }
  return acrescentadas;
}

} // namespace gdlumo
