/*
 * Asks for a declaration file, has it analysed into the work tables, and opens either the
 * consultation pages or a panel that leads to the error report. The file dialog and leaving the
 * typed box both end in CarregaArquivo, whose result bits choose what comes next. emCurso_ marks a
 * running analysis: it bars a second one and turns Cancel into an interruption. showEvent,
 * CarregaArquivo and volta choose which panel is visible, so a change to one of them has to agree
 * with the others.
 */
#include "gdlumo/ui/consulta/TfmConsultaDisquete.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugArquivos.h"
#include "gdlumo/data/ugDrives.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/campos/TDigitacao.h"
#include "gdlumo/ui/consulta/PaginasConsulta.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

namespace gdlumo {

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// The folder of the tables the check writes and the pages read.
platform::table::Database banco() { return dmGDLumo() ? dmGDLumo()->dbLumo() : BancoGDLumo(); }

// A text edit made to look like plain wrapped text on its panel: no frame, focus or scroll bar,
// and a background in the window colour of its parent.
QPlainTextEdit* memo(QWidget* pai, const QString& texto) {
  auto* m = new QPlainTextEdit(texto, pai);
  m->setReadOnly(true);
  m->setFrameShape(QFrame::NoFrame);
  m->setFocusPolicy(Qt::NoFocus);
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette p = m->palette();
  p.setColor(QPalette::Base, pai->palette().color(QPalette::Window));
  m->setPalette(p);
  return m;
}

QFrame* painel(QWidget* pai, const char* nome) {
  auto* f = new QFrame(pai);
  f->setObjectName(QString::fromLatin1(nome));
  f->setFrameShape(QFrame::StyledPanel);
  return f;
}

} // namespace

TfmConsultaDisquete::TfmConsultaDisquete(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmConsultaDisquete"));
  setWindowTitle(q("Consulta Arquivo do Ano-Base"));
  auto* coluna = new QVBoxLayout(this);

  consulta_ = painel(this, "paConsDisquete");
  auto* colunaConsulta = new QVBoxLayout(consulta_);
  colunaConsulta->addWidget(
      memo(consulta_, q("Essa opção do sistema permite visualizar os dados dos estabelecimentos e seus "
                        "empregados/servidores que estão gravados na declaração do arquivo.\n"
                        "Digite o nome do arquivo a ser consultado ou clique no botão <Localizar> para "
                        "selecionar o arquivo.")));
  auto* linhaArquivo = new QHBoxLayout;
  arquivo_ = new QLineEdit(consulta_);
  arquivo_->setObjectName(QStringLiteral("edArquivo"));
  localizar_ = new QPushButton(q("&Localizar"), consulta_);
  localizar_->setObjectName(QStringLiteral("bbLocalizar"));
  linhaArquivo->addWidget(arquivo_, 1);
  linhaArquivo->addWidget(localizar_);
  colunaConsulta->addLayout(linhaArquivo);
  status_ = new QLabel(q("Verificando arquivo ..."), consulta_);
  status_->setObjectName(QStringLiteral("laStatus"));
  barra_ = new QProgressBar(consulta_);
  barra_->setObjectName(QStringLiteral("prCarregarArq"));
  barra_->setRange(0, 100);
  colunaConsulta->addWidget(status_);
  colunaConsulta->addWidget(barra_);
  coluna->addWidget(consulta_, 1);

  relatorio_ = painel(this, "paRelatorio");
  auto* colunaRelatorio = new QVBoxLayout(relatorio_);
  colunaRelatorio->addWidget(memo(relatorio_, q("O arquivo  não poderá ser consultado, não está de acordo \n"
                                                "com a  especificação do arquivo para o ano-base.")));
  visualizar_ = new QPushButton(q("Visualizar &Erros"), relatorio_);
  visualizar_->setObjectName(QStringLiteral("bbVisualizar"));
  auto* linhaVisualizar = new QHBoxLayout;
  linhaVisualizar->addStretch(1);
  linhaVisualizar->addWidget(visualizar_);
  colunaRelatorio->addLayout(linhaVisualizar);
  coluna->addWidget(relatorio_, 1);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  voltar_ = new QPushButton(q("&Voltar"), this);
  voltar_->setObjectName(QStringLiteral("bbVoltar"));
  cancelar_ = new QPushButton(q("&Cancelar"), this);
  cancelar_->setObjectName(QStringLiteral("bbCancelar"));
  botoes->addWidget(voltar_);
  botoes->addWidget(cancelar_);
  coluna->addLayout(botoes);

  auto* conv = new TConvencoesFormulario(this);
  conv->DefineBotaoCancelar(cancelar_);
  digitacao_ = new TDigitacao(this, {arquivo_});
  // saiArquivo runs when the focus leaves the box, so a typed path needs no button of its own to
  // start the analysis.
  conv->Verificacao(arquivo_, [this] { return saiArquivo(); });
  connect(localizar_, &QPushButton::clicked, this, [this] { localiza(); });
  connect(visualizar_, &QPushButton::clicked, this, [this] { visualizaErros(); });
  connect(voltar_, &QPushButton::clicked, this, [this] { volta(); });
  connect(cancelar_, &QPushButton::clicked, this, [this] { cancela(); });
  resize(620, 320);
  AplicaRegraTela(this, QSize(650, 350));
}

