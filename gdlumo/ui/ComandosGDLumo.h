#pragma once
// The commands of the main window, in one table from which the menu and the
// tool bar are both built: caption and place in the menu, help context, tool
// button with its hint, and whether the command needs a stored declaration
// (ControlaBotoes turns those off when there is none). What a command runs
// is given to the main window by the window that serves it; a command
// without it stays in the menu, disabled.

#include <QString>

#include <vector>

namespace gdlumo {

enum class Comando {
  Nova,
  Abrir,
  Excluir,
  VerificarInconsistencias,
  DadosResponsavel,
  GravarDeclaracao,
  ConsultaArquivo,
  GravarRetificacao,
  Transmitir,
  ImprimirDeclaracao,
  ImprimirProtocolo,
  Relatorio, // tool button only: the print wizard's first page
  ImportarAnoAnterior,
  ImportarAnoAtual,
  Sair,
  Analisador,
  BackupGravar,
  BackupRestaurar,
  IndexarArquivos,
  ParticionarArquivo,
  Pesquisa,
  Ajuda,
  InformacoesUteis,
  ComoFazer,
  VisualizarCartela,
  EmitirCartela,
  Sobre,
};

struct DefinicaoComando {
  Comando comando;
  // Menu path: top menu, then submenus; the last entry is the item's caption.
  // Empty for a command with a tool button only. The import captions carry
  // the year and are completed when the window shows.
  std::vector<QString> menu;
  int contextoAjuda = 0;
  QString botao;         // object name of the tool button; empty for none
  QString dica;          // the button's hint
  bool precisaDeclaracao = false;
  bool oculto = false;   // present but hidden
  bool separadorAntes = false; // a separator before the item in its menu
};

// Every command, in menu order.
const std::vector<DefinicaoComando>& ComandosGDLumo();
const DefinicaoComando& DefinicaoDe(Comando comando);

// Order of the tool buttons, left to right.
const std::vector<Comando>& OrdemBotoes();

} // namespace gdlumo
