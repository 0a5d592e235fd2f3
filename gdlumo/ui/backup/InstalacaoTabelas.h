#pragma once
// Puts restored declaration tables in place of the program's, all of them or
// none: each file is first staged under a temporary name in the data folder;
// then every cursor of the process on those tables is closed, the old files
// step aside, the new ones take their names and the cursors open again. A
// failure at any step puts the old files back.

#include "platform/table/Database.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gdlumo {

class TInstalacaoTabelas {
public:
  explicit TInstalacaoTabelas(const platform::table::Database& dados);
  // Removes whatever was staged and not installed.
  virtual ~TInstalacaoTabelas();
  TInstalacaoTabelas(const TInstalacaoTabelas&) = delete;
  TInstalacaoTabelas& operator=(const TInstalacaoTabelas&) = delete;

  // Moves (or, across file systems, copies) the file into the data folder
  // under a temporary name, to become the table ("bd8emp" ...). False when it
  // cannot.
  bool Prepara(const std::filesystem::path& arquivo, const std::string& tabela);
  // Replaces the tables by the staged files. False, with every old table
  // back in place, when any step fails. The files of the old tables are
  // deleted in the background.
  bool Confirma();
  // Waits until the old tables of every installation are deleted.
  static void AguardaDescarte();

protected:
  // One rename, and a second name for a file (tests put failing ones in).
  virtual bool Renomeia(const std::filesystem::path& de, const std::filesystem::path& para);
  virtual bool Vincula(const std::filesystem::path& de, const std::filesystem::path& para);

private:
  struct Preparado {
    std::string tabela;
    std::filesystem::path temporario;
  };
  std::filesystem::path NomeTemporario(const std::string& tabela, const char* papel) const;

  const platform::table::Database& dados_;
  std::vector<Preparado> preparados_;
};

// Adds to the tables of the folder each column that the tables of older
// versions lack (the establishment's activity and legal-nature texts, the
// link's occupation, bond, admission, race, dismissal, instruction, salary
// and nationality texts), one at a time; a table not in the folder is left
// out, so a run cut short is completed by the next. Answers the number of
// columns added; a failing table throws TableError.
int AtualizaTabelasAntigas(const platform::table::Database& banco);

} // namespace gdlumo
