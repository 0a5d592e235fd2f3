#pragma once
// The main window's commands of this folder: "&Analisador" and
// "&Particionar Arquivo".

namespace gdlumo {

class TfmGDLUMO;

void InstalaComandosAnalise(TfmGDLUMO& principal);

} // namespace gdlumo
