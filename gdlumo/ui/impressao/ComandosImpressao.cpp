/*
 * Binds two main-window commands to the print wizard; each run builds a fresh wizard on the stored
 * declaration's tables and the program's base year, and destroys it with its pages when the
 * handler returns.
 */
#include "gdlumo/ui/impressao/ComandosImpressao.h"

#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/impressao/AssistenteImpressao.h"

namespace gdlumo {

void InstalaComandosImpressao(TfmGDLUMO& principal) {
  TfmGDLUMO* janela = &principal;
  principal.DefineExecucao(Comando::ImprimirDeclaracao, [janela] {
    TAssistenteImpressao assistente(janela, TabelasDeclaracao(), std::to_string(ParametrosPrograma().AnoBasePrograma));
    assistente.ExecutaDeclaracao();
  });
  principal.DefineExecucao(Comando::Relatorio, [janela] {
    TAssistenteImpressao assistente(janela, TabelasDeclaracao(), std::to_string(ParametrosPrograma().AnoBasePrograma));
    assistente.ExecutaInicio();
  });
}

} // namespace gdlumo
