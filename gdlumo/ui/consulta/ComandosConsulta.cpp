/*
 * Ties the consultation command of the main window to the function that runs it, passing that same
 * window along.
 */
#include "gdlumo/ui/consulta/ComandosConsulta.h"

#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/consulta/TfmConsultaDisquete.h"

namespace gdlumo {

void InstalaComandosConsulta(TfmGDLUMO& principal) {
  TfmGDLUMO* janela = &principal;
  principal.DefineExecucao(Comando::ConsultaArquivo, [janela] { ExecutaConsultaArquivo(janela); });
}

} // namespace gdlumo
