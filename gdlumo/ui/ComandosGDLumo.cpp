/*
 * Holds the fixed description of the main window's commands and answers lookups on it. The rows
 * are built once, on the first request, and later calls share that same read-only table. A lookup
 * by command walks the rows in menu order, while the tool buttons follow a separate list, because
 * their order differs from the menu's. A new command therefore needs its enum value, a row and, if
 * it has a button, a place in that list.
 */
#include "gdlumo/ui/ComandosGDLumo.h"

#include <stdexcept>

namespace gdlumo {

namespace {

// The accented captions come out right only while these literals are stored as UTF-8 bytes.
QString u(const char* texto) { return QString::fromUtf8(texto); }

// Rows are filled by position, so the three closing flags must keep the struct's order; those left
// out stay false. "Pesquisa" ends in false, true: no declaration needed, hidden. "Sair" ends in
// false, false, true: only a separator before it.
std::vector<DefinicaoComando> monta() {
  const QString declaracao = u("&Declaração");
  const QString utilitarios = u("&Utilitários");
  const QString ajuda = u("A&juda");
  using C = Comando;
  return {
      {C::Nova, {declaracao, u("&Nova...")}, 831, "sbNova", u("Nova Declaração")},
      {C::Abrir, {declaracao, u("&Abrir...")}, 903, "sbAbrir", u("Abrir Declaração"), true},
      {C::Excluir, {declaracao, u("&Excluir...")}, 886, "sbExcluir", u("Excluir Declaração"), true},
      {C::VerificarInconsistencias, {declaracao, u("&Verificar Inconsistências das Declarações ...")}, 908,
       "sbVerInco", u("Verificar Inconsistências das Declarações"), true, false, true},
      {C::DadosResponsavel, {declaracao, u("&Dados Responsável ...")}, 905, "sbResp",
       u("Dados do Responsável pela Declaração Lumo")},
      {C::GravarDeclaracao, {declaracao, u("&Gravar Declaração...")}, 890, "sbGravar", u("Gravar Declaração"),
       true, false, true},
      {C::ConsultaArquivo, {declaracao, u("&Consulta Arquivo do Ano")}, 933, "sbConsDisq",
       u("Consultar  Arquivo do Ano")},
      {C::GravarRetificacao, {declaracao, u("Gravar &Retificação da Declaração...")}, 904, "sbRetif",
       u("Gravar Retificação da Declaração"), true},
      {C::Transmitir, {declaracao, u("&Transmitir Declaração")}, 0, "sbTransmite", u("Transmitir Declaração")},
      {C::ImprimirDeclaracao, {declaracao, u("&Imprimir..."), u("Declaração")}, 895, "", "", true, false, true},
      {C::ImprimirProtocolo, {declaracao, u("&Imprimir..."), u("Protocolo de Transmissão")}, 0, "", ""},
      {C::Relatorio, {}, 0, "sbRelatorio", u("Imprimir Declaração / Protocolo de Transmissão")},
      {C::ImportarAnoAnterior, {declaracao, u("Im&portar..."), u("Ano Anterior  ")}, 899, "sbImpAnoAnterior", ""},
      {C::ImportarAnoAtual, {declaracao, u("Im&portar..."), u("Ano Atual       ")}, 900, "sbImpAnoAtual", ""},
      {C::Sair, {declaracao, u("&Sair")}, 902, "", "", false, false, true},
      {C::Analisador, {u("&Analisador")}, 906, "sbAnalisador", u("Analisador")},
      {C::BackupGravar, {utilitarios, u("Cópia de &Segurança"), u("&Gravar")}, 896, "", "", true},
      {C::BackupRestaurar, {utilitarios, u("Cópia de &Segurança"), u("&Restaurar")}, 897, "", ""},
      {C::IndexarArquivos, {utilitarios, u("&Indexar Arquivos")}, 907, "", ""},
      {C::ParticionarArquivo, {utilitarios, u("&Particionar Arquivo")}, 0, "", ""},
      {C::Pesquisa, {u("&Pesquisa")}, 909, "sbPesquisa", u("Pesquisa de Satisfação"), false, true},
      {C::Ajuda, {ajuda, u("&Ajuda do GDLUMO")}, 0, "spHelp", u("Ajuda do GDLumo")},
      {C::InformacoesUteis, {ajuda, u("&Informações Úteis")}, 0, "", ""},
      {C::ComoFazer, {ajuda, u("&Como Fazer Para ...")}, 1, "", ""},
      {C::VisualizarCartela, {ajuda, u("&Layout Arquivo LUMO"), u("&Visualizar Cartela")}, 0, "", ""},
      {C::EmitirCartela, {ajuda, u("&Layout Arquivo LUMO"), u("&Emitir Cartela")}, 0, "", ""},
      {C::Sobre, {ajuda, u("&Sobre o GDLUMO")}, 0, "", "", false, false, true},
  };
}

} // namespace

const std::vector<DefinicaoComando>& ComandosGDLumo() {
  // Built inside the function, so a caller running during static initialisation still finds it
  // filled; references into it hold until the program exits.
  static const std::vector<DefinicaoComando> comandos = monta();
  return comandos;
}

const DefinicaoComando& DefinicaoDe(Comando comando) {
  // Bound by reference: a copy of the row would leave the caller with a dangling result.
  for (const auto& d : ComandosGDLumo())
    if (d.comando == comando) return d;
  // Reached only when an enum value has no row above, which is a programming error and not a
  // user's.
  throw std::logic_error("command without definition");
}

const std::vector<Comando>& OrdemBotoes() {
  using C = Comando;
  // Each command here has a row with a button name; keep the two in step.
  static const std::vector<Comando> ordem = {
      C::Nova,          C::Abrir,      C::Excluir,         C::VerificarInconsistencias, C::GravarDeclaracao,
      C::GravarRetificacao, C::DadosResponsavel, C::Relatorio, C::ImportarAnoAnterior, C::ImportarAnoAtual,
      C::Analisador,    C::ConsultaArquivo, C::Transmitir, C::Ajuda,                    C::Pesquisa};
  return ordem;
}

} // namespace gdlumo