TfmConsultaDisquete::~TfmConsultaDisquete() = default;

// The constructor leaves both panels and the progress controls unhidden. The starting state is set
// here, again at each showing.
void TfmConsultaDisquete::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  CentraJanela(this);
  emCurso_ = false;
  status_->hide();
  barra_->hide();
  TParametrosPrograma& p = ParametrosPrograma();
  voltar_->hide();
  // The flag serves one opening. It is cleared here, so that the next window starts with the
  // question for a file.
  if (p.ConsultaViaTransmissao) {
    // The transmission window found the faults already.
    p.ConsultaViaTransmissao = false;
    consulta_->show();
    relatorio_->show();
    return;
  }
  localizar_->setEnabled(true);
  consulta_->show();
  relatorio_->hide();
  arquivo_->setFocus(Qt::OtherFocusReason);
}

void TfmConsultaDisquete::localiza() {
  platform::FileRequest pedido;
  pedido.kind = platform::FileRequest::Kind::Open;
  pedido.folder = QString::fromStdString(PastaProcuraDeclaracao().string());
  pedido.filter = q("Arquivo LUMO (*.dec);;Todos os arquivos (*.*)");
  const auto escolhido = platform::dialogs().chooseFile(pedido);
  if (!escolhido) return;
  arquivo_->setText(*escolhido);
  // The chosen path goes straight to the analysis, without the existence test that saiArquivo
  // makes for a typed one.
  CarregaArquivo(*escolhido);
}

// Answers false just for a path that is not found. An empty box, or a box left while an analysis
// runs, passes without starting anything.
bool TfmConsultaDisquete::saiArquivo() {
  const QString caminho = arquivo_->text().trimmed();
  if (caminho.isEmpty() || emCurso_) return true;
  if (!platform::existsNoCase(platform::toLocalPath(caminho.toStdString()))) {
    platform::showMessage(q("O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo."),
                          platform::DialogType::Warning);
    return false;
  }
  // Once the focus has moved on: the check opens windows of its own.
  QTimer::singleShot(0, this, [this, caminho] { CarregaArquivo(caminho); });
  // This is answered before the analysis has begun, so its outcome has no part in whether the box
  // may be left.
  return true;
}

