#pragma once
// The main window's commands of this folder: "&Dados Responsável ...",
// "&Gravar Declaração..." and "Gravar &Retificação da Declaração...".

namespace gdlumo {

class TfmGDLUMO;

void InstalaComandosGravacao(TfmGDLUMO& principal);

} // namespace gdlumo
