#pragma once
// The work folder of one writing of a delivery file (or of one import or
// analysis, which write the same receipt settings): the receipt settings
// and the declaration text the packing library takes live there, never in
// the data folder, where a clerk's file of the same name would be taken for
// them. It lies beside the data folder, in the program folder, on its disk
// and drive as the library needs.
//
// Each file is recorded in the folder's mark (which the run holds) before
// its name appears, and only what the record names goes with the folder,
// at the end of the writing or, after a kill, at the next writing: anything
// else found there keeps the folder and its mark for a later look.
// Names are CP1252.

#include "vesk2010/model/trabalho/PastaTrabalho.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class TPastaGravacao {
public:
  TPastaGravacao();
  ~TPastaGravacao();  // Remove()
  TPastaGravacao(const TPastaGravacao&) = delete;
  TPastaGravacao& operator=(const TPastaGravacao&) = delete;

  // Makes the folder (a new one each time), after clearing what ended runs
  // left by their records; false with motivo, the clerk's words.
  bool Cria(std::string& motivo);
  // The path of a file the writing makes here, recorded before this
  // answers; empty when there is no folder or the record was refused.
  std::filesystem::path Arquivo(std::string_view nome);
  // The path of a file recorded, as Arquivo gave it; empty when none is.
  std::filesystem::path Feito(std::string_view nome) const;
  // A file recorded goes at once (it stays recorded, for a new one of the
  // name); false when it is there still.
  bool Apaga(std::string_view nome);
  // The folder; empty before Cria.
  std::filesystem::path Pasta() const;
  // The folder goes with what it recorded; anything else keeps it (with
  // its mark) for a later run to judge.
  bool Remove();

  // What ended runs left: folders half made or half removed, and those
  // whose run ended before it removed them, each cleared of what its
  // record names.
  static void LimpaSobras();

private:
  std::unique_ptr<TPastaTrabalho> pasta_;
  std::string descricao_;
  std::vector<std::string> registro_;
};

} // namespace vesk
