/*
 * Ties three main-window commands to the functions that carry them out. Each handler holds a plain
 * pointer to the window, so it is valid only while that window exists.
 */
#include "gdlumo/ui/gravacao/ComandosGravacao.h"

#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/gravacao/TfmDadosResp.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl00.h"
#include "gdlumo/ui/gravacao/TfmRetifDecl01.h"

namespace gdlumo {

void InstalaComandosGravacao(TfmGDLUMO& principal) {
  TfmGDLUMO* janela = &principal;
  principal.DefineExecucao(Comando::DadosResponsavel, [janela] { ExecutaDadosResponsavel(janela); });
  principal.DefineExecucao(Comando::GravarDeclaracao, [janela] { ExecutaGravacaoDeclaracao(janela); });
  principal.DefineExecucao(Comando::GravarRetificacao, [janela] { ExecutaRetificacao(janela); });
}

} // namespace gdlumo
