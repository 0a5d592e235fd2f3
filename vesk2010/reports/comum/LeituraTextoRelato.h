#pragma once
// The walk of the reports fed from a declaration text: the open text, the
// line buffer with the read-ahead the record readers leave in it, and the
// end and read-error flags. A read error is shown once ("Erro de acesso ao
// arquivo.") and ends the walk.

#include "vesk2010/layout/leitura/LeitorBeneficiario.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include <filesystem>
#include <string>

namespace vesk {

class TLeituraTextoRelato {
public:
  // AbreArquivoTexto with its retry prompt; false when the text cannot be
  // opened.
  bool Abre(const std::filesystem::path& arquivo);
  void Fecha() { arquivo_.Fecha(); }

  // Reads up to the first record of type 1, skipping the header line and
  // every other line; false at the end of the text or on a read error.
  bool ProcuraDeclarante();

  // The end of the text; a failed test sets ErroLeitura (the message shows
  // only the first time).
  bool FimTexto();

  // The line of this call: the one a reader left (LerProximaLinha false),
  // else the next of the text. False when there is none.
  bool Proxima();

  // What a record reader reads through; after it, Devolvida() notes the
  // line it left behind.
  TEntradaTexto Entrada() { return {arquivo_, LinhaAtual, NumeroLinha, pendente_}; }
  void Devolvida();

  // Column 9 of the current line ('V' for the header line "VESK...").
  char Tipo() const;

  std::string LinhaAtual;
  int NumeroLinha = 0;
  bool LerProximaLinha = true;
  bool MaisDados = true;
  bool ErroLeitura = false;

private:
  ArquivoTexto arquivo_;
  bool pendente_ = false;
};

} // namespace vesk
