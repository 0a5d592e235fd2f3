#include "gdlumo/ui/gravacao/TfmGravaDecl04.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/assistentes/PecasAssistente.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

namespace gdlumo {

namespace {

QString u(const char* texto) { return QString::fromUtf8(texto); }

const QString kSemImpressora = QString::fromUtf8("Não é possível imprimir: não há impressoras instaladas.");

// The report project of the summary and the label, run to the module's
// destination; false when it could not be output.
bool executaProtocolo(const char* relatorio, const char* parametro, const std::string& valor) {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return false;
  TProjetoRelatorios& projeto = relatorios->RvProtocolo();
  projeto.DefineParametro(parametro, valor);
  const bool feito = projeto.ExecutaRelatorio(relatorio);
  projeto.Fecha();
  return feito;
}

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

void TfmGravaDecl04::showEvent(QShowEvent* evento) {
  TPaginaGravacao::showEvent(evento);
  fechar_->setFocus(Qt::OtherFocusReason);
  if (exibido_) return;
  exibido_ = true;
  const TParametrosPrograma& p = ParametrosPrograma();
  if (!p.ArquivoParticionado) return;
  // Said once the page is up.
  const QString texto = u("Foram gerados ") + QString::number(p.QuantidadeArquivos) +
                        u(" arquivos. Utilize a função \"Transmitir Declaração\" do menu principal.");
  QTimer::singleShot(0, this, [texto] {
    platform::showMessage(texto, platform::DialogType::Warning, platform::Button::Ok);
  });
}

void TfmGravaDecl04::VisualizaResumo() {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return;
  relatorios->ConfereImpressoras(kSemImpressora, platform::DialogType::Error);
  relatorios->DefineDestino(DestinoRelatorio::Visualizacao);
  executaProtocolo("rptProtocolo", "AnoBase", platform::qstringToCp1252(Dados().AnoBase));
}

void TfmGravaDecl04::Etiqueta() {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return;
  relatorios->ConfereImpressoras(kSemImpressora, platform::DialogType::Error);
  relatorios->DefineDestino(DestinoRelatorio::Visualizacao);
  const std::string versao = ParametrosPrograma().VersaoPrograma;
  executaProtocolo("rptEtiqueta", "VersaoEditada",
                   versao.substr(0, std::min<size_t>(4, versao.size())) + ",V" +
                       (versao.size() > 4 ? versao.substr(4, 3) : std::string()));
}

void TfmGravaDecl04::SalvaResumo() {
  TdmRaveRelatorios* relatorios = dmRaveRelatorios();
  if (!relatorios) return;
  const QString proposto =
      QStringLiteral("Resumo_") + platform::cp1252ToQString(ParametrosPrograma().NomeArquivoGravacao);
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Save;
  pedido.title = u("Salvar Resumo");
  pedido.folder = QString::fromStdString(platform::toLocalPath("C:\\").string());
  pedido.fileName = proposto;
  pedido.filter = u("Arquivos Adobe PDF (*.pdf)");
  pedido.defaultSuffix = QStringLiteral("pdf");
  const auto escolhido = platform::dialogs().chooseFile(pedido);
  if (!escolhido || escolhido->isEmpty()) return;
  const std::filesystem::path arquivo = escolhido->toStdString();
  std::error_code erro;
  if (std::filesystem::exists(arquivo, erro)) {
    // The file the user chose, by its own name.
    const QString pergunta = u("Já existe um arquivo de nome \"") + QFileInfo(*escolhido).fileName() +
                             u("\" no caminho especificado.") + "\r" + u("Autoriza gravar sobre?");
    if (platform::showMessage(pergunta, platform::DialogType::Confirmation,
                              platform::Button::Yes | platform::Button::No) != platform::Result::Yes)
      return;
  }
  relatorios->DefineDestino(DestinoRelatorio::ArquivoPdf, arquivo);
  const bool salvo = executaProtocolo("rptProtocolo", "AnoBase", platform::qstringToCp1252(Dados().AnoBase));
  relatorios->DefineDestino(DestinoRelatorio::Visualizacao);
  // A failed output was told by the report module.
  if (salvo)
    platform::showMessage(u("Documento salvo com sucesso."), platform::DialogType::Information,
                          platform::Button::Ok);
}

void TfmGravaDecl04::Transmite() {
  Dados().te8Resp.close();
  Dados().te8Emp.close();
  Dados().te8Vinc.close();
  EncerraAssistente();
  // The main window's hidden box starts the transmission once it has the
  // focus, that is when the wizard is gone and the main window is active.
  if (TfmGDLUMO* principal = fmGDLUMO()) {
    principal->edTrans()->show();
    principal->edTrans()->setFocus(Qt::OtherFocusReason);
  }
}

} // namespace gdlumo
