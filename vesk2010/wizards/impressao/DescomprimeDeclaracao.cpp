/*
 * Unpacks one delivery file into the caller's work folder while a small modal dialog shows the
 * progress. Showing the dialog starts a timer, and its first tick creates the folder, runs the
 * library call, checks what was unpacked and closes the dialog with the answer that
 * DescomprimeDeclaracao turns into true or false. The file-level pointer instancia links the
 * library's plain callback to the open dialog and also keeps a second one from opening.
 */
#include "vesk2010/wizards/impressao/DescomprimeDeclaracao.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/ui/Gauge.h"
#include "vesknet10/Vesknet10.h"

#include <QString>
#include <QVBoxLayout>

#include <algorithm>

namespace vesk {

namespace fs = std::filesystem;

namespace {

TFoDescomprimeDeclaracao* instancia = nullptr;

// The library reports the percentage done on this thread.
void Progresso(std::int32_t percentual) {
  // Percentages outside the gauge's range are cut to it: 130 shows as 100 and -5 as 0.
  if (instancia) instancia->Gauge1()->SetProgress(std::clamp<std::int32_t>(percentual, 0, 100));
}

} // namespace

TFoDescomprimeDeclaracao::TFoDescomprimeDeclaracao(QWidget* dono, std::string arquivo,
                                                   TPastaDados::TDescompactacao& pasta)
    : QDialog(dono, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      arquivo_(std::move(arquivo)),
      pasta_(pasta) {
  setObjectName(QStringLiteral("FoDescomprimeDeclaracao"));
  setWindowTitle(QString::fromUtf8("Descomprimindo declaração..."));
  setModal(true);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(12, 12, 12, 12);
  gauge_ = new TGauge(this);
  gauge_->setObjectName(QStringLiteral("Gauge1"));
  gauge_->SetMinValue(0);
  gauge_->SetMaxValue(100);
  gauge_->setFixedSize(281, 24);
  l->addWidget(gauge_);
  setFixedSize(sizeHint());
  timer_.setInterval(1000);
  timer_.setSingleShot(false);
  connect(&timer_, &QTimer::timeout, this, &TFoDescomprimeDeclaracao::Timer1Timer);
  instancia = this;
}

TFoDescomprimeDeclaracao::~TFoDescomprimeDeclaracao() {
  if (instancia == this) instancia = nullptr;
}

void TFoDescomprimeDeclaracao::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  timer_.start();
}

void TFoDescomprimeDeclaracao::Timer1Timer() {
  // Stopped first: a message box below can run an event loop of its own, and another tick there
  // would start the unpacking again.
  timer_.stop();
  std::string motivo;
  if (!pasta_.Cria(motivo)) {
    platform::showMessage(platform::cp1252ToQString(motivo), platform::DialogType::Error);
    done(QDialog::Rejected);
    return;
  }
  std::int32_t r = 0;
  try {
    r = pasta_.Descompacta([&](const char* destino) { return DescomprimirVesk(arquivo_.c_str(), destino, Progresso); });
  } catch (...) {
    r = 0;
  }
  // Only the two files of a delivery file are ever read from it.
  if (r == 1 && !pasta_.Confere({"DECLAR.TXT", "RECIBO.INI"}, arquivo_, motivo)) {
    platform::showMessage(platform::cp1252ToQString(motivo), platform::DialogType::Error);
    r = 0;
  }
  // r is 1 here only when the library succeeded and Confere agreed; any other value, an exception
  // included, removes the folder and answers Rejected.
  if (r != 1) pasta_.Remove();
  done(r == 1 ? QDialog::Accepted : QDialog::Rejected);
}

bool DescomprimeDeclaracao(const std::string& arquivo, TPastaDados::TDescompactacao& pasta, QWidget* dono) {
  if (instancia) return false;
  TFoDescomprimeDeclaracao dialogo(dono ? dono : JanelasPrincipais::Principal.data(), arquivo, pasta);
  return dialogo.exec() == QDialog::Accepted;
}

} // namespace vesk
