/*
 * Hangs the maintenance actions on the main window as callbacks that run later, when they are
 * invoked. They hold the window by reference, so it must outlive them.
 */
#include "vesk2010/wizards/manutencao/LigacaoManutencao.h"

#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/wizards/manutencao/AssistAlteracao.h"
#include "vesk2010/wizards/manutencao/FRepararBanco.h"

namespace vesk {

void LigaManutencao(TVesk2010& principal) {
  principal.DefineExecucao(Comando::MiReparaBancodeDados, [&principal] {
    // Both refusals come before FecharColecoes, so a refused repair does not get as far as
    // dropping every connection.
    if (!principal.PodeAbrirForm(QStringLiteral("FoRepararBanco"))) return;
    if (!principal.FecharDeclaracao()) return;
    // The file must be free of this process: every connection goes.
    principal.FecharColecoes();
    ExecutaRepararBanco(principal.ObtemColecaoVesk(), &principal);
  });
  principal.DefineExecucao(Comando::MiIndexador, [&principal] {
    if (principal.PodeAbrirForm(QStringLiteral("FoIndexa"))) TColecao::ReabilitaBancoDeclaracao();
  });
  principal.AssistenteAlteracao = [&principal](TColecaoVesk& catalogo, TVesk& vesk) {
    ExecutaAssistAlteracao(catalogo, vesk, &principal);
  };
  principal.DefineExecucao(Comando::ActAltera, [&principal] { principal.ActAlteraExecute(); });
}

} // namespace vesk
