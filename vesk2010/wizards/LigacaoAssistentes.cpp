#include "vesk2010/wizards/LigacaoAssistentes.h"

#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/wizards/AssistTransmissao.h"
#include "vesk2010/wizards/manutencao/LigacaoManutencao.h"

#include <QString>

namespace vesk {

void LigaAssistentes(TVesk2010& principal) {
  // "&Transmitir via internet ..." of the declaration menu and of the
  // analyser: the open declaration is closed first (whatever that answers).
  const auto transmite = [&principal] {
    if (!principal.PodeAbrirForm(QStringLiteral("FoAssistTransmissao"))) return;
    principal.FecharDeclaracao();
    // The receipts are printed by the print dispatch of the main window
    // (TipoImpressao 2, then its print command); hand it over here once it
    // exists.
    ExecutaAssistTransmissao(&principal, {});
  };
  principal.DefineExecucao(Comando::MiTransmitirviaInternet, transmite);
  principal.DefineExecucao(Comando::actTransmitir, transmite);
  LigaManutencao(principal);
}

} // namespace vesk
