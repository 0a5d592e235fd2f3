#include "vesk2010/wizards/analise/LigacaoAnalise.h"

#include "vesk2010/reports/erros/FoRelatoErrosImp.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/impressao/ReciboGravacao.h"
#include "vesk2010/wizards/analise/AssistAnalise.h"
#include "vesk2010/wizards/analise/AssistGeraAnalise.h"
#include "vesk2010/wizards/importacao/AssistImportacao.h"

#include <QString>

namespace vesk {

void LigaAnalise(TVesk2010& principal) {
  // The open declaration is closed first (whatever that answers). The error
  // report follows when the user asked for it, or when the analysis was
  // stopped (by the user or by the 10,000 limit) after counting errors or
  // warnings.
  principal.DefineExecucao(Comando::actAnalisarGravar, [&principal] {
    if (!principal.PodeAbrirForm(QStringLiteral("FoAssistImportacao"))) return;
    principal.FecharDeclaracao();
    std::string nomeErros;
    bool mostraRelatorio = false, cancelado = false, posterior2005 = false;
    int quantidade = 0;
    ExecutaAssistAnalise(&principal, 'A', nomeErros, mostraRelatorio, quantidade, cancelado, posterior2005);
    if ((mostraRelatorio || (cancelado && quantidade > 0)) && VerificaImpressoraRelatorio()) {
      principal.setEnabled(false);
      ImprimeRelatoErrosImp(quantidade, nomeErros, "A", posterior2005);
      principal.setEnabled(true);
    }
    principal.atualizaMenus();
  });
  // The analyse-and-write wizard, then its receipt or its error report.
  principal.DefineExecucao(Comando::actGravarVesk, [&principal] {
    if (!principal.PodeAbrirForm(QStringLiteral("FoAssistGeracao"))) return;
    TResultadoGeraAnalise r;
    GravacaoAnalise g;
    g.aprovada = ExecutaAssistGeraAnalise(&principal, 'A', r);
    g.arquivoGravado = r.arquivoGerado;
    g.imprimirRecibo = r.imprimeRecibo;
    g.relatorioPedido = r.mostraRelatorio;
    g.cancelada = r.cancelado;
    g.quantidadeErros = r.quantidade;
    g.arquivoErros = r.nomeErros;
    g.posterior2005 = r.posterior2005;
    g.trabalho = std::move(r.trabalho);
    ConcluiGravacaoAnalise(g);
    principal.atualizaMenus();
  });
}

} // namespace vesk
