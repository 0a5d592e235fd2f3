#include "vesk2010/wizards/LigacaoAssistentes.h"

#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/reports/erros/FoRelatoErrosImp.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/wizards/AssistCopSeg.h"
#include "vesk2010/wizards/AssistRestCopSeg.h"
#include "vesk2010/wizards/AssistTransmissao.h"
#include "vesk2010/wizards/CopiaSeguranca.h"
#include "vesk2010/wizards/FCopSegAuto.h"
#include "vesk2010/wizards/restauracao/RestauracaoCopia.h"
#include "vesk2010/wizards/analise/LigacaoAnalise.h"
#include "vesk2010/wizards/importacao/AssistImportacao.h"
#include "vesk2010/wizards/manutencao/LigacaoManutencao.h"
#include "vesk2010/wizards/manutencao/ReparoBanco.h"

#include <QString>

namespace vesk {

namespace {

// The import wizard with what follows it everywhere: the error report of
// the import when the user asked for it. True when a declaration was
// imported.
bool Importa(TVesk2010& principal, TVesk& vesk, TColecaoVesk& catalogo) {
  std::string nomeArquivoErro;
  bool mostrarRelatorio = false;
  int qtdErros = 0;
  const bool importou = ExecutaAssistImportacao(nomeArquivoErro, catalogo, mostrarRelatorio, qtdErros, &principal);
  catalogo.Reabre();
  if (mostrarRelatorio && VerificaImpressoraRelatorio()) {
    principal.setEnabled(false);
    vesk.CalculaVersaoLeiaute();
    ImprimeRelatoErrosImp(qtdErros, nomeArquivoErro, "I", vesk.ObtemAnoApos2005());
    principal.setEnabled(true);
  }
  return importou;
}

} // namespace

void LigaAssistentes(TVesk2010& principal) {
  // Work that ended midway with the program: a restore's swap is taken back
  // (the clerk is told), and what a restore, a repair or a backup left goes,
  // at the start, before anything uses the data folder; a backup that did
  // not finish is told. A take-back that waits for a file another program
  // holds keeps the program from the data folder: the start stops there and
  // the next one finishes it.
  TRestauracaoCopia::TInterrompidas interrompidas = TRestauracaoCopia::LimpaSobras(true);
  TRestauracaoCopia::Avisa(interrompidas);
  if (interrompidas.Bloqueia()) {
    AbortaInicio();
    return;
  }
  TReparoBanco::LimpaSobras();
  AvisaCopiasInterrompidas(LimpaSobrasCopias());

  // "&Transmitir via internet ..." of the declaration menu and of the
  // analyser: the open declaration is closed first (whatever that answers).
  const auto transmite = [&principal] {
    if (!principal.PodeAbrirForm(QStringLiteral("FoAssistTransmissao"))) return;
    principal.FecharDeclaracao();
    // The receipts are printed by the print dispatch of the main window
    // (TipoImpressao 2, then its print command).
    ExecutaAssistTransmissao(&principal, [&principal] { principal.MiImprimirClick(); });
  };
  principal.DefineExecucao(Comando::MiTransmitirviaInternet, transmite);
  principal.DefineExecucao(Comando::actTransmitir, transmite);

  // "I&mportar dados...": the open declaration is closed first (whatever
  // that answers); the commands follow the catalogue afterwards.
  principal.DefineExecucao(Comando::MiImportar, [&principal] {
    if (!principal.PodeAbrirForm(QStringLiteral("FoAssistImportacao"))) return;
    principal.FecharDeclaracao();
    // A catalogue refused as it opens (its refusal was just told) takes no
    // import.
    TColecaoVesk& catalogo = principal.ObtemColecaoVesk();
    if (!TColecao::BancoControleInutilizavel()) Importa(principal, principal.ObtemDeclaracao(), catalogo);
    principal.atualizaMenus();
  });

  // The start dialog's "&Importar dados": after an import, the user picks
  // the declaration to open.
  static TVesk2010* ligado = nullptr;
  ligado = &principal;
  TFoInicial::ExecutaImportacao = [&principal](TVesk& vesk, TColecaoVesk& catalogo) {
    if (!Importa(principal, vesk, catalogo)) return false;
    return ExecutaAbreDeclaracao(vesk, catalogo, QString::fromUtf8("Importação - Abrir Declaração"), &principal);
  };
  // The hook goes with the window it serves.
  QObject::connect(&principal, &QObject::destroyed, [janela = &principal] {
    if (ligado != janela) return;
    ligado = nullptr;
    TFoInicial::ExecutaImportacao = nullptr;
  });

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
    // A swap the restore could not take back is tried once more; while it
    // stays, nothing may work on the data folder: the catalogue is not
    // opened, and the next start takes it back.
    TColecao::FechaConexoes();
    TRestauracaoCopia::TInterrompidas restantes = TRestauracaoCopia::LimpaSobras();
    TRestauracaoCopia::Avisa(restantes);
    if (restantes.Bloqueia()) {
      TColecao::DefineBancoControleInutilizavel(true);
      principal.atualizaMenus();
      return;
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
  LigaAnalise(principal);
}

} // namespace vesk
