/*
 * Edits the responsible record and then runs the analysis of the declaration. Showing the page
 * opens the record and keeps a snapshot of the boxes; going forward checks and writes the record,
 * copies the retification's selection if there is one, and swaps the data panel for a progress
 * panel during the run. The result stays in the data module, where the next page reads it.
 * analisando_ tells the run from the editing, so Cancelar and the show and end-of-program handlers
 * act differently in each.
 */
#include "gdlumo/ui/gravacao/TfmGravaDecl01.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/data/analise/AnalisaDeclaracao.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/assistentes/TAnimacaoPesquisa.h"
#include "gdlumo/ui/gravacao/SelecaoRetificacao.h"
#include "gdlumo/ui/gravacao/TEdicaoResp.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl03.h"
#include "platform/end/ProcessEnd.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

// The run's gauge on the page's bar.
class BarraAnalise : public BarraProgresso {
public:
  // The adapter holds a plain pointer and lives on the stack of analisa, so it must not be kept
  // after the analysis returns.
  explicit BarraAnalise(QProgressBar* barra) : barra_(barra) {}
  void defineFaixa(int minimo, int maximo) override { barra_->setRange(minimo, maximo); }
  void definePosicao(int posicao) override { barra_->setValue(posicao); }

private:
  QProgressBar* barra_;
};

} // namespace

TfmGravaDecl01::TfmGravaDecl01(TdmDadosResp& dados, QListWidget* lbEmpresas00, TSelecaoRetificacao* selecao,
                               QWidget* parent)
    : TPaginaGravacao(&dados, parent), lbEmpresas00_(lbEmpresas00), selecao_(selecao) {
  setObjectName(QStringLiteral("fmGravaDecl01"));
  // The dense page of the wizard: the small face of the data-entry forms,
  // which the screen rule enlarges.
  QFont fonte = font();
  fonte.setPointSizeF(8);
  setFont(fonte);
  convencoes_ = new TConvencoesFormulario(this);
  auto* conteudo = new QVBoxLayout;

  dadosPainel_ = new QWidget(this);
  dadosPainel_->setObjectName(QStringLiteral("paDadosResp"));
  auto* colunaDados = new QVBoxLayout(dadosPainel_);
  colunaDados->setContentsMargins(0, 0, 0, 0);
  auto* titulo = TextoAssistente(QString::fromUtf8("Dados do Responsável"), dadosPainel_, "lbTitulo");
  QFont negrito; // only the weight: the size follows the page's font
  negrito.setBold(true);
  titulo->setFont(negrito);
  colunaDados->addWidget(titulo);
  colunaDados->addWidget(MontaControlesResp(dadosPainel_, c_, "bbMunicipios"), 1);
  conteudo->addWidget(dadosPainel_, 1);

  verificando_ = new QWidget(this);
  verificando_->setObjectName(QStringLiteral("paVerificando"));
  auto* colunaVerificando = new QVBoxLayout(verificando_);
  colunaVerificando->addStretch(1);
  auto* texto = TextoAssistente(QStringLiteral("Verificando Informações . . ."), verificando_, "lbVerificando");
  texto->setText(QString::fromUtf8("Verificando Informações . . ."));
  texto->setAlignment(Qt::AlignCenter);
  colunaVerificando->addWidget(texto);
  colunaVerificando->addWidget(new TAnimacaoPesquisa(verificando_), 0, Qt::AlignHCenter);
  barra_ = new QProgressBar(verificando_);
  barra_->setObjectName(QStringLiteral("pbAnalise"));
  colunaVerificando->addWidget(barra_);
  colunaVerificando->addStretch(1);
  conteudo->addWidget(verificando_, 1);
  verificando_->hide();

  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "bbVoltar");
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "bbAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "bbCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  setTabOrder(c_.deDataNascResp, voltar_);
  DefineBotaoCancelar(cancelar_);

  edicao_ = std::make_unique<TEdicaoResp>(c_, *convencoes_, Dados().ta8Resp);
  convencoes_->DefineBotaoCancelar(cancelar_);
  // Avançar checks everything anyway.
  convencoes_->IsentaDestino(avancar_);
  edicao_->RegistraSaidas(false);
  connect(voltar_, &QPushButton::clicked, this, &TfmGravaDecl01::volta);
  connect(avancar_, &QPushButton::clicked, this, &TfmGravaDecl01::avanca);
  connect(cancelar_, &QPushButton::clicked, this, &TfmGravaDecl01::cancela);
  setProperty("helpContext", 890);
  TomaPosicao();
}

