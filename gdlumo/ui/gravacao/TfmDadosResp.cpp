#include "gdlumo/ui/gravacao/TfmDadosResp.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/fim/FormulariosPendentes.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/gravacao/TEdicaoResp.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "platform/windows/Dialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

// The window was drawn for a 640 x 480 screen; wide screens give it
// 850 x 550.
const QSize kDesenho(540, 320);
const QSize kLargo(850, 550);
const QSize kTelaBase(640, 480);

} // namespace

TfmDadosResp::TfmDadosResp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dados_(std::make_unique<TdmDadosResp>()) {
  setObjectName(QStringLiteral("fmDadosResp"));
  setWindowTitle(u("Informações do Responsável pela Declaração da Lumo"));
  setProperty("helpContext", 905);
  QFont fonte = font();
  fonte.setPointSizeF(8);
  setFont(fonte);
  convencoes_ = new TConvencoesFormulario(this);

  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(8, 8, 8, 8);
  coluna->addWidget(MontaControlesResp(this, c_, "bbCodMunicipio"), 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  ok_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), u("&Ok"), this);
  ok_->setObjectName(QStringLiteral("bbOk"));
  cancelar_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u("&Cancelar"), this);
  cancelar_->setObjectName(QStringLiteral("bbCancelar"));
  // Enter on a field moves on (the conventions); on a focused button, as
  // in the other forms, it is the button's press. "&Ok" is the window's
  // default button, never the pick button of the municipality.
  for (QPushButton* b : {ok_, cancelar_}) botoes->addWidget(b);
  ok_->setDefault(true);
  coluna->addLayout(botoes);
  setTabOrder(c_.deDataNascResp, ok_);
  setTabOrder(ok_, cancelar_);

  edicao_ = std::make_unique<TEdicaoResp>(c_, *convencoes_, dados_->ta8Resp);
  convencoes_->DefineBotaoCancelar(cancelar_);
  // "&Ok" checks everything anyway.
  convencoes_->IsentaDestino(ok_);
  edicao_->RegistraSaidas(true);
  connect(ok_, &QPushButton::clicked, this, &TfmDadosResp::Ok);
  connect(cancelar_, &QPushButton::clicked, this, &TfmDadosResp::reject);

  resize(kDesenho);
  AplicaRegraTela(this, kLargo, QSize(), kTelaBase);
  dados_->ta8Resp.open();
}

TfmDadosResp::~TfmDadosResp() {
  // No check may run while the boxes go.
  convencoes_->SuspendeVerificacoes(true);
  edicao_.reset();
  dados_->ta8Resp.close();
}

void TfmDadosResp::done(int resultado) {
  aberta_ = false;
  QDialog::done(resultado);
}

void TfmDadosResp::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  aberta_ = true;
  CentraJanela(this);
  convencoes_->SuspendeVerificacoes(true);
  edicao_->AbreRegistro();
  edicao_->MostraRegistro();
  aoMostrar_ = edicao_->Mostrado();
  // Opened with what an end with no one to answer kept: the boxes show it,
  // for the clerk to put right.
  if (auto pendente = TomaPendente("Responsavel")) DefineCaixasDaJanela(this, pendente->caixas);
  convencoes_->SuspendeVerificacoes(false);
  edicao_->EntraTipo();
}

bool TfmDadosResp::event(QEvent* evento) {
  if (evento->type() == QEvent::WindowActivate) CentraJanela(this);
  return QDialog::event(evento);
}

void TfmDadosResp::Ok() {
  if (Confirma()) accept();
}

bool TfmDadosResp::DigitadoNoFim() const { return edicao_->Editando() && edicao_->Mostrado() != aoMostrar_; }

FimDaJanela TfmDadosResp::GuardaNoFim() {
  if (!DigitadoNoFim()) return FimDaJanela::Gravado;
  if (!Confirma()) return FimDaJanela::Recusado;
  accept();
  return FimDaJanela::Gravado;
}

TFormularioPendente TfmDadosResp::Pendente() const { return {"Responsavel", {}, CaixasDaJanela(this)}; }

bool TfmDadosResp::Confirma() {
  TEdicaoResp& e = *edicao_;
  if (!e.Editando()) return false;
  const bool aceito = e.pTipoInscricaoPreenchido() && e.CriticaInscricaoResp() && e.CriticaNomeArquivoResp() &&
                      e.CriticaLogradouroResp() && e.CriticaNumeroResp() && e.CriticaComplementoResp() &&
                      e.CriticaBairroResp() && e.CriticaCepResp() && e.CriticaMunicipioResp() &&
                      e.CriticaDddResp() && e.CriticaTelefoneResp(c_.deTelefone, c_.deDDD) &&
                      e.CriticaEmailResp() && e.CriticaNomeResp() && e.CriticaCpfResp() &&
                      e.CriticaCpfInscricaoResp() && e.CriticaNascimentoResp();
  if (!aceito) {
    e.Aplica();
    return false;
  }
  e.GravaRegistro();
  return true;
}

// Esc, "&Cancelar" and the close box alike: what was typed is not thrown
// away without a question.
void TfmDadosResp::reject() {
  if (!edicao_->PodeSair(aoMostrar_)) return;
  edicao_->FechaRegistro();
  QDialog::reject();
}

void ExecutaDadosResponsavel(QWidget* parent) {
  TfmDadosResp janela(parent);
  janela.exec();
}

} // namespace gdlumo
