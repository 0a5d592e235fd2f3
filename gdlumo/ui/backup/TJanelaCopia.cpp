#include "gdlumo/ui/backup/TJanelaCopia.h"

#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/backup/CopiaSeguranca.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace gdlumo {

TJanelaCopia::TJanelaCopia(QWidget* parent, const Textos& textos)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), meDicas_(nullptr),
      rotulo_(nullptr), barra_(new QProgressBar(this)), bbAction_(nullptr), bbCancel_(nullptr), progresso_(barra_),
      perguntaCancelar_(textos.cancelar) {
  setObjectName(textos.nome);
  setWindowTitle(textos.titulo);
  setProperty("helpContext", textos.ajuda);
  auto* coluna = new QVBoxLayout(this);
  meDicas_ = new QPlainTextEdit(this);
  meDicas_->setObjectName(QStringLiteral("meDicas"));
  meDicas_->setReadOnly(true);
  meDicas_->setFocusPolicy(Qt::NoFocus);
  // Paragraphs, wrapped by the memo at its width (the window's width follows
  // the screen).
  meDicas_->setPlainText(textos.dicas);
  coluna->addWidget(meDicas_, 1);
  rotulo_ = new QLabel(textos.progresso, this);
  rotulo_->hide();
  coluna->addWidget(rotulo_);
  barra_->setRange(0, 100);
  barra_->hide();
  coluna->addWidget(barra_);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  bbAction_ = new QPushButton(QStringLiteral("&Iniciar"), this);
  bbAction_->setObjectName(QStringLiteral("bbAction"));
  bbAction_->setDefault(true);
  bbCancel_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  bbCancel_->setObjectName(QStringLiteral("bbCancel"));
  botoes->addWidget(bbAction_);
  botoes->addWidget(bbCancel_);
  coluna->addLayout(botoes);
  auto* convencoes = new TConvencoesFormulario(this);
  convencoes->DefineBotaoCancelar(bbCancel_);
  connect(bbCancel_, &QPushButton::clicked, this, &TJanelaCopia::bbCancelClick);

  motor_.setBackupMode(TBackupMode::bmAll);
  motor_.setCompressionLevel(TCompressionLevel::clFastest);
  motor_.setRestoreMode(TRestoreMode::rmAll);
  motor_.setMaxSize(0);
  motor_.setSetArchiveFlag(false);
  motor_.setRestoreFullPath(false);
  motor_.setSaveFileID(false);
  motor_.OnProgress = [this](TBackupFile&, const std::string&, int percentual, bool&) {
    MostraPercentual(percentual);
  };
  motor_.OnNeedDisk = [this](TBackupFile&, std::uint16_t volume, bool& continua) { PedeVolume(volume, continua); };
  motor_.OnError = [this](TBackupFile& motor, std::int32_t, const std::string& texto) {
    MostraErro(texto);
    motor.Stop();
  };

  resize(620, 330);
  AplicaRegraTela(this, QSize(650, 350));
  TamanhoFixo(this);
}

void TJanelaCopia::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  CentraJanela(this);
}

void TJanelaCopia::done(int resultado) {
  QDir::setCurrent(QString::fromStdString(platform::programFolder().string()));
  QDialog::done(resultado);
}

void TJanelaCopia::MostraProgresso() {
  rotulo_->show();
  progresso_.Inicia(100);
  mostrado_ = 0;
  mostradoEm_ = std::chrono::steady_clock::now();
  repaint();
}

// The bar paints itself at once for every value set: a few values a second
// are enough to follow a run, while one for every percent would cost a
// restore a good part of its time. The end of a run is always shown.
void TJanelaCopia::MostraPercentual(int percentual) {
  constexpr auto kIntervalo = std::chrono::milliseconds(100);
  const auto agora = std::chrono::steady_clock::now();
  if (percentual == mostrado_ || (percentual < 100 && agora - mostradoEm_ < kIntervalo)) return;
  mostrado_ = percentual;
  mostradoEm_ = agora;
  progresso_.Posiciona(percentual);
}

void TJanelaCopia::bbCancelClick() {
  if (executando_) {
    if (motor_.IsBusy() &&
        platform::showMessage(perguntaCancelar_, platform::DialogType::Confirmation,
                              platform::Button::Yes | platform::Button::No) == platform::Result::Yes)
      motor_.Stop();
    return;
  }
  QDialog::reject();
}

void TJanelaCopia::reject() { bbCancelClick(); }

// "Insira o volume n° " until the drive answers or the user cancels; the
// drive's message alone would leave no way out without a disk.
void TJanelaCopia::PedeVolume(std::uint16_t volume, bool& continua) {
  const UnidadeCopia unidade = UnidadeCopia::DoArquivo(platform::toLocalPath(arquivo_));
  for (;;) {
    if (platform::showMessage(QString::fromUtf8("Insira o volume n° ") + QString::number(volume),
                              platform::DialogType::Information,
                              platform::Button::Ok | platform::Button::Cancel) != platform::Result::Ok) {
      continua = false;
      return;
    }
    if (unidade.Pronta()) break;
    platform::showMessage(QStringLiteral("Unidade nao esta preparada."), platform::DialogType::Custom);
  }
  DiscoInserido();
}

// While the run goes the window has no title bar: window managers that
// keep a close box whatever a window asks (its functions without the close)
// drop it only with the whole bar. The window itself, not the widget, takes
// the flags: the widget's own would hide the dialog and end its loop.
TJanelaCopia::Marca::Marca(TJanelaCopia& j) : janela_(j) {
  janela_.executando_ = true;
  janela_.bbAction_->setEnabled(false);
  if (QWindow* janela = janela_.windowHandle()) janela->setFlags(janela->flags() & ~Qt::WindowTitleHint);
}

TJanelaCopia::Marca::~Marca() {
  janela_.executando_ = false;
  janela_.bbAction_->setEnabled(true);
  if (QWindow* janela = janela_.windowHandle()) janela->setFlags(janela_.windowFlags());
}

} // namespace gdlumo
