/*
 * Runs the print wizard and answers a report code. ExecutaAssistRelatorios maps the print type to
 * a start state, or to none when nothing has to be asked, and then shows the form modally. The
 * form walks its states: ExecutaEstado fills a page, HabilitaAvancar follows its selection, and
 * PodeSair checks the choice and keeps it, in the caller's TVesk for a declaration or in the form
 * for a beneficiary. The answers are copied out before the frames are cleared, and the options go
 * back to Vesk.ini even after a cancel.
 */
#include "vesk2010/wizards/impressao/AssistRelatorios.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/ferramentas/FPesquisarVesk.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"
#include "vesk2010/wizards/PaginaAssist.h"
#include "vesk2010/wizards/impressao/CatalogoRelatorios.h"
#include "vesk2010/wizards/impressao/OpcoesRelatorio.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// True while ExecutaAssistRelatorios runs. Its modal loop goes on handling events, so a second
// call can arrive meanwhile; that one answers Nenhum at once.
bool existe = false;

// The wizard's picture: a printer with a sheet coming out.
QPixmap Faixa() {
  // Painted back to front: the rear sheet spans y 112 to 152 and the body starts at 146, hiding
  // its lower edge; the front sheet starts at 170, over the body that ends at 176.
  return FaixaAssistente(u("Impressão"), [](QPainter& p) {
    p.setPen(QPen(QColor(0x20, 0x20, 0x60), 1));
    p.setBrush(Qt::white);
    p.drawRect(32, 112, 46, 40);
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(20, 146, 70, 30);
    p.setBrush(Qt::white);
    p.drawRect(32, 170, 46, 30);
    for (int y = 178; y < 198; y += 6) p.drawLine(38, y, 72, y);
  });
}

// What one print type needs. A null base means that no key of its own is written, and an ajuda of
// 0 leaves the help context unset.
struct Tipo {
  int codigo;        // the preview code (the receipts have only one)
  const char* base;  // Relatorio Base, Tipo, Detalhamento or Comprovante written
  int ajuda;
};

// By print type 1..9.
Tipo DadosTipo(int tipo) {
  switch (tipo) {
    case 1: return {CodigoRelatorio::DeclaracaoCompleta, "Declaracao", 12600};
    case 2: return {CodigoRelatorio::Recibos, "Recibo", 105};
    case 3: return {CodigoRelatorio::ComprovantesTodos, "Todos", 0};
    case 4: return {CodigoRelatorio::ComprovanteUm, "Um", 0};
    case 5: return {CodigoRelatorio::ListaBeneficiarios, "ListaBeneficiario", 12650};
    case 6: return {CodigoRelatorio::TotaisCodigoAnalitico, "Analitico", 12655};
    case 7: return {CodigoRelatorio::TotaisCodigoSintetico, "Sintetico", 12660};
    case 8: return {CodigoRelatorio::TotalMensalCodigo, "TotalMensalCodigo", 12665};
    case 9: return {CodigoRelatorio::Gerencial, "Gerencial", 0};
    default: return {CodigoRelatorio::Nenhum, nullptr, 0};
  }
}

// The keys of Vesk.ini this print type owns, besides the output choice and
// the beneficiary order that every run writes.
void GravaOpcoes(int tipo, const TOpcoesRelatorio& opcoes) {
  TOpcoesRelatorio::Grava("Relatorio", "Impressao", opcoes.Impressao);
  TOpcoesRelatorio::Grava("Beneficiarios", "Ordenacao", opcoes.Ordenacao);
  // A type outside 1..9 has a null base and stops here, with only the two common keys written.
  const char* valor = DadosTipo(tipo).base;
  if (!valor) return;
  // The type also decides which key takes the value: type 1 writes Base=Declaracao, type 7 writes
  // Detalhamento=Sintetico, and 5, 8 and 9 fall to the default and write Tipo.
  switch (tipo) {
    case 1:
    case 2: TOpcoesRelatorio::Grava("Relatorio", "Base", valor); break;
    case 3:
    case 4: TOpcoesRelatorio::Grava("Comprovante", "Beneficiarios", valor); break;
    case 6:
    case 7: TOpcoesRelatorio::Grava("Relatorio", "Detalhamento", valor); break;
    default: TOpcoesRelatorio::Grava("Relatorio", "Tipo", valor); break;
  }
}

} // namespace

