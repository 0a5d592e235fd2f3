#pragma once
// The dialog "Resumo da declaração" that recomputes the open declaration's
// totals from all its items, with a progress bar and a Cancel button. It
// starts the work from a timer once it is shown, so that it is drawn first,
// and closes itself with 1 when the work finished or 2 when it was cancelled.

#include <QDialog>

class QPushButton;
class QTimer;

namespace vesk {

class TGauge;
class TVesk;

class TFoCalculaResumo : public QDialog {
  Q_OBJECT
public:
  TFoCalculaResumo(TVesk& vesk, QWidget* dono);

  // Runs the recomputation (Timer1's work); ends the dialog.
  void Calcula();
  void BbCancelarClick() { Cancelado = true; }

  TGauge* Gauge() const { return gauge_; }
  QPushButton* BbCancelar() const { return bbCancelar_; }
  QTimer* Timer1() const { return timer1_; }
  bool Calculando() const { return calculando_; }

  bool Cancelado = false;

protected:
  void showEvent(QShowEvent* evento) override;
  // Esc and the close box ask for the cancel, as the button does: the dialog
  // ends when the work has seen it.
  void reject() override;

private:
  TVesk& vesk_;
  TGauge* gauge_ = nullptr;
  QPushButton* bbCancelar_ = nullptr;
  QTimer* timer1_ = nullptr;
  bool calculando_ = false;
  bool mostrado_ = false;
};

// Recomputes the declaration's totals in the dialog, owned by dono: 1 when
// it finished, 2 when it was cancelled, 0 at once when the dialog is already
// open (nothing starts).
int ExecutaCalculaResumo(TVesk& vesk, QWidget* dono);

} // namespace vesk
