#pragma once
// The commands of the main window in one table: action name, caption,
// shortcut, icon of the picture list, help context, hint, whether the
// handler runs under the busy flag (and lets pending window messages run
// first), the window name it asks PodeAbrirForm for, whether it is an on/off
// option, and its place in the menus. The menu bar, the print pop-up and the
// tool bar are all built from it. What a command runs is given to the main
// window by the window that serves it; a command without it stays in the
// menu, disabled.

#include <QKeySequence>
#include <QString>

#include <vector>

namespace vesk {

enum class Comando {
  MiNova, MiAbrir, MiFecharDeclaracao, MiExcluir, MiImportar, MiImprimir,
  actImpDecComp, actImpRecibo, actImpCompRendTodos, actImpCompRendUmBenef, actImpListaBenef,
  actImpTotCodSintetico, actImpTotCodAnalitico, actImpTotMensCod, actImpGerencial,
  MiConfigurarImpressora, MiVerificarPendencias, MiGravarWqh, MiTransmitirviaInternet, MiSair,
  actAnalisarGravar, actGravarVesk, actTransmitir, actImprimirAnalise,
  actImpAnDecComp, actImpAnRecibo, actImpAnListaCodBen, actImpAnTotCodSintetico, actImpAnTotCodAnalitico,
  MiPesquisar, MiResumo, MiCalculadora, MiSincronizar, MiReparaBancodeDados, actHabilitarAnalisador,
  MiGravarCopia, MiRestaurarCopia, MiCopiaAuto, MiApresentacao, ActAltera,
  ActExtrato, ActAjudaWQH, ActManualFonte, ActKWBAnt, ActSuporte, ActPondavix, ActCertificacao,
  MiConteudo, MiManual, MiAjudaCampo, UsodoTeclado1, LeiautedoArquivo1, Ouehdenovo1, ActPergResp, MiSobre,
  MiIndexador,
};

struct DefinicaoComando {
  Comando comando;
  const char* nome;         // the action's object name
  QString legenda;          // the action's caption
  QKeySequence atalho;
  int icone = -1;           // index in the picture list, -1 for none
  int contextoAjuda = 0;
  QString dica;             // hint of the tool button, empty for none
  bool guardado = false;    // runs under the busy flag
  bool processaMensagens = false;  // guarded: lets pending messages run first
  QString formulario;       // name asked of PodeAbrirForm, empty for none
  bool opcao = false;       // on/off option (ticks itself)
  // Menu path: the top menu, then submenus; the last entry is the caption
  // shown in the menu (some commands show there under another caption).
  // Empty for a command in no menu.
  std::vector<QString> menu;
  bool separadorAntes = false;  // a separator before the item in its menu
};

const std::vector<DefinicaoComando>& ComandosVesk();
const DefinicaoComando& DefinicaoDe(Comando comando);

// The tool bar, left to right; Separador marks a separator.
inline constexpr int Separador = -1;
const std::vector<int>& OrdemBarra();  // Comando values as int, or Separador

// The print pop-up menu: the nine print commands with the two submenus
// "Comprovante de rendimentos" and "Totais por código".
const std::vector<Comando>& ItensImpressao();

} // namespace vesk
