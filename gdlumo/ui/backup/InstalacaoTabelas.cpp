#include "gdlumo/ui/backup/InstalacaoTabelas.h"

#include "gdlumo/data/cadastro/DescricoesCodigos.h"
#include "gdlumo/ui/backup/CopiaSeguranca.h"
#include "platform/table/ClosedCursors.h"

#include <algorithm>
#include <map>
#include <optional>

namespace gdlumo {

namespace fs = std::filesystem;
using platform::table::Database;

namespace {

std::string arquivoDa(const std::string& tabela) { return Database::canonicalName(tabela) + ".db"; }

// The code tables the descriptions of the declaration tables come from.
std::vector<std::string> tabelasCodigos(const std::vector<std::string>& tabelas) {
  std::vector<std::string> codigos;
  for (const std::string& t : tabelas)
    for (const std::string& c : TabelasCodigos(t))
      if (std::find(codigos.begin(), codigos.end(), Database::canonicalName(c)) == codigos.end())
        codigos.push_back(Database::canonicalName(c));
  return codigos;
}

} // namespace

TInstalacaoTabelas::TInstalacaoTabelas(const Database& dados) : dados_(dados), troca_(dados.folder()) {
  troca_.DefineMovimento([this](const fs::path& de, const fs::path& para) { return Renomeia(de, para); });
}

TInstalacaoTabelas::~TInstalacaoTabelas() = default;

bool TInstalacaoTabelas::Renomeia(const fs::path& de, const fs::path& para) { return RenomeiaSemSubstituir(de, para); }

bool TInstalacaoTabelas::Inicia(const std::vector<std::string>& tabelas) {
  if (iniciada_) return true;
  tabelas_.clear();
  std::vector<std::string> arquivos;
  for (const std::string& t : tabelas) {
    tabelas_.push_back(Database::canonicalName(t));
    arquivos.push_back(arquivoDa(t));
  }
  for (const std::string& c : tabelasCodigos(tabelas)) arquivos.push_back(arquivoDa(c));
  iniciada_ = troca_.Inicia(arquivos);
  return iniciada_;
}

bool TInstalacaoTabelas::CopiaTabelasCodigos(const std::vector<std::string>& tabelas) {
  // Under the names the journal gave them: a copy cut short goes with the
  // run all the same.
  for (const std::string& c : tabelasCodigos(tabelas)) {
    if (!dados_.tableExists(c)) continue;
    std::error_code ec;
    if (!fs::copy_file(dados_.tableFile(c), PastaCopia() / arquivoDa(c), ec)) return false;
  }
  return true;
}

bool TInstalacaoTabelas::RegistraArquivo(const fs::path& arquivo) {
  return arquivo.parent_path() == PastaCopia() && troca_.Registra(arquivo.filename().string());
}

bool TInstalacaoTabelas::Prepara(const fs::path& arquivo, const std::string& tabela) {
  if (!iniciada_ && !Inicia(TabelasDeclaracao())) return false;
  const std::string nome = Database::canonicalName(tabela);
  if (std::find(tabelas_.begin(), tabelas_.end(), nome) == tabelas_.end()) return false;
  const fs::path destino = PastaCopia() / arquivoDa(nome);
  std::error_code ec;
  if (!fs::equivalent(arquivo, destino, ec)) {
    // The name is the journal's: what is there is the run's own.
    fs::remove(destino, ec);
    fs::rename(arquivo, destino, ec);
    // Across file systems, a copy; the swap puts it on the disk before the
    // table is put in place.
    if (ec) fs::copy_file(arquivo, destino, ec);
    if (ec) return false;
  }
  if (std::find(preparadas_.begin(), preparadas_.end(), nome) == preparadas_.end()) preparadas_.push_back(nome);
  return true;
}

bool TInstalacaoTabelas::Confirma() {
  if (!iniciada_ || preparadas_.empty()) return false;
  std::vector<std::string> arquivos;
  for (const std::string& t : preparadas_) arquivos.push_back(arquivoDa(t));
  {
    platform::table::ClosedCursors fechados(dados_, preparadas_);
    resultado_ = troca_.Troca(arquivos);
  }
  // The tables replaced (or the copies not installed) go now, the journal
  // with them.
  if (resultado_ != TTrocaTabelas::Resultado::Impedida) troca_.Limpa(mantemConclusao_);
  preparadas_.clear();
  return resultado_ == TTrocaTabelas::Resultado::Feita;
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
