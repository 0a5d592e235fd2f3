/*
 * Opening page of the recording wizard, which gathers what the later pages work on. Avançar takes
 * the base year, queries its establishments and either stops with a message or fills the hidden
 * list and opens the choice page. That page receives this page's data module and list, so this
 * page must outlive it.
 */
#include "gdlumo/ui/gravacao/TfmGravaDecl00.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl02.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gdlumo {

// The null module makes the base class create one, owned by this page.
TfmGravaDecl00::TfmGravaDecl00(QWidget* parent) : TPaginaGravacao(nullptr, parent) {
  setObjectName(QStringLiteral("fmGravaDecl00"));
  auto* conteudo = new QVBoxLayout;
  conteudo->addWidget(TextoAssistente(
      QString::fromUtf8("\nEste assistente vai auxiliá-lo na Gravação da Declaração Lumo.\n"), this, "meTexto"));
  conteudo->addStretch(1);
  ano_ = TextoAssistente(QString::fromUtf8("Declaração Ano-Base ") + QString::fromStdString(AnoBaseAssistente()),
                         this, "lblAno");
  QFont negrito; // only the weight: the size follows the page's font
  negrito.setBold(true);
  ano_->setFont(negrito);
  conteudo->addWidget(ano_);
  empresas_ = new QListWidget(this);
  empresas_->setObjectName(QStringLiteral("lbEmpresas00"));
  // Several rows can be selected at once; the default mode would keep only one.
  empresas_->setSelectionMode(QAbstractItemView::MultiSelection);
  empresas_->hide();

  voltar_ = NovoBotao(QString::fromUtf8("< &Voltar"), "bbVoltar");
  voltar_->setEnabled(false);
  avancar_ = NovoBotao(QString::fromUtf8("&Avançar >"), "bbAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "bbCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(avancar_, &QPushButton::clicked, this, &TfmGravaDecl00::avanca);
  connect(cancelar_, &QPushButton::clicked, this, [this] { EncerraAssistente(); });
  setProperty("helpContext", 890);
  GuardaPosicao(QString::fromUtf8("Assistente para Gravação"));
}

void TfmGravaDecl00::showEvent(QShowEvent* evento) {
  TPaginaGravacao::showEvent(evento);
  avancar_->setFocus(Qt::OtherFocusReason);
}

TfmGravaDecl00::~TfmGravaDecl00() = default;

void TfmGravaDecl00::avanca() {
  // Read again at each press, since the label keeps the year found at construction.
  Dados().AnoBase = QString::fromStdString(AnoBaseAssistente());
  // With no rows the wizard stays here, and the focus goes to Cancelar.
  if (ConsultaEmpresasAno(Dados()) == 0) {
    MostraMensagemCodigo("1700");
    cancelar_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Refilling clears the list first, so a selection made before an earlier return here is lost.
  PreencheListaEmpresas(Dados(), empresas_);
  // A local object, destroyed when this method returns; its parent is this page's parent, not this
  // page.
  TfmGravaDecl02 escolha(Dados(), empresas_, parentWidget());
  Avanca(&escolha);
}

void ExecutaGravacaoDeclaracao(QWidget* parent) {
  TfmGravaDecl00 pagina(parent);
  pagina.Executa();
}

} // namespace gdlumo
