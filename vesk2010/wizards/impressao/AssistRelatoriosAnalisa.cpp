/*
 * Runs a one-page wizard in which delivery files are picked for a report.
 * ExecutaAssistRelatoriosAnalisa adjusts the stored options to the print code, has the form search
 * the drives before it is shown, and then waits for the user. The finder holds the selection, and
 * MudouSelecao and PodeSair both read it to decide whether the page may be left. After an accepted
 * run the files are appended to the caller's list; the options are saved in either case.
 */
#include "vesk2010/wizards/impressao/AssistRelatoriosAnalisa.h"

#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"
#include "vesk2010/wizards/PaginaAssist.h"
#include "vesk2010/wizards/impressao/AssistRelatorios.h"
#include "vesk2010/wizards/impressao/OpcoesRelatorio.h"

#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Guards this wizard alone; the other print wizard has a flag of its own.
bool existe = false;

struct Codigo {
  const char* titulo;
  int ajuda;
  int relatorio;     // the preview code
  const char* base;  // Relatorio Base
};

// Codes 3 to 5 share the base "Demais"; what tells them apart in Vesk.ini is Tipo and
// Detalhamento, set in ExecutaAssistRelatoriosAnalisa. An unknown code gets a null base, so that
// Base is not written.
Codigo DadosCodigo(int codigo) {
  switch (codigo) {
    case 1: return {"Imprimir - Declaração completa", 12600, CodigoRelatorio::DeclaracaoCompleta, "Declaracao"};
    case 2: return {"Recibo de entrega", 105, CodigoRelatorio::Recibos, "Recibo"};
    case 3: return {"Imprimir - Lista de beneficiários", 12650, CodigoRelatorio::ListaBeneficiarios, "Demais"};
    case 4: return {"Totais por código - Analítico", 12655, CodigoRelatorio::TotaisCodigoAnalitico, "Demais"};
    case 5: return {"Totais por código - Sintético", 12660, CodigoRelatorio::TotaisCodigoSintetico, "Demais"};
    default: return {"Imprimir", 0, CodigoRelatorio::Nenhum, nullptr};
  }
}

} // namespace

TFoAssistRelatoriosAnalisa::TFoAssistRelatoriosAnalisa(QWidget* dono, int codigo) : TFormAssist(dono), codigo_(codigo) {
  setObjectName(QStringLiteral("FoAssistRelatoriosAnalisa"));
  const Codigo dados = DadosCodigo(codigo);
  setWindowTitle(u(dados.titulo));
  if (dados.ajuda) {
    DefineContextoAjuda(this, dados.ajuda);
    DefineContextoAjudaBotoes(dados.ajuda);
  }
  QVBoxLayout* c = nullptr;
  // The list of files takes the page's whole width.
  QWidget* panel5 = PaginaSemFigura("Panel5", c);
  c->setContentsMargins(4, 4, 4, 4);
  pesquisa_ = new TFrPesquisaDeclaracoes(panel5);
  pesquisa_->setObjectName(QStringLiteral("FrPesquisaDeclaracoes1"));
  c->addWidget(pesquisa_, 1);
  pesquisa_->OnChangeSelection = [this] { MudouSelecao(); };
  AdicionaPainel(panel5);
  // The only state, on the only page; Vai(0) makes Avançar finish the wizard.
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 1, 1, TEstadoAssist::Vai(0)));
  // As wide as the list of files asks, within the screen; it can be
  // maximised.
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(LarguraNaTela(*this, 760), 440);
}

void TFoAssistRelatoriosAnalisa::showEvent(QShowEvent* evento) {
  TFormAssist::showEvent(evento);
  // The files were found before the window showed: the list takes the
  // keys, so that they can be picked at once.
  QTableWidget* lista = pesquisa_->DbgGeradas();
  if (lista->isEnabled()) lista->setFocus();
}

