#pragma once
// What follows the writing of a delivery file: its receipt (printed
// straight away from the receipt settings the writing left in the data
// folder) and, after the analyse-and-write wizard, its error report; and in
// every case the work files of the data folder removed.

#include <string>

namespace vesk {

// After the generation wizard: the receipt of the delivery file just
// written when a printer is ready (with the printer-status warning),
// message 182 when not.
void ImprimeReciboGravacao(const std::string& arquivoGravado);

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
};

// After the analyse-and-write wizard: with no printer installed message 182;
// else the receipt of the written file when it passed and the receipt is
// wanted, or the error report when it was asked for or the run was cancelled
// with errors counted. Recibo.ini and Declar.txt of the data folder are
// removed in every case.
void ConcluiGravacaoAnalise(const GravacaoAnalise& gravacao);

} // namespace vesk