// The checks are suspended first so that focus changes during the teardown start none. edicao_
// goes here, while the controls it works on still exist: QWidget deletes the child widgets after
// this body.
TfmGravaDecl01::~TfmGravaDecl01() {
  convencoes_->SuspendeVerificacoes(true);
  if (Dados().ta8Resp.active()) edicao_->FechaRegistro();
  edicao_.reset();
}

void TfmGravaDecl01::showEvent(QShowEvent* evento) {
  TPaginaGravacao::showEvent(evento);
  aberta_ = true;
  // While a run is on or its panel is up, a new show must not reopen the record or move the focus.
  if (analisando_ || verificando_->isVisible()) return;
  avancar_->setFocus(Qt::OtherFocusReason);
  convencoes_->SuspendeVerificacoes(true);
  edicao_->AbreRegistro();
  edicao_->MostraRegistro();
  convencoes_->SuspendeVerificacoes(false);
  // The snapshot is taken once the record is in the boxes, so that loading doesn't count as
  // typing; DigitadoNoFim and cancela use it.
  aoMostrar_ = edicao_->Mostrado();
  edicao_->EntraTipo();
}

void TfmGravaDecl01::hideEvent(QHideEvent* evento) {
  if (!platform::displayGone()) aberta_ = false;
  TPaginaGravacao::hideEvent(evento);
}

bool TfmGravaDecl01::AbertoNoFim() const {
  // isVisibleTo asks whether the panel would show if the page did, so the answer holds when the
  // page itself is hidden because the display went.
  return aberta_ && !analisando_ && !verificando_->isVisibleTo(this) && edicao_->Editando();
}

bool TfmGravaDecl01::DigitadoNoFim() const { return AbertoNoFim() && edicao_->Mostrado() != aoMostrar_; }

FimDaJanela TfmGravaDecl01::GuardaNoFim() {
  // Untouched data counts as stored and nothing is written. After a write the snapshot is renewed,
  // so a second call finds nothing new typed.
  if (!DigitadoNoFim()) return FimDaJanela::Gravado;
  if (!confereDados()) return FimDaJanela::Recusado;
  aoMostrar_ = edicao_->Mostrado();
  return FimDaJanela::Gravado;
}

TFormularioPendente TfmGravaDecl01::Pendente() const {
  return {"Responsavel", {{"assistente", platform::qstringToCp1252(windowTitle())}}, CaixasDaJanela(this)};
}

QString TfmGravaDecl01::NomeNoFim() const {
  return QString::fromUtf8("Dados do Responsável (%1)").arg(windowTitle());
}

// The checks in the page's order; the record written.
bool TfmGravaDecl01::confereDados() {
  TEdicaoResp& e = *edicao_;
  // The kind of the registration goes into the file: none chosen is asked
  // for here too.
  const bool aceito = e.pTipoInscricaoPreenchido() && e.CriticaInscricaoResp() && e.CriticaNomeArquivoResp() &&
                      e.CriticaDddResp() && e.CriticaTelefoneResp(c_.deDDD, c_.deTelefone) &&
                      e.CriticaLogradouroResp() && e.CriticaNumeroResp() && e.CriticaComplementoResp() &&
                      e.CriticaBairroResp() && e.CriticaCepResp() && e.CriticaMunicipioResp() &&
                      e.CriticaEmailResp() && e.CriticaNomeResp() && e.CriticaCpfResp() &&
                      e.CriticaCpfInscricaoResp() && e.CriticaNascimentoResp();
  // The && chain stops at the first check that refuses, so the later ones don't run and
  // GravaRegistro isn't reached; the caller goes by what Aplica returns.
  if (!aceito) return e.Aplica();
  e.GravaRegistro();
  return true;
}

