#pragma once
// The main window's commands of this folder: "Declaração" of "&Imprimir..."
// (the print wizard from its declaration page) and the tool button
// "Imprimir Declaração / Protocolo de Transmissão" (from its first page).

namespace gdlumo {

class TfmGDLUMO;

void InstalaComandosImpressao(TfmGDLUMO& principal);

} // namespace gdlumo