TFoAssistRelatorios::TFoAssistRelatorios(QWidget* dono, TVesk& vesk, TColecaoVesk& colecao)
    : TFormAssist(dono), declaracao_(vesk), colecao_(colecao) {
  setObjectName(QStringLiteral("FoAssistRelatorios"));
  setWindowTitle(u("Imprimir"));
  const QPixmap faixa = Faixa();

  QVBoxLayout* c = nullptr;
  QWidget* panel7 = PaginaAssistente("Panel7", faixa, c);
  c->addWidget(TextoAssistente(u("Selecione a declaração que deseja imprimir:"), panel7, true));
  catalogo_ = new TCatalogoRelatorios(panel7);
  catalogo_->OuveJanela(this);
  c->addWidget(catalogo_, 1);
  // The catalogue is filled for every print type, so this notice also comes when its page is not
  // the current one; the buttons are then left alone.
  catalogo_->AoMudar = [this] {
    if (IndiceAtual == EstDeclaracao) HabilitaAvancar();
  };
  // A choice made in the list takes the same road as the Avançar button, PodeSair included, and
  // does nothing while that button is disabled.
  catalogo_->AoEscolher = [this] {
    if (BtnAvancar()->isEnabled()) BtnAvancarClick();
  };

  QWidget* panel13 = PaginaAssistente("Panel13", faixa, c);
  c->addWidget(TextoAssistente(u("Se o recibo a ser impresso for relativo a declaração gravada em disco removível, "
                                 "certifique-se que o mesmo esteja inserido na unidade, antes de avançar."),
                               panel13));
  c->addWidget(TextoAssistente(
      u("O assistente pesquisará em todas as unidades de disco por declarações já gravadas e transmitidas."), panel13));
  c->addStretch(1);

  // The list of files takes the page's whole width. Its width counts only
  // when the receipts are asked for (LarguraDaLista).
  QWidget* panel8 = PaginaSemFigura("Panel8", c);
  panel8_ = panel8;
  panel8->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  c->setContentsMargins(4, 4, 4, 4);
  pesquisa_ = new TFrPesquisaDeclaracoes(panel8);
  pesquisa_->setObjectName(QStringLiteral("FrPesquisaDeclaracoes1"));
  c->addWidget(pesquisa_, 1);
  pesquisa_->OnChangeSelection = [this] { HabilitaAvancar(); };

  QWidget* panel10 = PaginaAssistente("Panel10", faixa, c);
  beneficiarios_ = new TFrPesquisarVesk(panel10);
  beneficiarios_->setObjectName(QStringLiteral("FrPesquisarVesk"));
  beneficiarios_->DefineSelBeneficiario(true);
  c->addWidget(beneficiarios_, 1);
  beneficiarios_->OnGridDblClick = [this] {
    if (BtnAvancar()->isEnabled()) BtnAvancarClick();
  };

  // The order of the panels gives the page numbers 1 to 4 that the states below refer to; moving
  // one here would show the wrong page for a state. Vai(0) ends the wizard.
  for (QWidget* p : {panel7, panel13, panel8, panel10}) AdicionaPainel(p);
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 1, EstDeclaracao, TEstadoAssist::Vai(0)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 2, EstInstrucoesRecibo, TEstadoAssist::Vai(EstRecibos)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 3, EstRecibos, TEstadoAssist::Vai(0)));
  AdicionaEstado(std::make_unique<TEstadoAssist>(this, 4, EstBeneficiario, TEstadoAssist::Vai(0)));
  resize(LarguraNaTela(*this, 760), 440);
}

// Takes the larger of 760 and the width the list's page asks for: 1100 stays 1100, 600 becomes
// 760, both then limited by LarguraNaTela. Call it before the window is shown, since Qt hides a
// visible window when its flags change.
void TFoAssistRelatorios::LarguraDaLista() {
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(LarguraNaTela(*this, std::max(760, panel8_->sizeHint().width())), height());
}

