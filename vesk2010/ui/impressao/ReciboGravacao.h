#pragma once
// What follows the writing of a delivery file: its receipt (printed
// straight away from the receipt settings the writing left in its work
// folder) and, after the analyse-and-write wizard, its error report.

#include <filesystem>
#include <memory>
#include <string>

namespace vesk {

class TPastaGravacao;

// The receipt settings a writing left in its work folder; empty without one.
std::filesystem::path ReciboDaGravacao(const TPastaGravacao* trabalho);

// After the generation wizard: the receipt of the delivery file just
// written, from the receipt settings in trabalho, when a printer is ready
// (with the printer-status warning), message 182 when not.
void ImprimeReciboGravacao(const std::string& arquivoGravado, const TPastaGravacao* trabalho);

// What the analyse-and-write wizard answers.
struct GravacaoAnalise {
  bool aprovada = false;         // the analysis passed and no error report was asked for
  std::string arquivoGravado;    // the delivery file written
  bool imprimirRecibo = false;
  bool relatorioPedido = false;  // the error report was asked for
  bool cancelada = false;
  int quantidadeErros = 0;       // rejected records plus warnings
  std::string arquivoErros;
  bool posterior2005 = false;    // the analysed declaration's year is after 2005
  std::shared_ptr<TPastaGravacao> trabalho;  // the writing's work folder
};

// After the analyse-and-write wizard: with no printer installed message 182;
// else the receipt of the written file when it passed and the receipt is
// wanted, or the error report when it was asked for or the run was cancelled
// with errors counted.
void ConcluiGravacaoAnalise(const GravacaoAnalise& gravacao);

} // namespace vesk
