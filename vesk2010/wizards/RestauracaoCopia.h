#pragma once
// Restoring a backup archive. It is unpacked into a work folder of its own
// inside TEMP of the data folder, marked as the restore's by a file in it
// that the running restore holds (TMarcaExecucao), so that what a restore
// ended midway (the program killed, the machine switched off) left there
// is told apart from anything else in TEMP and from a restore still at
// work, and cleared at the next start or restore. Every database taken from
// there passes the outside-database guard (in a wait box the user may
// cancel) before it is attached or moved, and the file names the archive's
// catalogue gives must be plain declaration database names. A file of the
// data folder that another process holds is never set aside or replaced:
// the restore refuses first and names them.
//
// The archive is unpacked into a folder of its own in the work folder, so
// that no entry of it, whatever its name, meets the restore's own files.
//
// Only then are files moved into the data folder, as one swap that is taken
// back whole: a journal of every move, with the identity of each file, is on
// the disk before the first one; the files they replace are set aside in
// the work folder, the catalogue's file copied there (whole, with its
// checksum) when a declaration is entered into it; nothing is ever put over
// a file that is there; the journal is marked complete once everything is
// in place and on the disk. A failure takes the swap back at once, from
// what the run did; a swap found unfinished (the run ended in the middle of
// it) is taken back by the next start or restore, newest first, moving out
// of the data folder only the files the restore put there, so that the
// data folder is as it was before; a complete one is only cleared. A
// journal is read only with the token of the mark of the run that wrote it.
// A take-back that waits for a file another program holds keeps the
// program from the data folder until it is done.

#include "vesknet10/Vesknet10.h"

#include "vesk2010/wizards/MarcaExecucao.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::fb {
class Database;
}

namespace vesk {

class TRestauracaoCopia {
public:
  // Steps of the swap, for tests that end a restore between two of them.
  enum class TPasso { Diario, Movimento, Trocada, Catalogo, Concluida, Desfeita };
  // Called after the journal is on the disk, after each file moved, after
  // a declaration's file is in place (before the catalogue is opened to
  // take its header), after the catalogue took it, after the swap is marked
  // complete, after a take-back is marked done (before its work folder
  // goes). nullptr: nothing.
  static void DefineAposPasso(std::function<void(TPasso)> aposPasso);
  // The room left on the device for what the restore itself writes (its
  // copies, its journal): past it, writing fails as on a full device.
  // nullopt: the device's own.
  static void DefineEspacoLivre(std::optional<std::uintmax_t> bytes);

  // Restores that ended before they finished, found by LimpaSobras.
  struct TInterrompidas {
    int desfeitas = 0;                   // taken back, or ended before anything moved: as before them
    std::vector<std::string> restantes;  // each place where what could not be put back waits (CP1252)
    std::vector<std::string> emUso;      // files another process holds, which stop a take-back (CP1252)
    bool Alguma() const { return desfeitas > 0 || !restantes.empty() || !emUso.empty(); }
    // A take-back waits for files another program holds: nothing may work
    // on the data folder until it is done (at the next start).
    bool Bloqueia() const { return !emUso.empty(); }
  };
  // Tells the clerk, in one box, that a restore was interrupted and that the
  // data is as it was (or where what could not be put back is, or which
  // file to close so that it can be taken back).
  static void Avisa(const TInterrompidas& interrompidas);
  static std::string TextoInterrompidas(const TInterrompidas& interrompidas);

  // The data folder's files (CP1252 names) that a restore of the whole
  // database (completo) or of one declaration would set aside or write,
  // as far as they are known before the archive is unpacked, and that
  // another process holds.
  static std::vector<std::string> EmUso(bool completo);
  // "Nothing was restored: ... in use": the refusal's text for those names.
  static std::string TextoEmUso(const std::vector<std::string>& nomes);

  TRestauracaoCopia();
  ~TRestauracaoCopia();  // Conclui()
  TRestauracaoCopia(const TRestauracaoCopia&) = delete;
  TRestauracaoCopia& operator=(const TRestauracaoCopia&) = delete;

  // The work folder, new and empty but for its mark, inside DADOS\TEMP
  // (created when missing), after what ended restores left (Interrompidas
  // says what was taken back then); false (see Falha) when it cannot be
  // made, or an ended restore could not be taken back: then nothing may be
  // restored.
  bool PreparaPastaTrabalho();
  const TInterrompidas& Interrompidas() const { return interrompidas_; }
  const std::filesystem::path& PastaTrabalho() const { return trabalho_; }
  // What restores that ended (their mark held by no running process) left
  // in DADOS\TEMP: a swap that was not marked complete is taken back first;
  // then the work folders go, and TEMP when a restore made it and nothing
  // else is in it. What could not be put back stays with its journal for
  // the next try, as do the files of the data folder that a restore of an
  // earlier version set aside and could not put back. Nothing else in TEMP
  // is touched.
  static TInterrompidas LimpaSobras();
  // Unpacks the archive (drive-letter path) into a folder of its own in the
  // work folder: 0 failed,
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
  // swap is taken back, the catalogue's file included. The program's
  // connections are closed here (no collection may be alive).
  int RestauraDeclaracao();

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
  void Desfaz();
  void FalhouPreparacao();

  std::filesystem::path trabalho_;
  TMarcaExecucao marca_;
  std::string ficha_;  // the token of this run, in its mark and its journal
  // The swap under way, as this run made it: a failure takes it back from
  // this, never from what is on the disk.
  std::unique_ptr<TTroca> troca_;
  TInterrompidas interrompidas_;
  bool criouTemp_ = false;  // DADOS\TEMP was made for this restore
  std::unique_ptr<platform::fb::Database> controle_;
  std::string falha_;
  bool usado_ = false;
  bool guardaTrabalho_ = false;
  bool cancelada_ = false;
};

} // namespace vesk
