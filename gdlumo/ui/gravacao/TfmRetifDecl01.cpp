/*
 * Runs the retification wizard from the menu command up to its second page. ExecutaRetificacao
 * shows the rules, builds the page and executes it only if the constructor managed to make the
 * work tables. The constructor also sets the retification flag in the data module, which is then
 * handed on to the next page, so that both work on the same state. Avançar stores the base year,
 * queries its establishments and opens the choice of establishments and links.
 */
#include "gdlumo/ui/gravacao/TfmRetifDecl01.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/data/TabelasEstrutura.h"
#include "gdlumo/data/ugMensagens.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/gravacao/TfmRetifDecl02.h"
#include "gdlumo/ui/gravacao/TfmRetifRegras.h"
#include "platform/windows/Dialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gdlumo {

const char* const kTelefoneCentralAtendimento = "0800 728 2009";

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

// The work tables afresh, with the stored tables' structure and indexes.
bool recriaTabelasTrabalho(const TdmDadosResp& dados) {
  const std::string banco = dados.banco().folder().string();
  // Stops at the first failure. If the copy for Te8emp fails, Te8resp has already been made afresh
  // and Te8vinc has not been touched.
  for (auto [origem, destino] : {std::pair{"BD8resp", "Te8resp"}, std::pair{"BD8emp", "Te8emp"},
                                 std::pair{"BD8vinc", "Te8vinc"}})
    if (!CopiaEstruturaTabela(origem, destino, banco, true)) return false;
  return true;
}

} // namespace

// The null given to the base says that no data module comes from the caller; this page's own
// Dados() is what the following page receives.
TfmRetifDecl01::TfmRetifDecl01(QWidget* parent) : TPaginaGravacao(nullptr, parent) {
  setObjectName(QStringLiteral("fmRetifDecl01"));
  Dados().AssistenteRetificacao = true;
  auto* conteudo = new QVBoxLayout;
  texto_ = TextoAssistente(u("Clique em <Avançar> para selecionar os estabelecimentos e os empregados/servidores "
                             "que devem ser retificados\n\nPara corrigir informações somente do estabelecimento, "
                             "entre em contato com a Central de Atendimento da LUMO pelo telefone ") +
                               QString::fromLatin1(kTelefoneCentralAtendimento) + ".",
                           this, "meTexto");
  conteudo->addWidget(texto_);
  conteudo->addStretch(1);
  auto* grupo = new QGroupBox(this);
  auto* colunaGrupo = new QVBoxLayout(grupo);
  ano_ = new QLabel(u("Declaração Ano-Base ") + QString::fromStdString(AnoBaseAssistente()), grupo);
  ano_->setObjectName(QStringLiteral("lblAno"));
  QFont negrito; // only the weight: the size follows the page's font
  negrito.setBold(true);
  ano_->setFont(negrito);
  colunaGrupo->addWidget(ano_);
  conteudo->addWidget(grupo);
  empresas_ = new QListWidget(this);
  empresas_->setObjectName(QStringLiteral("lbEmpresas00"));
  empresas_->setSelectionMode(QAbstractItemView::MultiSelection);
  // The list stays hidden and outside the layout. It is filled by avanca and is not what the user
  // ticks; the next page has a visible list of its own.
  empresas_->hide();

  voltar_ = NovoBotao(u("< &Voltar"), "bbVoltar");
  // This is the first page, so there is nothing to go back to.
  voltar_->setEnabled(false);
  avancar_ = NovoBotao(u("&Avançar >"), "bbAvancar");
  cancelar_ = NovoBotao(QStringLiteral("&Cancelar"), "bbCancelar");
  MontaPagina(conteudo, {voltar_, avancar_, cancelar_});
  DefineBotaoCancelar(cancelar_);
  connect(avancar_, &QPushButton::clicked, this, &TfmRetifDecl01::avanca);
  connect(cancelar_, &QPushButton::clicked, this, [this] { FechaCadeia(); });
  setProperty("helpContext", 904);
  GuardaPosicao(u("Assistente para Retificação de Declaração"));

  // A constructor cannot return a result, so the outcome is kept in iniciado_. The user is told
  // here, and the caller has only to test Iniciado().
  iniciado_ = recriaTabelasTrabalho(Dados());
  if (!iniciado_)
    platform::showMessage(u("Erro na inicialização dos arquivos para gravação de declaração.") + "\r" +
                              u("Processo será interrompido"),
                          platform::DialogType::Error, platform::Button::Ok);
}

TfmRetifDecl01::~TfmRetifDecl01() = default;

void TfmRetifDecl01::showEvent(QShowEvent* evento) {
  TPaginaGravacao::showEvent(evento);
  // Read again at each show, so that coming back from a later page picks up the current caption.
  setWindowTitle(Dados().TextoCaption);
  avancar_->setFocus(Qt::OtherFocusReason);
}

void TfmRetifDecl01::avanca() {
  Dados().AnoBase = QString::fromStdString(AnoBaseAssistente());
  // With no establishment in the year the wizard stays on this page, and the focus goes to
  // Cancelar as the likely next step.
  if (ConsultaEmpresasAno(Dados()) == 0) {
    MostraMensagemCodigo("1700");
    cancelar_->setFocus(Qt::OtherFocusReason);
    return;
  }
  PreencheListaEmpresas(Dados(), empresas_);
  // The next page lives on the stack, so it and the choice it holds last until Avanca returns.
  TfmRetifDecl02 escolha(Dados(), parentWidget());
  Avanca(&escolha);
}

void ExecutaRetificacao(QWidget* parent) {
  {
    // Ok goes on; Esc or the window's close give the command up.
    TfmRetifRegras regras(parent);
    if (regras.exec() != QDialog::Accepted) return;
  }
  // The rules dialog was in a block of its own and is already destroyed when the wizard page is
  // built.
  TfmRetifDecl01 pagina(parent);
  if (pagina.Iniciado()) pagina.Executa();
}

} // namespace gdlumo
