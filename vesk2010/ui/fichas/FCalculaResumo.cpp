/*
 * Recomputes the declaration's totals behind a modal progress dialog. ExecutaCalculaResumo starts
 * the timer and enters the dialog's event loop; the first tick runs Calcula inside that loop, and
 * Calcula ends the dialog with the result. The work can be interrupted because its callback pumps
 * events: the button or Esc then sets Cancelado, and the callback returns false.
 */
#include "vesk2010/ui/fichas/FCalculaResumo.h"

#include "platform/windows/EventPump.h"
#include "vesk2010/model/anexos/RecalculoResumo.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/TVesk2010.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace vesk {

namespace {
// Set while the dialog runs. Calcula pumps events, so a second request can arrive during the work,
// and this pointer is what turns it away.
QPointer<TFoCalculaResumo> aberto;
} // namespace

TFoCalculaResumo::TFoCalculaResumo(TVesk& vesk, QWidget* dono) : QDialog(dono), vesk_(vesk) {
  setObjectName(QStringLiteral("FoCalculaResumo"));
  setWindowTitle(QString::fromUtf8("Resumo da declaração"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  DefineContextoAjuda(this, 12030);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 14, 12, 10);
  gauge_ = new TGauge(this);
  gauge_->setObjectName(QStringLiteral("Gauge"));
  gauge_->SetForeColor(QColor(0, 0, 0xFF));
  gauge_->setFixedHeight(22);
  layout->addWidget(gauge_);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  bbCancelar_ = new QPushButton(QString::fromUtf8("&Cancelar"), this);
  bbCancelar_->setObjectName(QStringLiteral("BbCancelar"));
  botoes->addWidget(bbCancelar_);
  botoes->addStretch(1);
  layout->addLayout(botoes);
  connect(bbCancelar_, &QPushButton::clicked, this, [this] { BbCancelarClick(); });
  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(100);
  // Stopped before the work starts: Calcula pumps events, and another tick there would start it
  // again inside itself.
  connect(timer1_, &QTimer::timeout, this, [this] {
    timer1_->stop();
    Calcula();
  });
  setFixedSize(330, 96);
}

void TFoCalculaResumo::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (mostrado_) return;
  mostrado_ = true;
  if (QWidget* p = parentWidget()) PosicionaCentro(this, p, 0);
  bbCancelar_->setFocus();
}

void TFoCalculaResumo::reject() {
  // Closing now would end the dialog under the running work, so the request just sets the flag.
  if (calculando_) {
    Cancelado = true;
    return;
  }
  QDialog::reject();
}

void TFoCalculaResumo::Calcula() {
  calculando_ = true;
  bool terminou = false;
  try {
    TRecalculoResumo recalculo(vesk_);
    gauge_->SetProgress(0);
    const int itens = recalculo.TotalItens();
    // Two per cent above the count, truncated: 120 items give 122, so 120 steps leave the bar
    // short of full until the work returns.
    gauge_->SetMaxValue(static_cast<std::int64_t>(itens * 1.02));
    platform::pumpEvents(true);  // the count took its time: the window answers first
    std::int64_t posicao = 0;
    terminou = recalculo.Executa([&] {
      platform::pumpEvents();
      if (Cancelado) return false;
      gauge_->SetProgress(++posicao);
      return true;
    });
    gauge_->SetProgress(gauge_->MaxValue());
  } catch (...) {
    // Whatever went wrong is said as any failure is; the dialog must still end.
    calculando_ = false;
    // The dialog ends with 2, as for a cancel, before the failure is reported.
    done(2);
    TVesk2010::ApplicationEvents1Exception(std::current_exception());
    return;
  }
  calculando_ = false;
  done(terminou ? 1 : 2);
}

int ExecutaCalculaResumo(TVesk& vesk, QWidget* dono) {
  if (aberto) return 0;
  TFoCalculaResumo dialogo(vesk, dono);
  aberto = &dialogo;
  dialogo.Cancelado = false;
  dialogo.Timer1()->start();
  const int resultado = dialogo.exec();
  aberto = nullptr;
  return resultado;
}

} // namespace vesk
