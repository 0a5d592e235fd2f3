#include "vesk2010/wizards/LigacaoAssistentes.h"

#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/wizards/AssistCopSeg.h"
#include "vesk2010/wizards/AssistRestCopSeg.h"
#include "vesk2010/wizards/AssistTransmissao.h"
#include "vesk2010/wizards/FCopSegAuto.h"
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

  // Backup and restore work on closed databases. A declaration that cannot
  // be closed (a field holds a value it refuses) stays open in the editor,
  // and the command ends there.
  principal.DefineExecucao(Comando::MiGravarCopia, [&principal] {
    if (!principal.PodeAbrirForm(QStringLiteral("FormAssistCopSeg")) || !principal.FecharDeclaracao()) return;
    principal.FecharColecoes();
    ExecutaAssistCopSeg(&principal);
  });
  // Whatever the restore did, both databases are taken as usable again and
  // the catalogue is read anew.
  principal.DefineExecucao(Comando::MiRestaurarCopia, [&principal] {
    if (!principal.PodeAbrirForm(QStringLiteral("FormAssistCopSeg")) || !principal.FecharDeclaracao()) return;
    try {
      principal.FecharColecoes();
      ExecutaAssistRestCopSeg(&principal);
      principal.FecharColecoes();
    } catch (...) {
    }
    TColecao::DefineBancoControleInutilizavel(false);
    TColecao::DefineBancoDeclaracaoInutilizavel(false);
    principal.ObtemColecaoVesk();
    principal.atualizaMenus();
  });
  principal.CopiaAutomatica = [&principal] {
    TFormCopSegAuto copia(&principal);
    copia.Executa();
  };

  LigaManutencao(principal);
}

} // namespace vesk
