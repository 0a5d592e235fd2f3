#pragma once
// One call of an export: check, choose the printer, draw, spool.

#include "bolk32cb/DadosBolk.h"

#include <QString>
#include <optional>

namespace bolk {

// Texts of the library's message boxes.
QString mensagemErroDados();      // "Erro nos dados - Impressão CANCELADA"
QString mensagemErroImpressora(); // "Erro na impressora"

// Caption of the message boxes and name of the print job.
QString tituloDe(Modelo modelo);

// Prints the slip; 1 printed, 0 not (the user was told why). nullopt stands
// for arguments that could not be read.
int imprimeBolk(Modelo modelo, const std::optional<DadosBolk>& dados);

} // namespace bolk
