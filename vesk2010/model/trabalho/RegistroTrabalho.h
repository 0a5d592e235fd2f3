#pragma once
// What a restore made in its work folder, and what of that folder is the
// restore's own to remove. Everything else found there (a clerk's notes, a
// copy a clerk put beside the archive's files, a folder of another program)
// is someone else's: it is never removed, but moved in sight with the files
// a take-back keeps aside (TTroca), under "Pasta de trabalho", its path
// kept.
//
// The record ("restauracao.registro", in the work folder) lists, whole and
// with the run's token, each file of the restore's before its name appears
// where that name is known beforehand (the copies of the files written in
// place, made only where none is), and each file the archive was unpacked
// into once it is there, with what tells it from any other file (its
// number, or, on a file system that numbers its files anew at each mount,
// its size and time). The journal's own lines account for the files
// set aside and copied; the new text of a journal or of the record that a
// kill cut short carries the run's token in its first line, which no other
// file has.
//
// The archive's files are recorded by their number before each has its
// name (the library writes each under no name or a temporary one, and names
// them all at its end), and once all are there, each as it is.
//
// Names are local paths relative to the work folder ("copia/X.FDB").

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

class TTroca;

class TRegistroTrabalho {
public:
  static constexpr const char* kNome = "restauracao.registro";
  // The folder, inside the folder of the kept files, where what was found
  // in the work folder goes.
  static constexpr const char* kPastaEstranhos = "Pasta de trabalho";

  TRegistroTrabalho(std::filesystem::path trabalho, std::string ficha);

  // The record of a work folder, as its run left it: empty when there is
  // none, or one of another run or not whole (then it accounts for nothing).
  static TRegistroTrabalho Le(const std::filesystem::path& trabalho, const std::string& ficha);

  // A name, before anything has it; on the disk before this answers true.
  bool Anuncia(const std::filesystem::path& relativo);
  // The files now there, each as it is; on the disk before this answers
  // true.
  bool Registra(const std::vector<std::filesystem::path>& relativos);
  // A file by its number alone, before it has this name (its content
  // written under no name or another one, to be given this one); on the
  // disk before this answers true.
  bool RegistraNumero(const std::filesystem::path& relativo, std::uint64_t numero);

  // Whether a file (not a folder) of the work folder is one the record
  // names, as it left it.
  bool Nomeia(const std::filesystem::path& relativo) const;

  const std::string& Ficha() const { return ficha_; }

private:
  struct Entrada {
    std::filesystem::path nome;
    bool anunciada = false;
    bool soNumero = false;  // known by its number alone
    std::uint64_t inode = 0;
    std::uintmax_t tamanho = 0;
    std::int64_t modificacao = 0;
  };
  bool Grava() const;
  // The entry added, its name checked, and the record written.
  bool Acrescenta(Entrada e);

  std::filesystem::path trabalho_;
  std::string ficha_;
  std::vector<Entrada> entradas_;
};

// What of a restore's work folder is the restore's own: its mark (which
// the work folder's own removal takes last), its journal and record and
// their new texts cut short (the run's token in their first line), its own
// folders ("copia", "anteriores", "copias"), the files the record names,
// the files of the archive the journal puts in, and, once the swap is
// complete, the files it set aside and copied (they go with the work
// folder). troca: the journal read whole, when there is one.
class TPropriosTrabalho {
public:
  TPropriosTrabalho(std::filesystem::path trabalho, std::string ficha, const TTroca* troca,
                    std::string nomeMarca);

  // relativo: an entry of the work folder, as a path below it.
  bool Proprio(const std::filesystem::path& relativo, bool pasta) const;
  // The files that tell whose the rest is: removed last, before the mark.
  std::vector<std::filesystem::path> Ultimos() const;

  // Moves every entry of the work folder that is not the restore's into
  // pastaGuardados/kPastaEstranhos, under the same path, never over one
  // ("nome (2)"...): a folder of someone else's goes whole. False at the
  // first that cannot be moved (onde, erro); movidos: how many went.
  bool Recolhe(const std::filesystem::path& pastaGuardados, std::filesystem::path& onde, int& erro,
               int* movidos = nullptr) const;

private:
  std::filesystem::path trabalho_;
  std::string ficha_;
  const TTroca* troca_;
  std::string nomeMarca_;
  TRegistroTrabalho registro_;
};

// What a kept folder holds of a work folder, for the clerk: each entry
// moved there, as a path below the kept folder ("Pasta de trabalho\\..."),
// CP1252.
std::vector<std::string> EstranhosGuardados(const std::filesystem::path& pastaGuardados);

// Whether a file begins with the first line of a journal or a record of the
// run of this token.
bool TemFicha(const std::filesystem::path& arquivo, const std::string& ficha);

} // namespace vesk
