/*
 * Turns an AssistenteVinculos value into a call of the matching wizard over janela_, a QPointer,
 * so a window destroyed in the meantime is passed as null instead of dangling.
 */
#include "gdlumo/ui/assistentes/TAssistentesVinculos.h"

#include "gdlumo/ui/assistentes/AssistenteAlteracaoVinculo.h"
#include "gdlumo/ui/assistentes/AssistenteExclusaoMultipla.h"
#include "gdlumo/ui/assistentes/AssistenteTransferencia.h"

namespace gdlumo {

void TAssistentesVinculos::Executa(AssistenteVinculos assistente) {
  switch (assistente) {
  case AssistenteVinculos::Transferencia: ExecutaTransferencia(janela_); break;
  case AssistenteVinculos::ExclusaoMultipla: ExecutaExclusaoMultipla(janela_); break;
  case AssistenteVinculos::AlteracaoVinculo: ExecutaAlteracaoVinculo(janela_); break;
  }
}

} // namespace gdlumo
