/*
 * Holds the fixed data from which the main window's commands are presented, and the lookups into
 * it. monta builds one row per Comando value, ComandosVesk keeps the result for the life of the
 * program, and DefinicaoDe searches it for a single command. OrdemBarra and ItensImpressao hold no
 * captions or icons, only the order of commands, so a user of these lists goes back to DefinicaoDe
 * for the rest. A new command therefore needs its enum value and its row here, and an entry in
 * either list only if it belongs there.
 */
#include "vesk2010/ui/ComandosVesk.h"

#include <stdexcept>

namespace vesk {

namespace {

// Decodes the literal as UTF-8 whatever the system's code page, so this source must stay saved in
// UTF-8: the accented letters of the captions take two bytes each there and become one character
// in the QString.
QString u(const char* texto) { return QString::fromUtf8(texto); }

// Rows are filled by position, in the field order of DefinicaoComando. The flags convert silently
// into one another, so two swapped booleans still compile and only change behaviour. A row may
// stop early and leaves the remaining fields at their defaults, which is why most end at the menu
// path with no separator. In this table processaMensagens is true only where guardado is too, and
// the four on/off options have neither an icon nor a window name.
std::vector<DefinicaoComando> monta() {
  using C = Comando;
  // The five top menus, written once so that the first entry of a path is the same text in each
  // row, ampersand included. A row that spelled its menu by hand could differ by one character and
  // no longer name the same menu.
  const QString decl = u("&Declaração"), anal = u("A&nalisador"), ferr = u("&Ferramentas"),
                cons = u("Consul&tas na internet"), ajuda = u("&Ajuda");
  const QString imprimir = u("&Imprimir"), comp = u("&Comprovante de rendimentos"), totais = u("&Totais por Código");
  // Only the save and restore commands go under this submenu; MiCopiaAuto has a similar caption
  // but sits directly in the tools menu.
  const QString copia = u("Cóp&ia de segurança");
  // An empty sequence means no shortcut.
  const QKeySequence nada;
  // Builds the sequence from its text form, so 'N' gives "Ctrl+N". The ten letters used below are
  // all different and a new one must be too: Qt treats a shortcut shared by two enabled actions in
  // the same window as ambiguous and triggers neither.
  auto ctrl = [](char c) { return QKeySequence(QString("Ctrl+") + QChar(c)); };
  // comando, nome, legenda, atalho, icone, ajuda, dica, B, mensagens, formulario, opcao, menu, separador
  return {
      {C::MiNova, "MiNova", u("&Nova..."), ctrl('N'), 0, 11005, u("Nova declaração"), true, true,
       "FoNovaDeclaracao", false, {decl, u("&Nova...")}},
      {C::MiAbrir, "MiAbrir", u("&Abrir..."), ctrl('A'), 1, 11010, u("Abrir declaração"), true, true,
       "FoAbreDeclaracao", false, {decl, u("&Abrir...")}},
      {C::MiFecharDeclaracao, "MiFecharDeclaracao", u("&Fechar"), ctrl('F'), 2, 11086, u("Fechar declaração"),
       false, false, "FoFechar", false, {decl, u("&Fechar")}},
      {C::MiExcluir, "MiExcluir", u("&Excluir..."), nada, 12, 11020, u("Excluir declaração"), true, true,
       "FoExcluiDeclaracao", false, {decl, u("&Excluir...")}},
      {C::MiImportar, "MiImportar", u("I&mportar dados..."), ctrl('I'), 3, 11030,
       u("Importar dados para a declaração"), true, true, "FoAssistImportacao", false,
       {decl, u("I&mportar dados...")}, true},
      {C::MiImprimir, "MiImprimir", u("&Imprimir"), ctrl('M'), 4, 12600, u("Imprimir"), false, false, "", false,
       {}, false},
      {C::actImpDecComp, "actImpDecComp", u("Declaração completa"), nada, -1, 0, "", true, true,
       "FoAssistRelatorios", false, {decl, imprimir, u("&Declaração completa")}, true},
      {C::actImpRecibo, "actImpRecibo", u("Recibo de entrega"), nada, -1, 0, "", true, true, "FoAssistRelatorios",
       false, {decl, imprimir, u("&Recibo de entrega")}},
      {C::actImpCompRendTodos, "actImpCompRendTodos", u("Todos os comprovantes"), nada, -1, 0, "", true, true,
       "FoAssistRelatorios", false, {decl, imprimir, comp, u("&Todos os comprovantes")}},
      {C::actImpCompRendUmBenef, "actImpCompRendUmBenef", u("Comprovante de um beneficiário"), nada, -1, 0, "",
       true, true, "FoAssistRelatorios", false, {decl, imprimir, comp, u("Comprovante de &um beneficiário")}},
      {C::actImpListaBenef, "actImpListaBenef", u("Lista de beneficiários"), nada, -1, 0, "", true, true,
       "FoAssistRelatorios", false, {decl, imprimir, u("&Lista de beneficiários")}},
      {C::actImpTotCodSintetico, "actImpTotCodSintetico", u("Sintético"), nada, -1, 0, "", true, true,
       "FoAssistRelatorios", false, {decl, imprimir, totais, u("&Sintético")}},
      {C::actImpTotCodAnalitico, "actImpTotCodAnalitico", u("Analítico"), nada, -1, 0, "", true, true,
       "FoAssistRelatorios", false, {decl, imprimir, totais, u("&Analítico")}},
      {C::actImpTotMensCod, "actImpTotMensCod", u("Total mensal por código"), nada, -1, 0, "", true, true,
       "FoAssistRelatorios", false, {decl, imprimir, u("Total &mensal por código")}},
      {C::actImpGerencial, "actImpGerencial", u("Gerencial"), nada, -1, 0, "", true, true, "FoAssistRelatorios",
       false, {decl, imprimir, u("&Gerencial")}},
      {C::MiConfigurarImpressora, "MiConfigurarImpressora", u("&Configurar impressora ..."), nada, 25, 11001, "",
       true, true, "", false, {decl, u("&Configurar impressora ...")}},
      {C::MiVerificarPendencias, "MiVerificarPendencias", u("&Verificar pendências ..."), ctrl('E'), 5, 11050,
       u("Verificar pendências"), true, true, "FoPendencias", false, {decl, u("&Verificar pendências ...")}, true},
      {C::MiGravarWqh, "MiGravarWqh", u("&Gravar declaração para entrega à OZT..."), ctrl('G'), 6, 11060,
       u("Gravar declaração para entrega à OZT"), true, true, "FoAssistGeracao", false,
       {decl, u("&Gravar declaração para entrega à OZT...")}},
      {C::MiTransmitirviaInternet, "MiTransmitirviaInternet", u("&Transmitir via internet ..."), ctrl('T'), 7,
       11040, u("Transmitir via internet"), false, false, "FoAssistTransmissao", false,
       {decl, u("&Transmitir via internet ...")}, true},
      {C::MiSair, "MiSair", u("&Sair do programa"), nada, 13, 11085, "", false, false, "", false,
       {decl, u("&Sair do programa")}, true},
      {C::actAnalisarGravar, "actAnalisarGravar", u("&Analisar arquivo..."), nada, 35, 0, u("Analisar Arquivo"),
       true, false, "FoAssistImportacao", false, {anal, u("&Analisar arquivo...")}},
      {C::actGravarVesk, "actGravarVesk", u("Gravar declaração para entrega à OZT..."), nada, 6, 0, "", true,
       false, "FoAssistGeracao", false, {anal, u("Gravar declaração para entrega à OZT...")}},
      {C::actTransmitir, "actTransmitir", u("&Transmitir via internet..."), nada, 7, 0, "", false, false,
       "FoAssistTransmissao", false, {anal, u("&Transmitir via internet...")}},
      {C::actImprimirAnalise, "actImprimirAnalise", u("&Imprimir..."), nada, 4, 0, "", false, false, "", false,
       {}},
      {C::actImpAnDecComp, "actImpAnDecComp", u("&Declaração completa"), nada, -1, 0, "", true, true, "", false,
       {anal, imprimir, u("&Declaração completa")}},
      {C::actImpAnRecibo, "actImpAnRecibo", u("&Recibo de entrega"), nada, -1, 0, "", true, true, "", false,
       {anal, imprimir, u("&Recibo de entrega")}},
      {C::actImpAnListaCodBen, "actImpAnListaCodBen", u("&Lista de códigos/beneficiários"), nada, -1, 0, "", true,
       true, "", false, {anal, imprimir, u("&Lista de códigos/beneficiários")}},
      {C::actImpAnTotCodSintetico, "actImpAnTotCodSintetico", u("Sintético"), nada, -1, 0, "", true, true, "",
       false, {anal, imprimir, totais, u("&Sintético")}},
      {C::actImpAnTotCodAnalitico, "actImpAnTotCodAnalitico", u("&Analítico"), nada, -1, 0, "", true, true, "",
       false, {anal, imprimir, totais, u("&Analítico")}},
      {C::MiPesquisar, "MiPesquisar", u("&Pesquisar beneficiário"), ctrl('S'), 8, 11070,
       u("Pesquisar beneficiários/código na declaração"), true, false, "FoPesquisar", false,
       {ferr, u("&Pesquisar beneficiário")}},
      {C::MiResumo, "MiResumo", u("Atualizar o resumo da &declaração"), nada, 15, 12030, "", true, false,
       "FoCalculaResumo", false, {ferr, u("Atualizar o resumo da &declaração")}},
      {C::MiCalculadora, "MiCalculadora", u("&Calculadora"), ctrl('L'), 9, 11080, u("Calculadora"), true, false,
       "FoCalcula", false, {ferr, u("&Calculadora")}},
      {C::MiSincronizar, "MiSincronizar", u("&Sincronizar o comprovante de rendimentos"), nada, -1, 16500, "",
       false, false, "", true, {ferr, u("&Sincronizar o comprovante de rendimentos")}, true},
      {C::MiReparaBancodeDados, "MiReparaBancodeDados", u("Reparar &banco de dados de declaração"), nada, 26,
       11095, "", true, false, "FoRepararBanco", false, {ferr, u("Reparar &banco de dados de declaração")}, true},
      {C::actHabilitarAnalisador, "actHabilitarAnalisador", u("&Habilitar analisador"), nada, -1, 0, "", false,
       false, "", true, {ferr, u("&Habilitar analisador")}, true},
      {C::MiGravarCopia, "MiGravarCopia", u("&Gravar ..."), nada, 10, 11090, u("Gravar cópia de segurança"), false,
       false, "FormAssistCopSeg", false, {ferr, copia, u("&Gravar ...")}, true},
      {C::MiRestaurarCopia, "MiRestaurarCopia", u("&Restaurar..."), nada, 16, 11091, "", false, false,
       "FormAssistCopSeg", false, {ferr, copia, u("&Restaurar...")}},
      {C::MiCopiaAuto, "MiCopiaAuto", u("Cópia de segurança &automática"), nada, -1, 11090, "", false, false, "",
       true, {ferr, u("Cópia de segurança &automática")}, true},
      {C::MiApresentacao, "MiApresentacao", u("Mostra apresentação Vesk 2010"), nada, -1, 11090, "", false, false,
       "", true, {ferr, u("&Mostra apresentação Vesk")}, true},
      {C::ActAltera, "ActAltera", u("Alteração de CNPJ/CPF"), nada, -1, 50080, "", false, false,
       "FoAssistAlteracao", false, {ferr, u("A&lteração de indicação de matriz do CNPJ")}, true},
      {C::ActExtrato, "ActExtrato", u("Consultar declarações &recepcionadas pela OZT ..."), nada, 27, 50010, "",
       false, false, "", false, {cons, u("Consultar declarações &recepcionadas pela OZT ...")}},
      {C::ActAjudaWQH, "ActAjudaWQH", u("Legislação no sítio da &OZT"), nada, 28, 50020, "", false, false, "",
       false, {cons, u("&Legislação no sítio da OZT")}},
      {C::ActManualFonte, "ActManualFonte", u("Manua&l de fonte"), nada, 31, 50060, "", false, false, "", false,
       {cons, u("&Manual do imp. de renda retido na fonte")}},
      {C::ActKWBAnt, "ActKWBAnt", u("KW&B de anos anteriores"), nada, 32, 50070, "", false, false, "", false,
       {cons, u("KW&B de anos anteriores")}},
      {C::ActSuporte, "ActSuporte", u("S&uporte Vesk 2010"), nada, 29, 50030, "", false, false, "", false,
       {cons, u("S&uporte Vesk")}},
      {C::ActPondavix, "ActPondavix", u("Ponda&vix"), nada, 30, 50040, "", false, false, "", false,
       {cons, u("Ponda&vix")}},
      {C::ActCertificacao, "ActCertificacao", u("Certificação digital"), nada, 34, 50095, "", false, false, "",
       false, {cons, u("Certificação digital")}},
      {C::MiConteudo, "MiConteudo", u("&Conteúdo"), nada, 18, 10000, "", false, false, "", false,
       {ajuda, u("&Conteúdo")}},
      {C::MiManual, "MiManual", u("&Instruções de preenchimento"), nada, 19, 12050, "", false, false, "", false,
       {ajuda, u("&Instruções de preenchimento")}},
      {C::MiAjudaCampo, "MiAjudaCampo", u("&Ajuda contextual                 F1"), nada, 20, 10000,
       u("Ajuda da Vesk"), false, false, "", false, {ajuda, u("&Ajuda contextual                 F1")}},
      {C::UsodoTeclado1, "UsodoTeclado1", u("Uso do &teclado"), nada, 21, 15000, "", false, false, "", false,
       {ajuda, u("Uso do &teclado")}, true},
      {C::LeiautedoArquivo1, "LeiautedoArquivo1", u("&Leiaute do arquivo"), nada, 22, 18000, "", false, false, "",
       false, {ajuda, u("&Leiaute do arquivo")}},
      {C::Ouehdenovo1, "Ouehdenovo1", u("&Dicas"), nada, 23, 102, "", true, true, "FoNovidade", false,
       {ajuda, u("&Dicas")}},
      {C::ActPergResp, "ActPergResp", u("Per&guntas e respostas"), nada, 33, 50050, "", false, false, "", false,
       {ajuda, u("Per&guntas e respostas")}},
      {C::MiSobre, "MiSobre", u("&Sobre a Vesk 2010"), nada, 24, 0, "", false, false, "", false,
       {ajuda, u("&Sobre a Vesk")}, true},
      {C::MiIndexador, "MiIndexador", u("&Reorganizar tabelas de dados"), nada, 17, 11095, "", true, false,
       "FoIndexa", false, {}},
  };
}

} // namespace

// The reference stays valid until the program ends, and so do references to single rows, because
// the vector is constant and isn't resized after it is built.
const std::vector<DefinicaoComando>& ComandosVesk() {
  // Built on the first call and not at program load, so other static objects may ask for the table
  // while they are being initialised. The language makes this first initialisation happen once
  // even with several threads.
  static const std::vector<DefinicaoComando> comandos = monta();
  return comandos;
}

// Finds the row by its comando field and not by its position, so the rows may be reordered without
// breaking the lookup. With two rows for one command the first would win. The search is linear,
// which suits a table of this size.
const DefinicaoComando& DefinicaoDe(Comando comando) {
  for (const auto& d : ComandosVesk())
    if (d.comando == comando) return d;
  // Each Comando value has a row at present, so this is reached by a new value added without one,
  // or by a number that is no command, such as Separador cast to Comando.
  throw std::logic_error("command without definition");
}

// The entries are plain integers so that the separator can stand among the commands. Test an entry
// against Separador before casting it back to Comando.
const std::vector<int>& OrdemBarra() {
  using C = Comando;
  // The enum numbers its values from 0 up, so no command can collide with Separador, which is -1.
  // The list begins 0, 1, 2, -1, 4, -1, 5: MiExcluir, number 3, has an icon and a hint but no
  // place on the bar.
  auto i = [](C c) { return static_cast<int>(c); };
  // Thirteen commands in six groups. The separators stand one at a time between commands, with
  // none at either end. Each command listed has an icon and a hint in its row; one added here
  // should have both, as the bar's buttons take them from there. Since the entries are named, a
  // change in the enum's order renumbers them without changing the bar.
  static const std::vector<int> ordem = {
      i(C::MiNova),        i(C::MiAbrir),     i(C::MiFecharDeclaracao), Separador, i(C::MiImportar), Separador,
      i(C::MiImprimir),    Separador,         i(C::MiVerificarPendencias), i(C::MiGravarWqh),
      i(C::MiTransmitirviaInternet), i(C::actAnalisarGravar), Separador, i(C::MiPesquisar), i(C::MiCalculadora),
      i(C::MiGravarCopia), Separador,         i(C::MiAjudaCampo)};
  return ordem;
}

// These are the commands whose menu path begins with decl and imprimir. The analyser's own print
// commands, under anal, are left out, and so is MiImprimir, which has no menu path.
const std::vector<Comando>& ItensImpressao() {
  using C = Comando;
  // The order matches that of the table. Commands of one submenu stand next to each other: the two
  // under comp come third and fourth, the two under totais sixth and seventh. Keep them together
  // when adding an item, so that a walk through the list meets each submenu in one run.
  static const std::vector<Comando> itens = {C::actImpDecComp,         C::actImpRecibo,     C::actImpCompRendTodos,
                                             C::actImpCompRendUmBenef, C::actImpListaBenef, C::actImpTotCodSintetico,
                                             C::actImpTotCodAnalitico, C::actImpTotMensCod, C::actImpGerencial};
  return itens;
}

} // namespace vesk
