#include "gdlumo/ui/analise/ComandosAnalise.h"

#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/analise/TfmAnalis00.h"

namespace gdlumo {

void InstalaComandosAnalise(TfmGDLUMO& principal) {
  TfmGDLUMO* janela = &principal;
  // The wizard may have changed what the buttons can do.
  principal.DefineExecucao(Comando::Analisador, [janela] {
    ExecutaAnalisador(janela);
    janela->ControlaBotoes();
  });
  principal.DefineExecucao(Comando::ParticionarArquivo, [janela] {
    ExecutaParticao(janela);
    janela->ControlaBotoes();
  });
}

} // namespace gdlumo
