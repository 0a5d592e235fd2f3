/*
 * Binds the main window's two import commands to the import wizard and gives the analysis wizard
 * the function that opens the selection page over a file it has loaded.
 */
#include "gdlumo/ui/importacao/ComandosImportacao.h"

#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/analise/TfmAnalisRegras.h"
#include "gdlumo/ui/importacao/TfmImport00.h"

namespace gdlumo {

void InstalaComandosImportacao(TfmGDLUMO& principal) {
  // The stored handlers keep this pointer, so the window must live as long as they can run.
  TfmGDLUMO* janela = &principal;
  // An import may have stored the first establishments.
  principal.DefineExecucao(Comando::ImportarAnoAnterior, [janela] {
    ExecutaImportacao(janela, true);
    janela->ControlaBotoes();
  });
  principal.DefineExecucao(Comando::ImportarAnoAtual, [janela] {
    ExecutaImportacao(janela, false);
    janela->ControlaBotoes();
  });
  DefineImportacaoArquivoAnalisado(ImportaArquivoAnalisado);
}

} // namespace gdlumo
