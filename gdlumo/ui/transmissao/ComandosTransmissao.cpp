#include "gdlumo/ui/transmissao/ComandosTransmissao.h"

#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/transmissao/TfmTransmite.h"

namespace gdlumo {

void InstalaComandosTransmissao(TfmGDLUMO& principal) {
  TfmGDLUMO* janela = &principal;
  principal.DefineExecucao(Comando::Transmitir, [janela] { ExecutaTransmissao(janela); });
  principal.DefineExecucao(Comando::ImprimirProtocolo, [janela] { ExecutaImpressaoProtocolo(janela); });
}

} // namespace gdlumo