// Reads the result as bits, in this order: interrupted goes back to the question for a file, a
// structure fault goes to the error panel, and anything else opens the pages and then ends the
// window.
void TfmConsultaDisquete::CarregaArquivo(const QString& caminho) {
  // Drops a second request, such as one queued by saiArquivo, while an analysis is running.
  if (emCurso_) return;
  localizar_->setEnabled(false);
  // Paints at once, since the analysis that follows keeps this method from returning to the event
  // loop.
  repaint();
  status_->show();
  barra_->show();
  barra_->setValue(0);
  emCurso_ = true;
  // The same database serves the analysis and the pages, so the pages read the folder that was
  // just filled.
  const platform::table::Database tabelas = banco();
  const std::filesystem::path local = platform::resolveNoCase(platform::toLocalPath(caminho.toStdString()));
  std::int32_t estabelecimentos = 0, vinculos = 0;
  std::uint8_t r = AnaliseInterrompida;
  // Resets the flag and the progress controls on each way out, an exception from the analysis
  // included. It runs after done() as well, so the window must outlive this call, as the one in
  // ExecutaConsultaArquivo does.
  struct Fim {
    TfmConsultaDisquete* janela;
    ~Fim() {
      janela->emCurso_ = false;
      janela->status_->hide();
      janela->barra_->setValue(0);
    }
  } fim{this};
  QProgressBar* barra = barra_;
  r = analise_.AnalisaArquivo(local, static_cast<std::uint16_t>(ParametrosPrograma().AnoBasePrograma),
                              [barra](int p) { barra->setValue(p); }, tabelas.folder(), false, estabelecimentos,
                              vinculos, false, false);
  // fim would clear the flag only when the method ends. While the pages are open that is too late,
  // as Cancel would still try to interrupt an analysis.
  emCurso_ = false;
  // Tested before the structure bit: a result that carries both goes back to the file box and
  // offers no error report.
  if (r & AnaliseInterrompida) {
    localizar_->setEnabled(true);
    voltar_->hide();
    consulta_->show();
    relatorio_->hide();
    arquivo_->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (r & EstruturaComFalha) {
    relatorio_->show();
    consulta_->hide();
    voltar_->show();
    visualizar_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The receipt number is stored before the pages open. Cancelling this window puts a single blank
  // in its place.
  ParametrosPrograma().ReciboConsulta = ObtemNumeroRecibo(platform::qstringToCp1252(caminho));
  barra_->hide();
  status_->hide();
  {
    // The pages get the parent of this window as theirs, since this window is hidden before they
    // run. The inner block destroys them before done() ends the window.
    TPaginasConsulta paginas(parentWidget(), tabelas);
    hide();
    paginas.Executa();
  }
  // The responsible page ends only through Fechar, which ends this window too.
  done(QDialog::Accepted);
}

// Sends the structure error report to the preview. Without the report module the click has no
// effect.
void TfmConsultaDisquete::visualizaErros() {
  TdmRaveRelatorios* modulo = dmRaveRelatorios();
  if (!modulo) return;
  modulo->ConfereImpressoras(q("Não é possível imprimir: não há impressoras instaladas."));
  // Disabled until the report has been closed, so that a second click cannot start it again
  // meanwhile.
  visualizar_->setEnabled(false);
  modulo->DefineDestino(DestinoRelatorio::Visualizacao);
  TProjetoRelatorios& projeto = modulo->rvprjErro();
  projeto.DefineParametro("Versao", ParametrosPrograma().VersaoPrograma);
  projeto.ExecutaRelatorio("rptErrosEstrutura");
  projeto.Fecha();
  visualizar_->setEnabled(true);
}

void TfmConsultaDisquete::volta() {
  voltar_->hide();
  consulta_->show();
  relatorio_->hide();
  localizar_->setEnabled(true);
  barra_->hide();
  arquivo_->clear();
  // The box has just been emptied by code. The typing in it is forgotten too, because cancela asks
  // digitacao_ whether the window may be left.
  digitacao_->Esquece();
  arquivo_->setFocus(Qt::OtherFocusReason);
}

void TfmConsultaDisquete::cancela() {
  // The question about typed text belongs to the file panel. With that panel hidden, or during an
  // analysis, Cancel goes on without it.
  if (!emCurso_ && consulta_->isVisible() && !digitacao_->PodeSair()) return;
  ParametrosPrograma().ReciboConsulta = " ";
  if (emCurso_) {
    // The window stays open here: CarregaArquivo is still under way and deals with the result once
    // the analysis returns.
    analise_.Interrompe();
    return;
  }
  // Named with its class on purpose: the override below clicks Cancel, which would lead back here
  // without end.
  QDialog::reject();
}

// Esc and the close button of the title bar arrive here. Going through the button gives them the
// same questions and the same interruption as a click.
void TfmConsultaDisquete::reject() { cancelar_->click(); }

void ExecutaConsultaArquivo(QWidget* pai) {
  TfmConsultaDisquete janela(pai);
  janela.exec();
}

void ExibeConsultaCarregada(QWidget* pai) {
  // banco() gives the folder that CarregaArquivo fills too, so the caller must have loaded its
  // file there.
  TPaginasConsulta paginas(pai, banco());
  paginas.Executa();
}

} // namespace gdlumo
