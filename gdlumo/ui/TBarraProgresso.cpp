/*
 * Shows how far a long job has got and lets the user break it off. Inicia sets the scale and
 * clears an old cancel request; the job then reports through Posiciona or the Funcao callback and
 * asks Interrompido whether to stop. Reports and questions both pump events, which is how a click
 * on Cancel reaches the flag while the job runs.
 */
#include "gdlumo/ui/TBarraProgresso.h"

#include "gdlumo/data/ugMensagens.h"

#include <QAbstractButton>
#include <QProgressBar>

#include <algorithm>
#include <climits>

namespace gdlumo {

TBarraProgresso::TBarraProgresso(QProgressBar* barra, QAbstractButton* cancelar) : barra_(barra) {
  if (cancelar) QObject::connect(cancelar, &QAbstractButton::clicked, [this] { cancelamento_.set(); });
}

void TBarraProgresso::Inicia(long long maximo) {
  maximo_ = std::max(0LL, maximo);
  posicao_ = 0;
  cancelamento_.clear();
  if (barra_) {
    barra_->setRange(0, static_cast<int>(std::min<long long>(maximo_, INT_MAX)));
    barra_->setValue(0);
    barra_->show();
  }
  platform::pumpEvents(true);
}

void TBarraProgresso::Posiciona(long long posicao) {
  posicao_ = std::clamp(posicao, 0LL, maximo_);
  if (barra_) barra_->setValue(static_cast<int>(std::min<long long>(posicao_, INT_MAX)));
  platform::pumpEvents();
}

void TBarraProgresso::Esconde() {
  if (barra_) barra_->hide();
}

bool TBarraProgresso::Interrompido() {
  platform::pumpEvents();
  if (!cancelamento_.isSet()) return false;
  if (ConfirmaInterrupcao()) return true;
  cancelamento_.clear();
  return false;
}

std::function<void(long long, long long)> TBarraProgresso::Funcao() {
  return [this](long long feitos, long long total) {
    // A new total goes in first because Posiciona limits the position to maximo_: 20 of 30 after
    // Inicia(17) would otherwise stop at 17.
    if (total != maximo_) {
      maximo_ = std::max(0LL, total);
      if (barra_) barra_->setMaximum(static_cast<int>(std::min<long long>(maximo_, INT_MAX)));
    }
    Posiciona(feitos);
  };
}

} // namespace gdlumo
