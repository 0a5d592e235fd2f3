#pragma once
// The main window's commands of this folder: "&Transmitir Declaração" and
// "&Imprimir..." > "Protocolo de Transmissão".

namespace gdlumo {

class TfmGDLUMO;

void InstalaComandosTransmissao(TfmGDLUMO& principal);

} // namespace gdlumo
