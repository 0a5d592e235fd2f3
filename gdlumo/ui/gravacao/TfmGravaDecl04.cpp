/*
 * Shows the outcome of a finished recording and offers what can follow it. The constructor builds
 * three numbered instructions, a row of report buttons and a bottom row with Transmitir and
 * Fechar. The summary buttons pass the base year of the shared data module to the report
 * functions; the label needs no argument. Transmitir closes the work tables, ends the wizard and
 * only then moves the focus to the main window, whose hidden box carries on from there.
 */
#include "gdlumo/ui/gravacao/TfmGravaDecl04.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/relatorios/ResumoGravacao.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

TfmGravaDecl04::TfmGravaDecl04(TdmDadosResp& dados, QWidget* parent) : TPaginaGravacao(&dados, parent) {
  setObjectName(QStringLiteral("fmGravaDecl04"));
  auto* conteudo = new QVBoxLayout;
  auto* sucesso = TextoAssistente(u("Arquivo gerado com SUCESSO !"), this, "lbSucesso");
  QFont negrito; // only the weight: the size follows the page's font
  negrito.setBold(true);
  sucesso->setFont(negrito);
  conteudo->addWidget(sucesso);
  conteudo->addWidget(TextoAssistente(
      u("1. Transmita o arquivo gerado pela opção \"Transmitir Declaração\" do menu principal. A transmissão "
        "necessita do programa de transmissão LumoNet instalado."),
      this));
  conteudo->addWidget(TextoAssistente(
      u("2. Mantenha uma cópia de segurança da base de dados junto com o resumo da gravação e o recibo de "
        "entrega."),
      this));
  conteudo->addWidget(TextoAssistente(
      u("3. As informações declaradas são de inteira responsabilidade da empresa."), this));
  conteudo->addSpacing(6);
  conteudo->addWidget(TextoAssistente(
      u("Para ver, imprimir ou salvar a relação dos estabelecimentos gravados, clique em <Visualizar Resumo> ou "
        "<Salvar Resumo>."),
      this));
  conteudo->addStretch(1);
  resumo_ = NovoBotao(u("Visualizar &Resumo"), "bbResumo");
  etiqueta_ = NovoBotao(u("&Etiqueta"), "bbEtiqueta");
  salvar_ = NovoBotao(u("&Salvar Resumo"), "bbSalvar");
  auto* relatorios = new QHBoxLayout;
  for (QPushButton* b : {resumo_, etiqueta_, salvar_}) relatorios->addWidget(b);
  relatorios->addStretch(1);
  conteudo->addLayout(relatorios);

  transmitir_ = NovoBotao(u("&Transmitir"), "bbTransmitir");
  fechar_ = NovoBotao(u("&Fechar"), "bbFechar");
  MontaPagina(conteudo, {transmitir_, fechar_});
  // Makes Tab go from the last report button straight to the bottom row.
  setTabOrder(salvar_, transmitir_);
  DefineBotaoCancelar(fechar_);
  connect(resumo_, &QPushButton::clicked, this, &TfmGravaDecl04::VisualizaResumo);
  connect(etiqueta_, &QPushButton::clicked, this, &TfmGravaDecl04::Etiqueta);
  connect(salvar_, &QPushButton::clicked, this, &TfmGravaDecl04::SalvaResumo);
  connect(transmitir_, &QPushButton::clicked, this, &TfmGravaDecl04::Transmite);
  connect(fechar_, &QPushButton::clicked, this, [this] { EncerraAssistente(); });
  setProperty("helpContext", 890);
  TomaPosicao();
}

// A page can be shown more than once. The focus goes back to Fechar each time, while exibido_ lets
// the notice about several files through on the first show only.
void TfmGravaDecl04::showEvent(QShowEvent* evento) {
  TPaginaGravacao::showEvent(evento);
  fechar_->setFocus(Qt::OtherFocusReason);
  if (exibido_) return;
  exibido_ = true;
  const TParametrosPrograma& p = ParametrosPrograma();
  // A recording in a single file needs no notice, since the page text already covers it.
  if (!p.ArquivoParticionado) return;
  // Said once the page is up.
  const QString texto = u("Foram gerados ") + QString::number(p.QuantidadeArquivos) +
                        u(" arquivos. Utilize a função \"Transmitir Declaração\" do menu principal.");
  // The zero timer runs the lambda when control is back in the event loop, after this show event
  // has ended. The text is captured by value because the local string is gone by then, and passing
  // this as context drops the call if the page is destroyed first.
  QTimer::singleShot(0, this, [texto] {
    platform::showMessage(texto, platform::DialogType::Warning, platform::Button::Ok);
  });
}

void TfmGravaDecl04::VisualizaResumo() { VisualizaResumoGravacao(platform::qstringToCp1252(Dados().AnoBase)); }

void TfmGravaDecl04::Etiqueta() { EtiquetaGravacao(); }

void TfmGravaDecl04::SalvaResumo() { SalvaResumoGravacao(platform::qstringToCp1252(Dados().AnoBase)); }

// The order matters: the tables are closed while the page's data module is in use, and the wizard
// ends before the focus moves, since the transmission waits for the main window to be active.
// Without a main window the method just ends the wizard.
void TfmGravaDecl04::Transmite() {
  Dados().te8Resp.close();
  Dados().te8Emp.close();
  Dados().te8Vinc.close();
  EncerraAssistente();
  // The main window's hidden box starts the transmission once it has the
  // focus, that is when the wizard is gone and the main window is active.
  if (TfmGDLUMO* principal = fmGDLUMO()) {
    // Shown first, because a hidden widget does not receive the keyboard focus that triggers the
    // transmission.
    principal->edTrans()->show();
    principal->edTrans()->setFocus(Qt::OtherFocusReason);
  }
}

} // namespace gdlumo
