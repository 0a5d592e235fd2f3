#pragma once
// A file that marks work left in the data folder (a restore's work folder,
// a repair's backup image) as the work of one run of this program. The run
// holds a lock on it while it works; the lock goes with the process however
// it ends. So a mark nobody holds is what an ended run left, and what it
// names may go; a clerk's file never carries one, and a run still at work
// (this copy of the program or another one on the same folder) keeps its
// own. Where the file system keeps no locks, the number of the process
// written in the mark decides, on the machine (and boot) that wrote it.

#include <filesystem>
#include <string>
#include <string_view>

namespace vesk {

class TMarcaExecucao {
public:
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
  // running process holds it or it is no plain file.
  bool Assume(const std::filesystem::path& arquivo);
  // Whether the run that wrote a mark (its whole content) may still be at
  // work, by its process number alone: asked where the file system keeps
  // no locks.
  static bool ExecucaoViva(const std::string& conteudo);
  // What the mark says after the process number.
  std::string Texto() const;
  // Writes what the mark says after the process number anew (with this
  // process's number), on the disk before this answers true. Killed midway
  // it may say something no run wrote, which names nothing to remove.
  bool Reescreve(std::string_view texto);
  bool Mantida() const { return fd_ >= 0; }
  // Removes the file and lets go.
  void Remove();
  void Solta();

private:
  int fd_ = -1;
  std::filesystem::path arquivo_;
};

// Flushes a folder's entries (a file made, moved or removed in it) to the
// disk; false when the system refuses.
bool SincronizaPasta(const std::filesystem::path& pasta);

} // namespace vesk
