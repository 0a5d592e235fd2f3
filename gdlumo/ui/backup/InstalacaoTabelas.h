#pragma once
// Puts restored declaration tables in place of the program's, all of them or
// none, on the restore's journal (gdlumo/backup/TrocaTabelas.h): the files
// are gathered in the run's own folder inside the work folder; then every
// cursor of the process on those tables is closed, the swap runs, and the
// cursors open again on whichever tables are in place. A failure at any step
// puts the old tables back; a kill at any step is taken back or finished by
// the next start. The tables replaced are removed before Confirma returns:
// nothing is left for the end of the process.

#include "gdlumo/backup/TrocaTabelas.h"
#include "platform/table/Database.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gdlumo {

class TInstalacaoTabelas {
public:
  explicit TInstalacaoTabelas(const platform::table::Database& dados);
  // Removes whatever the run gathered and did not install.
  virtual ~TInstalacaoTabelas();
  TInstalacaoTabelas(const TInstalacaoTabelas&) = delete;
  TInstalacaoTabelas& operator=(const TInstalacaoTabelas&) = delete;

  // Begins the run: the journal, and the run's folder where the files of
  // these tables ("bd8emp" ...) and of the code tables (the copies the
  // descriptions are checked against) may be made. False when it cannot
  // (Erro()): nothing of the run is left.
  bool Inicia(const std::vector<std::string>& tabelas);
  // Where the files of the tables are gathered (the archive unpacked).
  std::filesystem::path PastaCopia() const { return troca_.PastaCopia(); }
  // A copy of each code table the descriptions of these tables come from,
  // from the data folder into PastaCopia.
  bool CopiaTabelasCodigos(const std::vector<std::string>& tabelas);
  // A file about to be made in PastaCopia under a name the run did not
  // plan (a writer's temporary name): named in the journal first. False
  // when it cannot be.
  bool RegistraArquivo(const std::filesystem::path& arquivo);

  // Moves (or, across file systems, copies) the file into the run's folder,
  // to become the table ("bd8emp" ...); a file already there stays. Begins
  // the run for the three declaration tables when it has not begun. False
  // when it cannot.
  bool Prepara(const std::filesystem::path& arquivo, const std::string& tabela);
  // Replaces the tables by the files gathered. False when it failed:
  // Resultado() says whether the old tables are all back.
  bool Confirma();
  // A swap done keeps its journal, which tells the next start that the
  // restore finished, until the caller told the clerk
  // (TTrocaTabelas::Confirma).
  void MantemConclusaoAteAviso() { mantemConclusao_ = true; }
  TTrocaTabelas::Resultado Resultado() const { return resultado_; }
  const TTrocaTabelas& Troca() const { return troca_; }
  int Erro() const { return troca_.Erro(); }

protected:
  // The rename of each move of the swap, never over a file (tests put a
  // failing one in).
  virtual bool Renomeia(const std::filesystem::path& de, const std::filesystem::path& para);

private:
  const platform::table::Database& dados_;
  TTrocaTabelas troca_;
  bool iniciada_ = false;
  std::vector<std::string> tabelas_;     // canonical names the run may install
  std::vector<std::string> preparadas_;  // canonical names gathered
  TTrocaTabelas::Resultado resultado_ = TTrocaTabelas::Resultado::Desfeita;
  bool mantemConclusao_ = false;
};

// Adds to the tables of the folder each column that the tables of older
// versions lack (the establishment's activity and legal-nature texts, the
// link's occupation, bond, admission, race, dismissal, instruction, salary
// and nationality texts), one at a time; a table not in the folder is left
// out, so a run cut short is completed by the next. Answers the number of
// columns added; a failing table throws TableError.
int AtualizaTabelasAntigas(const platform::table::Database& banco);

} // namespace gdlumo