void TfmGravaDecl01::avanca() {
  if (!edicao_->Editando() || !confereDados()) return;
  const bool retificacao = Dados().AssistenteRetificacao;
  if (retificacao && selecao_ && !CopiaSelecao(Dados(), *selecao_)) {
    // The selection stays with the page that built it, which the closing
    // chain frees.
    EncerraAssistente();
    return;
  }
  analisa();
}

void TfmGravaDecl01::analisa() {
  convencoes_->SuspendeVerificacoes(true);
  dadosPainel_->hide();
  verificando_->show();
  voltar_->setEnabled(false);
  avancar_->setEnabled(false);
  cancelar_->setFocus(Qt::OtherFocusReason);
  barra_->setValue(0);
  // Set before the call, because a click on Cancelar during the run reads it to interrupt the
  // analysis and not end the wizard.
  analisando_ = true;

  const bool retificacao = Dados().AssistenteRetificacao;
  std::vector<bool> selecao;
  if (!retificacao && lbEmpresas00_) selecao = SelecaoDaLista(lbEmpresas00_);
  BarraAnalise barra(barra_);
  ParametrosAnalise parametros;
  parametros.barra = &barra;
  parametros.pastaBanco = Dados().banco().folder();
  parametros.doArquivo = retificacao;
  // Only a pointer goes in, so selecao has to outlive the call. The retification passes null and
  // works on the tables CopiaSelecao filled; a recording passes its list even if it is empty.
  parametros.selecao = retificacao ? nullptr : &selecao;
  const std::string ano = platform::qstringToCp1252(Dados().AnoBase);
  parametros.ano = ano;
  parametros.consisteResponsavel = false;
  parametros.varianteArquivo = false;
  try {
    Dados().ResultadoConsistencia = AnalisaDeclaracao(parametros);
  } catch (...) {
    // The flag and the panels are put back before the exception goes on; otherwise Cancelar would
    // keep interrupting a run that is over.
    analisando_ = false;
    mostraDados();
    throw;
  }
  analisando_ = false;

  // The result is a set of bits, so the interruption is tested with a mask. confereDados has
  // already written the record, which is why it is opened again before the data panel returns.
  if (Dados().ResultadoConsistencia & AnaliseInterrompida) {
    platform::showMessage(QString::fromUtf8("Consistência interrompida pelo usuário"),
                          platform::DialogType::Information, platform::Button::Ok);
    edicao_->AbreRegistro();
    mostraDados();
    return;
  }
  TfmGravaDecl03 resultado(Dados(), lbEmpresas00_, parentWidget());
  Avanca(&resultado);
}

// Undoes the panel swap of analisa after a stopped or failed run. The checks are on again before
// the focus moves, but that move starts none, since Avançar is an exempt destination.
void TfmGravaDecl01::mostraDados() {
  verificando_->hide();
  dadosPainel_->show();
  voltar_->setEnabled(true);
  avancar_->setEnabled(true);
  convencoes_->SuspendeVerificacoes(false);
  avancar_->setFocus(Qt::OtherFocusReason);
}

void TfmGravaDecl01::cancela() {
  if (analisando_) {
    // The run asks "Deseja interromper?" at its next step.
    InterrompeAnalise();
    return;
  }
  // Esc and "&Cancelar" end the whole wizard: what was typed on this page
  // is not thrown away without a question.
  if (dadosPainel_->isVisible() && edicao_->Editando() && !edicao_->PodeSair(aoMostrar_)) return;
  EncerraAssistente();
}

// The checks are suspended before the record closes, so that going back isn't held up by a field
// that wouldn't pass.
void TfmGravaDecl01::volta() {
  convencoes_->SuspendeVerificacoes(true);
  edicao_->FechaRegistro();
  Volta();
}

} // namespace gdlumo
