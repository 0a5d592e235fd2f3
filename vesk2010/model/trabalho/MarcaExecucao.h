#pragma once
// A file that marks work left in the data folder (a restore's work folder,
// a repair's, a backup's) as the work of one run of this program. The run
// holds a lock on it while it works; the lock goes with the process however
// it ends. So a mark nobody holds is what an ended run left, and what it
// names may go; a clerk's file never carries one, and a run still at work
// (this copy of the program or another one on the same folder) keeps its
// own. Where the file system keeps no locks, the number of the process
// written in the mark decides, and only on the machine and boot that wrote
// it. A mark of another machine is that machine's to judge wherever it is:
// a lock that reads as free here may be held there, on a shared folder
// whose locks stay on each machine.
//
// A mark is always whole: it is written through the one writer
// (platform::AtomicFile), locked before it has a name, flushed and renamed
// into place, when it is made and whenever it is rewritten; what a kill
// leaves on the way is recorded and goes at the next start.
// Whether a run holds it is asked with read access alone.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

class TMarcaExecucao {
public:
  enum class Estado {
    Ausente,       // no mark there (or no plain file)
    Livre,         // nobody holds it: what an ended run left
    Viva,          // a run at work holds it
    OutraMaquina,  // written on another machine: it cannot be judged here
    SemAcesso,     // this user may not even read it
  };
  struct TSituacao {
    Estado estado = Estado::Ausente;
    std::string maquina;  // the machine the mark names, when it names one
    bool legivel = false; // its first line is whole
    std::string texto;    // what it says after its first line
    bool propria = false; // held by this process (Viva)
    int erro = 0;         // SemAcesso: why
  };
  // What a mark says of its run, with read access alone: nothing is written
  // or locked.
  static TSituacao Examina(const std::filesystem::path& arquivo);

  // Who wrote a mark: its first line.
  struct TAutor {
    long processo = 0;
    bool comMaquina = false;  // marks of earlier versions named no machine
    std::string maquina, boot;
    // Written on this machine (in this boot of it or an earlier one).
    bool DestaMaquina() const;
  };

  TMarcaExecucao() = default;
  ~TMarcaExecucao();  // lets go of the mark; the file stays
  TMarcaExecucao(const TMarcaExecucao&) = delete;
  TMarcaExecucao& operator=(const TMarcaExecucao&) = delete;

  // Makes the mark (a new file: false when one is there already) with this
  // process's number, machine and boot, and the text after them, on the
  // disk with its folder entry before this answers true, and holds it. The
  // mark appears only held and whole.
  bool Cria(const std::filesystem::path& arquivo, std::string_view texto = {});
  // Takes the mark of an ended run, so that its leftovers are this run's
  // to clear and no other run clears them at the same time; false when a
  // running process holds it, it cannot be judged (another machine's), it
  // is no plain file, or this user may not write it (errno: EAGAIN held or
  // another machine's, EACCES or EPERM or EROFS not writable).
  bool Assume(const std::filesystem::path& arquivo);
  // Whether the run that wrote a mark (its whole content) may still be at
  // work, by its process number alone: asked where the file system keeps
  // no locks.
  static bool ExecucaoViva(const std::string& conteudo);
  // Whether the mark held says whole who wrote it.
  bool Legivel() const;
  // Who wrote the mark held, when it says so whole.
  std::optional<TAutor> Autor() const;
  // What the mark says after the process number.
  std::string Texto() const;
  // Writes what the mark says after the process number anew (with this
  // process's number), whole, under another name renamed over it, on the
  // disk before this answers true; the mark stays held throughout.
  bool Reescreve(std::string_view texto);
  bool Mantida() const { return fd_ >= 0; }
  const std::filesystem::path& Arquivo() const { return arquivo_; }
  // The mark's folder was renamed: the held mark is now at arquivo.
  void Movida(const std::filesystem::path& arquivo) {
    if (fd_ >= 0) arquivo_ = arquivo;
  }
  // Removes the file (and flushes its folder) and lets go.
  void Remove();
  void Solta();

  // This machine's name, as marks write it.
  static std::string Maquina();

  // For tests: every lock call on a mark fails as on a file system that
  // keeps no locks (ENOLCK).
  static void DefineSemTravas(bool semTravas);

private:
  int fd_ = -1;
  std::filesystem::path arquivo_;
};

} // namespace vesk
