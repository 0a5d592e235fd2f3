#pragma once
// A run's work folder beside the clerk's files (the restore's in TEMP of the
// data folder, the repair's beside the declaration it repairs), marked as
// the run's by a mark inside it (TMarcaExecucao) that the run holds while
// it works.
//
// It appears only whole: it is made under a name that says it is being made
// (".<base>.nova.<tag>"), with its mark, and only then renamed to its own
// name (<base>, or <base>-1, <base>-2... when that is taken). It is removed
// so that a kill at any step leaves a folder the next look recognises: it
// is renamed first to a name that says it is being removed
// (".<base>.removida.<tag>"), then its contents go, its mark last, then the
// folder. What an ended run left half made or half removed is cleared by
// LimpaInacabadas; a folder under its own name is its run's (or, once the
// run ended, of whoever takes its mark) to judge.

#include "vesk2010/model/trabalho/MarcaExecucao.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class TPastaTrabalho {
public:
  enum class Fase {
    Propria,    // under its own name: a run's work
    Nascendo,   // being made
    Removendo,  // being removed
  };
  struct TEncontrada {
    std::filesystem::path pasta;
    Fase fase = Fase::Propria;
    TMarcaExecucao::TSituacao marca;  // Ausente when it has none
    // The entry could not even be examined (its folder listed but not
    // searched, a failing disk): why. Nothing else is known of it, not
    // even whether it is a folder.
    int erro = 0;
  };
  // The work folders of this base in pai (never through a link), oldest
  // names first, each with what its mark says; read access alone.
  // Folders under the base's own name without a mark are left out: they
  // are no run's work. An entry of one of these names that cannot be
  // examined is given with its erro, never left out. erro, when given, is
  // set to why pai could not be listed (0 when it was, or is not there):
  // then nothing in it was seen.
  static std::vector<TEncontrada> Encontra(const std::filesystem::path& pai, std::string_view base,
                                           std::string_view nomeMarca, int* erro = nullptr);
  // A folder an ended run left half made or half removed, removed.
  struct TRemovida {
    Fase fase = Fase::Nascendo;
    std::string texto;  // what its mark said (empty without one)
  };
  // Removes the folders of this base that an ended run left half made or
  // half removed (no mark, or a mark nobody holds); a run at work keeps
  // its own. remove, when given, removes a folder half removed whose mark
  // was taken, as its run would (only what it made: Remove(apenas)); one
  // without its mark then goes only when it is empty.
  static std::vector<TRemovida> LimpaInacabadas(const std::filesystem::path& pai, std::string_view base,
                                                std::string_view nomeMarca,
                                                const std::function<bool(TPastaTrabalho&)>& remove = {});

  TPastaTrabalho() = default;
  ~TPastaTrabalho() = default;  // lets go of the mark; the folder stays
  TPastaTrabalho(const TPastaTrabalho&) = delete;
  TPastaTrabalho& operator=(const TPastaTrabalho&) = delete;

  // Makes a new work folder in pai (a plain folder), whole with its mark,
  // which says textoMarca and is held from then on; false with errno set
  // (nothing left behind).
  bool Cria(const std::filesystem::path& pai, std::string_view base, std::string_view nomeMarca,
            std::string_view textoMarca);
  // Takes the folder of an ended run: its mark. False when a run holds it
  // or it cannot be taken (errno as TMarcaExecucao::Assume).
  bool Assume(const std::filesystem::path& pasta, std::string_view base, std::string_view nomeMarca);

  const std::filesystem::path& Pasta() const { return pasta_; }
  TMarcaExecucao& Marca() { return marca_; }
  bool Mantida() const { return marca_.Mantida(); }

  // Removes the folder whole (see above); false when something stays,
  // under the name that says it is being removed (errno says why).
  bool Remove();
  // Removes only these entries of the folder (paths below it, in this
  // order; a folder only once empty), then its mark and the folder: what
  // else is in it stays, and so does the mark then (false, ENOTEMPTY), for
  // the next look.
  bool Remove(const std::vector<std::filesystem::path>& apenas);
  // Only these entries removed, in place: the folder and its mark stay.
  // False when one could not be (errno).
  bool RemoveDentro(const std::vector<std::filesystem::path>& apenas);
  void Solta();

private:
  std::filesystem::path pasta_;
  std::string base_;
  std::string nomeMarca_;
  TMarcaExecucao marca_;
};

} // namespace vesk
