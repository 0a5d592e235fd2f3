#pragma once
// The main window's command of this folder: "&Consulta Arquivo do Ano".

namespace gdlumo {

class TfmGDLUMO;

void InstalaComandosConsulta(TfmGDLUMO& principal);

} // namespace gdlumo
