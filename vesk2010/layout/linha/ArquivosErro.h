#pragma once
// The two error files of an import or an analysis of a declaration text, in
// the folder ErroImp of the data folder: "Erros.txt" takes one message line
// per finding and "LinhaErro.txt" the offending text line, in the same order.
// At the end their contents take the error-file name followed by ".dsc" and
// ".txt" (an earlier output of that name is replaced through the one
// writer, or refused). Also the calendar year of the last type-1 line
// an import or analysis met, which the import-error report reads.

#include "vesk2010/model/comum/Utilitarios.h"

#include <string>
#include <string_view>

namespace vesk {

class TArquivosErro {
public:
  static constexpr const char* NomePadrao = "ErroNoNi";

  static constexpr const char* kPasta = "ErroImp";
  // <data folder>/ErroImp, and a file of it, as the data folder's door gives
  // them: empty while its gate keeps the folder shut.
  static fs::path Pasta();
  static fs::path Arquivo(std::string_view nome);
  // The name the files take: the given one when it is a plain file name of
  // letters and digits, else "ErroNoNi", so that a name read from a text
  // never leaves the folder.
  static std::string NomeFinal(std::string_view nome);

  // Creates the folder and both files; false when a file could not be made.
  bool Cria();
  ArquivoTexto& Mensagens() { return mensagens_; }
  ArquivoTexto& Linhas() { return linhas_; }
  // Closes both files and gives their contents the final name (NomeFinal).
  // When either cannot take it, the half of the pair this run put in place
  // goes: the user is told and the answer is false.
  bool Renomeia(std::string_view nome);
  // The end of a run's error files: Renomeia.
  bool Finaliza(std::string_view nome);

private:
  ArquivoTexto mensagens_;
  ArquivoTexto linhas_;
};

// Columns 28-31 of the last type-1 line met by an import or analysis.
std::string& AnoRegistroTipo1();

} // namespace vesk
