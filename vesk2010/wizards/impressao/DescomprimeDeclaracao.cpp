#include "vesk2010/wizards/impressao/DescomprimeDeclaracao.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/wizards/CopiaSeguranca.h"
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
  if (instancia) instancia->Gauge1()->SetProgress(std::clamp<std::int32_t>(percentual, 0, 100));
}

} // namespace

TFoDescomprimeDeclaracao::TFoDescomprimeDeclaracao(QWidget* dono, std::string arquivo)
    : QDialog(dono, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), arquivo_(std::move(arquivo)) {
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
  timer_.stop();
  // Through the data folder's door: Declar.txt and Recibo.ini of an earlier
  // run go (whatever their case) and the library unpacks there, nothing of
  // it while the gate keeps the folder shut, which is then said.
  const TPastaDados::TResposta apagados = TPastaDados::RemoveSemCaixa({"Declar.txt", "Recibo.ini"});
  const TPastaDados::TArquivo dados = apagados ? TPastaDados::Pasta() : TPastaDados::TArquivo();
  if (!apagados || !dados) {
    platform::showMessage(platform::cp1252ToQString(apagados ? dados.motivo : apagados.motivo),
                          platform::DialogType::Error);
    done(QDialog::Rejected);
    return;
  }
  std::int32_t r = 0;
  try {
    r = DescomprimirVesk(arquivo_.c_str(), platform::withoutTrailingSeparators(TextoCaminho(dados.caminho)).c_str(),
                         Progresso);
  } catch (...) {
    r = 0;
  }
  done(r == 1 ? QDialog::Accepted : QDialog::Rejected);
}

bool DescomprimeDeclaracao(const std::string& arquivo, QWidget* dono) {
  if (instancia) return false;
  TFoDescomprimeDeclaracao dialogo(dono ? dono : JanelasPrincipais::Principal.data(), arquivo);
  return dialogo.exec() == QDialog::Accepted;
}

} // namespace vesk
