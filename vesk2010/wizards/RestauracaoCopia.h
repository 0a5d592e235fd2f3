#pragma once
// Restoring a backup archive. It is unpacked into a work folder of its own
// inside TEMP of the data folder, marked as the restore's by a file in it,
// so that what a restore ended midway (the program killed, the machine
// switched off) left there is told apart from anything else in TEMP and
// cleared at the next start or restore. Every database taken from there
// passes the outside-database guard (in a wait box the user may cancel)
// before it is attached or moved, and the file names the archive's
// catalogue gives must be plain declaration database names. Only then are
// files moved into the data folder: those they replace are first set aside
// in the work folder, any failure puts them back, and they go, with the
// work folder, only once everything is in place. So a damaged or hostile
// archive, a cancelled verification, or a move that fails, leaves the data
// folder as it was.

#include "vesknet10/Vesknet10.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::fb {
class Database;
}

namespace vesk {

class TColecaoVesk;

class TRestauracaoCopia {
public:
  TRestauracaoCopia();
  ~TRestauracaoCopia();  // Conclui()
  TRestauracaoCopia(const TRestauracaoCopia&) = delete;
  TRestauracaoCopia& operator=(const TRestauracaoCopia&) = delete;

  // The work folder, new and empty but for its mark, inside DADOS\TEMP
  // (created when missing), after what ended restores left; false when it
  // cannot be made.
  bool PreparaPastaTrabalho();
  const std::filesystem::path& PastaTrabalho() const { return trabalho_; }
  // What restores ended midway left in DADOS\TEMP goes: the contents of
  // the work folders that carry the restore's mark, except the files of
  // the data folder set aside there that could not be put back; then the
  // work folders themselves, and TEMP when a restore made it and nothing
  // else is in it. Nothing else in TEMP is touched.
  static void LimpaSobras();
  // Unpacks the archive (drive-letter path) into the work folder: 0 failed,
  // 1 done, 2 cancelled (as the library answers).
  int Descompacta(const std::string& arquivo, VeskProgresso progresso);

  // Whole database. When the archive holds the control database and it is
  // sound, it is opened, its declarations are counted and it stays open for
  // the move; without it the count is 0 (the move then fails). False (see
  // Falha) when it is damaged or cannot be read.
  bool AbreControle(int& quantidade);
  // Puts the archive's databases in the place of the current ones. The
  // caller has freed its collections; the program's connections are closed
  // here once the archive's files have passed every check. posicao, maximo
  // after each file moved in.
  bool RestauraBancoCompleto(const std::function<void(int posicao, int maximo)>& progresso);

  // One declaration: 1 done, 2003 when the archive's database holds no
  // declaration of a year after 2003, 0 failed. The file is put in place and
  // its header goes into the catalogue; if the catalogue cannot take it the
  // file put in place is taken back.
  int RestauraDeclaracao(TColecaoVesk& catalogo);

  // Closes the archive's database and removes the work folder (and TEMP
  // when this restore made it and nothing else is in it), unless it keeps
  // files that could not be put back (then it stays, and Falha says where
  // they are).
  void Conclui();

  // What went wrong, CP1252; empty when nothing did.
  const std::string& Falha() const { return falha_; }
  // True when the user ended the wait for a file's verification (in the
  // wait box every verification shows); the step answered failure then.
  bool Cancelada() const { return cancelada_; }

private:
  class TTroca;
  bool Sadio(const std::filesystem::path& arquivo);
  std::filesystem::path ArquivoNaPasta(const std::string& nome) const;
  void Falhou(std::string texto);
  void Desfaz(TTroca& troca);

  std::filesystem::path trabalho_;
  bool criouTemp_ = false;  // DADOS\TEMP was made for this restore
  std::unique_ptr<platform::fb::Database> controle_;
  std::string falha_;
  bool usado_ = false;
  bool guardaTrabalho_ = false;
  bool cancelada_ = false;
};

} // namespace vesk