TFoAssistRelatorios::~TFoAssistRelatorios() = default;

// Compares the page with state numbers, which works because state n sits on page n. Pages 2 and 4
// always allow Avançar; a missing beneficiary is caught later, in PodeSair. OK is only ever
// switched off here, never on.
void TFoAssistRelatorios::HabilitaAvancar() {
  bool pode = true;
  if (PaginaAtual == EstDeclaracao) pode = !catalogo_->Linhas().empty();
  if (PaginaAtual == EstRecibos) pode = pesquisa_->QtdSelecionadas() > 0;
  BtnAvancar()->setEnabled(pode);
  if (!pode) BtnOK()->setEnabled(false);
}

// The buttons first get their defaults, and HabilitaAvancar then withdraws Avançar if the page has
// no selection; in the other order the default would undo its verdict. Only the receipts page can
// go back.
void TFoAssistRelatorios::MostraPagina(int n) {
  TrocaPainel(n);
  PaginaInicial();
  BtnOK()->setEnabled(false);
  BtnAvancar()->setEnabled(true);
  BtnRetornar()->setEnabled(n == EstRecibos);
  HabilitaAvancar();
  FocaBotoes();
}

// The first state is executed before the window is visible, so ExecutaEstado skips the focus and
// it is set here. The call is qualified because this class's enum Estado hides the base method of
// that name.
void TFoAssistRelatorios::showEvent(QShowEvent* evento) {
  TFormAssist::showEvent(evento);
  if (PaginaAtual == TFormAssist::Estado(EstBeneficiario)->ObtemPagina()) beneficiarios_->FocaInicial();
}

bool TFoAssistRelatorios::ExecutaEstado(int n) {
  switch (n) {
    case EstDeclaracao:
      HabilitaAvancar();
      if (isVisible()) catalogo_->edtCPFCNPJ()->setFocus();
      return true;
    case EstRecibos:
      // Voltar stays off during the search and returns once the list is filled.
      BtnRetornar()->setEnabled(false);
      pesquisa_->SetaOpcaoRemoviveis(1);
      pesquisa_->DefineIncluiCD(true);
      pesquisa_->Pesquisa(arquivosEscolhidos_);
      HabilitaAvancar();
      BtnRetornar()->setEnabled(true);
      return true;
    case EstBeneficiario:
      // Works on the declaration as the caller passed it: print type 4 starts in this state, and
      // no earlier one loads a declaration.
      beneficiarios_->Inicializa(declaracao_, {});
      if (isVisible()) beneficiarios_->FocaInicial();
      return true;
    default:
      return true;
  }
}

bool TFoAssistRelatorios::PodeSair(int indice) {
  switch (indice) {
    case EstDeclaracao: {
      const TCatalogoRelatorios::Linha* l = catalogo_->Atual();
      if (!l) return false;
      // The old contents are cleared before number and year are set, as these two are what
      // AbreDeclaracao gets to find the record by. declaracao_ is the caller's object, so the
      // loaded declaration outlives the wizard.
      declaracao_.Limpa();
      declaracao_.ObtemContribuinte().AtribuiBase(l->numero);
      declaracao_.AtribuiAnoCalendario(l->ano);
      return colecao_.AbreDeclaracao(declaracao_);
    }
    case EstRecibos:
      return pesquisa_->QtdSelecionadas() > 0;
    case EstBeneficiario: {
      std::string ni = beneficiarios_->ObtemCpfCnpjSelecionado();
      // A selection made only of blanks counts as none: the message is shown and the page stays.
      const auto ini = ni.find_first_not_of(' ');
      if (ini == std::string::npos) {
        TErro::MostraMensagem(TErro::ObtemMensagem(157), TipoDialogo::Informacao);
        // The keyboard back to what the clerk searches by, ready to be typed over.
        beneficiarios_->FocaInicial();
        return false;
      }
      niBeneficiario_ = ni;
      return true;
    }
    default:
      return true;
  }
}

