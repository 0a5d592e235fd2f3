#pragma once
// The tables of a restore put in place of the data folder's as one change:
// after a kill at any moment, the next start finds either every table as it
// was or every table of the archive, as a database takes back or finishes a
// transaction from its rollback journal (DiarioRestauracao.h).
//
// The run works in a folder of its own inside the work folder ("Work" in
// the data folder), named in the journal before it is made: the archive is
// unpacked into its "copia"; the tables it replaces are set aside into its
// "anteriores" (each with the engine's companion files beside it, which
// belong to that file alone). Every move is a rename within one disk that
// never replaces a file. The journal lists every move, and the identity of
// every table it puts in, before the first one; once all are in place and on
// the disk it is renamed complete, and only then do the tables set aside go.
//
// The take-back (of this run, or of the next start when a run was killed in
// the middle) puts every table set aside back; a table the restore put in
// is deleted only while it is exactly as the restore put it: one changed
// since is moved into a folder in sight, "Restauração interrompida <date>"
// in the data folder. What the journal does not name is never removed: the
// run's folders are removed only when nothing else is in them, and the work
// folder only when the restore made it.
//
// While a run works, it holds a lock on the work folder: a start that finds
// it held leaves the journal to that run. Names are local paths; texts for
// the clerk are CP1252.

#include "gdlumo/backup/DiarioRestauracao.h"
#include "gdlumo/backup/TextosRestauracao.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gdlumo {

// Renames a file or folder, never over one that is there (EEXIST then).
// False with errno set.
bool RenomeiaSemSubstituir(const std::filesystem::path& de, const std::filesystem::path& para);

class TTrocaTabelas {
public:
  // The data folder; the work folder is its "Work".
  explicit TTrocaTabelas(std::filesystem::path dados);
  // A run that was not finished: what it made goes (Descarta), unless its
  // swap could not be taken back (the journal then stays for the next start).
  ~TTrocaTabelas();
  TTrocaTabelas(const TTrocaTabelas&) = delete;
  TTrocaTabelas& operator=(const TTrocaTabelas&) = delete;

  static std::filesystem::path PastaTrabalho(const std::filesystem::path& dados);

  // A rename that never replaces a file (tests put a failing one in; errno
  // says why it failed).
  using TMove = std::function<bool(const std::filesystem::path& de, const std::filesystem::path& para)>;
  void DefineMovimento(TMove move) { move_ = std::move(move); }

  // The work folder (made when missing) and the run's folder in it, the
  // journal naming them and the files the run may make there before each is
  // made; the work folder held from then on. A journal a run left there is
  // cleared first when it waits on nothing. False with Erro() set: nothing
  // of the run is left.
  bool Inicia(const std::vector<std::string>& arquivos);
  // Where the archive's tables are unpacked (the files given to Inicia).
  std::filesystem::path PastaCopia() const;
  // One more file the run is about to make in PastaCopia (a writer's
  // temporary name), named in the journal before it appears; false when
  // the journal could not take it (the file must not be made).
  bool Registra(const std::string& nome);

  enum class Resultado {
    Feita,     // every table in place, marked complete
    Desfeita,  // it failed and every table is as it was
    Impedida,  // it failed and could not be taken back: the journal stays
  };
  // Puts the unpacked files ("bd8emp.db" ...) in place of the data folder's
  // (see above). The cursors of the process on them must be closed. A
  // table (or an engine file of its) that is a link or has other names on
  // the disk is not set aside: Desfeita before anything moves, with
  // Erro() platform::kTargetLinked and NaoMovido() that file.
  Resultado Troca(const std::vector<std::string>& arquivos);
  // Removes what the run made and the journal names (the tables set aside of
  // a complete swap among them), the journal, and the work folder when the
  // run made it and nothing else is in it. Nothing is left for the end of
  // the process: a file that cannot go now stays named by the journal, for
  // the next start. With mantemConclusao, the journal of a complete swap
  // stays, to tell the next start, until Confirma: the clerk was told.
  void Limpa(bool mantemConclusao = false);
  // Gives up a run that has not swapped: what it made goes.
  void Descarta() { Limpa(); }

  int Erro() const { return erro_; }
  // What could not be moved back, and why, after Impedida.
  const std::filesystem::path& NaoMovido() const { return naoMovido_; }
  // Files kept aside by the take-back (their names there), and where.
  const std::vector<textos_restauracao::TGuardado>& Guardados() const { return guardados_; }
  const std::filesystem::path& PastaGuardados() const { return pastaGuardados_; }

  // What a start does with what a run left: nothing; the way blocked (with
  // why); or a restore taken back or finished, told once.
  struct TRetomada {
    enum class Situacao { Nada, Bloqueada, Desfeita, Concluida };
    Situacao situacao = Situacao::Nada;
    std::string texto;  // what the clerk is told (CP1252)
  };
  // Looks, with read access alone: whether anything of a restore stands in
  // the way of working on the data folder (a swap not taken back, a journal
  // that cannot be read or judged, another run at work). Empty when
  // nothing does; otherwise why, for the clerk (CP1252).
  static std::string Bloqueio(const std::filesystem::path& dados);
  // The start's work: a swap left in the middle is taken back, a complete
  // one finished, what a run left removed by its journal. Then
  // Confirma() removes the journal once the clerk was told.
  static TRetomada Retoma(const std::filesystem::path& dados);
  // After Retoma (or the run itself) told the clerk: the journal goes.
  static void Confirma(const std::filesystem::path& dados);

private:
  bool Move(const std::filesystem::path& de, const std::filesystem::path& para);
  bool EscreveDiario();
  bool Trava();
  bool Desfaz();
  bool Guarda(const std::filesystem::path& arquivo, const std::string& nome, std::filesystem::path& onde);
  void LimpaExecucao();
  bool Renomeia(TDiarioRestauracao::Estado estado);
  std::filesystem::path Execucao() const;
  void Solta();

  std::filesystem::path dados_;
  std::filesystem::path trabalho_;
  TDiarioRestauracao diario_;
  std::vector<std::string> arquivos_;  // what the run may make in its copia
  bool iniciada_ = false;
  int trava_ = -1;
  int erro_ = 0;
  std::filesystem::path naoMovido_;
  std::vector<textos_restauracao::TGuardado> guardados_;
  std::filesystem::path pastaGuardados_;
  TMove move_;
};

} // namespace gdlumo
