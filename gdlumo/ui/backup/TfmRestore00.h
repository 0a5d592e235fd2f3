#pragma once
// "Restaurar Cópia de Segurança ": puts the declaration tables of an archive
// of this base year back. The archive is restored into the run's own folder
// inside the work folder; only the files of the three tables are taken (an
// archive carrying any other file is refused); each table is checked, given
// the columns older versions lack and its code descriptions mended; then all
// of them replace the program's tables at once on the restore's journal, or,
// on any failure, none does.

#include "gdlumo/data/cadastro/DescricoesCodigos.h"
#include "gdlumo/ui/backup/TJanelaCopia.h"
#include "platform/files/AtomicFile.h"
#include "platform/table/Database.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gdlumo {

class TInstalacaoTabelas;

class TfmRestore00 : public TJanelaCopia {
  Q_OBJECT
public:
  explicit TfmRestore00(QWidget* parent = nullptr);
  ~TfmRestore00() override;

  // Iniciar: the confirmation (No leaves the window open), the archive's
  // name, its checks, the restore; then the window closes.
  void bbActionClick();
  // The archive's title equals the given one.
  bool ConfereTitulo(const std::string& titulo);
  // Restore through the work folder, checks and upgrade, then the tables.
  void RestauraCopia();

  // How the tables are put in place (a test puts a failing one in).
  using FabricaInstalacao = std::function<std::unique_ptr<TInstalacaoTabelas>(const platform::table::Database&)>;
  void DefineInstalacao(FabricaInstalacao fabrica) { fabrica_ = std::move(fabrica); }

protected:
  void MostraErro(const std::string& textoMotor) override;

private:
  void Falha();
  // Every table unpacked checked and, unless the archive's name says
  // otherwise, upgraded, its descriptions mended (off the window's thread);
  // false after showing the failure.
  bool PreparaTabelas(const platform::table::Database& trabalho, const std::vector<std::string>& tabelas,
                      TCorrecaoDescricoes& correcao);

  bool estranho_ = false;
  std::filesystem::path copia_;  // where the run unpacks the archive
  TInstalacaoTabelas* instalacaoAtual_ = nullptr;  // while it unpacks
  std::optional<platform::AtomicFile::NameWatch> nomes_;
  FabricaInstalacao fabrica_;
};

} // namespace gdlumo