int ExecutaAssistRelatorios(std::vector<std::string>& arquivos, TVesk& vesk, TColecaoVesk& colecao,
                            const std::string& titulo, std::string& ni, TVesk2010* principal) {
  if (existe) return CodigoRelatorio::Nenhum;
  existe = true;
  // Resets the flag on every return and on an exception. Being declared before the form, it is
  // destroyed after it, so a new run cannot start while the old form still exists.
  struct Fim {
    ~Fim() { existe = false; }
  } fim;
  // Read once, so that the start state, the code and the saved keys agree on one type whatever
  // happens during the modal loop.
  const int tipo = TipoImpressao;
  const Tipo dados = DadosTipo(tipo);
  const bool aberta = principal && principal->DeclaracaoAberta();
  QWidget* dono = principal ? static_cast<QWidget*>(principal) : JanelasPrincipais::Principal.data();
  TFoAssistRelatorios assistente(dono, vesk, colecao);
  assistente.setWindowTitle(titulo.empty() ? u("Imprimir")
                                           : u("Imprimir - ") + platform::cp1252ToQString(titulo));

  // Types 1 and 5 to 8 need a declaration and ask for it only if none is open. Type 6 with an open
  // one leaves inicio at 0: no window appears and the code is worked out directly.
  const bool escolheDeclaracao = (tipo == 1 || (tipo >= 5 && tipo <= 8)) && !aberta;
  int inicio = 0;
  if (escolheDeclaracao) inicio = TFoAssistRelatorios::EstDeclaracao;
  else if (tipo == 2) inicio = TFoAssistRelatorios::EstInstrucoesRecibo;
  else if (tipo == 4) inicio = TFoAssistRelatorios::EstBeneficiario;
  // The managerial report reads every declaration on connections of its
  // own: the declaration open in the editor stays open.
  if (dados.ajuda) {
    DefineContextoAjuda(&assistente, dados.ajuda);
    assistente.DefineContextoAjudaBotoes(dados.ajuda);
  }

  // The catalogue is read whatever the type: a control database that
  // cannot be read ends the wizard before anything is remembered.
  if (!assistente.Catalogo()->Abre()) return CodigoRelatorio::Nenhum;
  const bool mostra = inicio != 0;
  // The receipts: wide enough for every column of the list of files.
  if (tipo == 2) assistente.LarguraDaLista();
  if (mostra) {
    // The first page is prepared before the modal loop starts, so it is already filled when the
    // window appears.
    assistente.IndiceAtual = inicio;
    assistente.ExecutaEstadoAtual();
  }
  TOpcoesRelatorio opcoes = TOpcoesRelatorio::Le();

  int codigo = CodigoRelatorio::Nenhum;
  // Without a window there is nothing to cancel, and the run counts as accepted.
  const bool cancelado = mostra && ExecutaModal(assistente) != QDialog::Accepted;
  if (!cancelado) {
    // Receipts skip CodigoSaida, having a single code, and answer it only if a file was picked.
    // The files are appended: a caller's list of one plus two picked gives three.
    if (tipo == 2) {
      const std::vector<std::string>& escolhidos = assistente.FrPesquisaDeclaracoes1()->ObtemSelecionadas();
      if (!escolhidos.empty()) {
        codigo = CodigoRelatorio::Recibos;
        arquivos.insert(arquivos.end(), escolhidos.begin(), escolhidos.end());
      }
    } else if (dados.codigo != CodigoRelatorio::Nenhum) {
      // Turns the preview code into the one for the output kept in the options; for ComprovanteUm
      // that is 18 or 19.
      codigo = CodigoSaida(opcoes, dados.codigo);
    }
    if (tipo == 4) ni = assistente.NiBeneficiario();
  }

  // Reached after a cancel too. It must follow the copying above, because LimpaSelecao drops the
  // chosen files.
  assistente.FrPesquisarVesk()->Finaliza();
  assistente.FrPesquisaDeclaracoes1()->LimpaSelecao();
  assistente.Catalogo()->Fecha();
  GravaOpcoes(tipo, opcoes);
  return codigo;
}

} // namespace vesk
