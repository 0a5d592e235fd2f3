#pragma once
// The pair of error files of an import, written and read back. Writing (an
// income-statement import) is the error files' own: Inicia makes the work
// files, Registra writes one finding, Conclui gives them their final name.
// Reading (the error reports) opens the pair of a name and walks both files
// in step, one description ("Linha: n - reason") and its rejected line at a
// time; Reinicia starts again for a second pass (the print after the
// preview), Apaga removes the pair once it was shown.

#include "vesk2010/layout/linha/ArquivosErro.h"

#include <string>
#include <string_view>

namespace vesk {

class TLogErros : public TArquivosErro {
public:
  const std::string& Nome() const { return nome_; }

  // Writing. Inicia takes the base name of the pair (made safe by
  // NomeFinal) and creates the empty work files; false when one of them
  // could not be made (after the open routine's question).
  bool Inicia(std::string_view nome);
  // "Linha: " + linha + " - " + mensagem, and the line as it was read.
  void Registra(int linha, std::string_view mensagem, std::string_view texto);
  void Fecha();
  // Fecha, then the final names; see TArquivosErro::Renomeia.
  bool Conclui();

  // The pair of the current name.
  fs::path NomeArquivoDescricao() const;
  fs::path NomeArquivoLinhas() const;

  // Reading. Opens both files of that name, each with the open routine's
  // retry question; false (nothing left open) when either cannot be opened
  // or the name is not a plain file name.
  bool AbreLeitura(std::string_view nome);
  // The next description and its line; false when either file has ended.
  bool LeProximo();
  // The next description; its line is empty when the line file has ended.
  // False at the end of the descriptions.
  bool LeProximaDescricao();
  const std::string& Descricao() const { return descricao_; }
  const std::string& LinhaLida() const { return linha_; }
  // Both files from their start again; false when one could not be opened.
  bool Reinicia();
  // Closes and removes both files of the current name.
  void Apaga();

private:
  std::string nome_;
  std::string descricao_;
  std::string linha_;
};

} // namespace vesk