// An empty selection switches off both Avançar and OK; a new selection brings back only Avançar.
void TFoAssistRelatoriosAnalisa::MudouSelecao() {
  const bool pode = pesquisa_->QtdSelecionadas() > 0;
  BtnAvancar()->setEnabled(pode);
  if (!pode) BtnOK()->setEnabled(false);
}

// Avançar is switched on here without a look at the selection. MudouSelecao, called after the
// search and at each change of selection, settles its real state.
void TFoAssistRelatoriosAnalisa::MostraPagina(int n) {
  TrocaPainel(n);
  PaginaInicial();
  BtnOK()->setEnabled(false);
  BtnAvancar()->setEnabled(true);
  FocaBotoes();
}

bool TFoAssistRelatoriosAnalisa::ExecutaEstado(int) {
  BtnRetornar()->setEnabled(false);
  // Receipts search with the same finder settings as the receipts page of the other print wizard;
  // the remaining codes use option 2 and leave the CD setting untouched.
  if (codigo_ == 2) {
    pesquisa_->SetaOpcaoRemoviveis(1);
    pesquisa_->DefineIncluiCD(true);
  } else {
    pesquisa_->SetaOpcaoRemoviveis(2);
  }
  pesquisa_->Pesquisa(arquivosEscolhidos_);
  MudouSelecao();
  return true;
}

bool TFoAssistRelatoriosAnalisa::PodeSair(int) { return pesquisa_->QtdSelecionadas() > 0; }

int ExecutaAssistRelatoriosAnalisa(std::vector<std::string>& arquivos, TVesk&, int codigo, QWidget* dono) {
  if (existe) return CodigoRelatorio::Nenhum;
  existe = true;
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  TFoAssistRelatoriosAnalisa assistente(dono ? dono : JanelasPrincipais::Principal.data(), codigo);
  TOpcoesRelatorio opcoes = TOpcoesRelatorio::Le();
  const Codigo dados = DadosCodigo(codigo);
  // Overrides the stored options in memory, so that both CodigoSaida and the saving below see
  // them. Code 4 gives TotaisCodigo with Analitico and starts from preview code 3; codes 1 and 2
  // keep the values read.
  if (codigo == 3) opcoes.Tipo = "ListaBeneficiario";
  if (codigo == 4 || codigo == 5) opcoes.Tipo = "TotaisCodigo";
  if (codigo == 4) opcoes.Detalhamento = "Analitico";
  if (codigo == 5) opcoes.Detalhamento = "Sintetico";

  assistente.IndiceAtual = 1;
  // The search runs here, before the modal loop, so the window opens with its list filled.
  assistente.ExecutaEstadoAtual();
  int resultado = CodigoRelatorio::Nenhum;
  if (ExecutaModal(assistente) == QDialog::Accepted) {
    const std::vector<std::string>& escolhidos = assistente.FrPesquisaDeclaracoes1()->ObtemSelecionadas();
    // Receipts have one code and skip CodigoSaida; the other codes pass through it to choose
    // between preview and printing.
    if (codigo == 2) resultado = escolhidos.empty() ? CodigoRelatorio::Nenhum : CodigoRelatorio::Recibos;
    else if (dados.relatorio != CodigoRelatorio::Nenhum) resultado = CodigoSaida(opcoes, dados.relatorio);
    // Copied before LimpaSelecao empties the finder's selection. Entries already in arquivos are
    // kept.
    arquivos.insert(arquivos.end(), escolhidos.begin(), escolhidos.end());
  }
  assistente.FrPesquisaDeclaracoes1()->LimpaSelecao();
  // Also written after a cancel, including the Tipo and Detalhamento forced by the print code.
  TOpcoesRelatorio::Grava("Relatorio", "Tipo", opcoes.Tipo);
  TOpcoesRelatorio::Grava("Relatorio", "Detalhamento", opcoes.Detalhamento);
  TOpcoesRelatorio::Grava("Relatorio", "Impressao", opcoes.Impressao);
  if (dados.base) TOpcoesRelatorio::Grava("Relatorio", "Base", dados.base);
  return resultado;
}

} // namespace vesk
