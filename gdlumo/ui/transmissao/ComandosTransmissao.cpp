#include "gdlumo/ui/transmissao/ComandosTransmissao.h"

#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/consulta/TfmConsultaDisquete.h"
#include "gdlumo/ui/impressao/AssistenteImpressao.h"
#include "gdlumo/ui/transmissao/TfmTransmite.h"

namespace gdlumo {

void InstalaComandosTransmissao(TfmGDLUMO& principal) {
  TfmGDLUMO* janela = &principal;
  principal.DefineExecucao(Comando::Transmitir, [janela] { ExecutaTransmissao(janela); });
  principal.DefineExecucao(Comando::ImprimirProtocolo, [janela] { ExecutaImpressaoProtocolo(janela); });
  // The consultation of a file chosen in the list, and the print wizard's
  // road to the protocol, both through this window.
  DefineAberturaConsulta([](QWidget* pai, bool comFalhas) {
    if (comFalhas) ExecutaConsultaArquivo(pai);
    else ExibeConsultaCarregada(pai);
  });
  DefineAberturaImpressaoProtocolo([](QWidget* pai) { ExecutaImpressaoProtocolo(pai); });
}

} // namespace gdlumo
