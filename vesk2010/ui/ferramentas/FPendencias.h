#pragma once
// The pending-issues window: a modeless window on top of the editor, holding
// the pending-issues frame. Shown, it checks the open declaration once it is
// drawn (Timer1), with the main window disabled for the run; afterwards a
// double click on a listed problem minimises it and puts the editor on the
// field. Closing it during a run stops the check and closes it as soon as
// the check has stopped (Timer2). Alt shortcuts do nothing in it, Alt+F4
// closes it. While a modal window is open (the report's preview) it does
// not keep itself above, so that the modal one stands above it.
//
// It is a window of its own, not a child of the main window, so that the
// disabled main window leaves its Stop button usable; it goes with the main
// window all the same. While it exists the model's numbered messages show
// nothing (JanelasPrincipais::FoPendencias).

#include "vesk2010/ui/FDeclaracao.h"

#include <QPointer>
#include <QWidget>

class QTimer;

class QKeyEvent;

namespace vesk {

class TFrVeskVerifica;
class TVesk;

class TFoPendencias : public QWidget {
  Q_OBJECT
public:
  TFoPendencias(TVesk& vesk, QWidget* principal);
  ~TFoPendencias() override;

  TFrVeskVerifica* Frame() const { return frame_; }
  // The declaration the next check runs on.
  void DefineDeclaracao(TVesk& vesk) { vesk_ = &vesk; }
  QTimer* Timer1() const { return timer1_; }
  QTimer* Timer2() const { return timer2_; }

  // The main window's close query: stops a running check; true when the
  // window may close (it is then released), false while the check still runs
  // (the window closes itself once it has stopped).
  Q_INVOKABLE bool PodeFechar();

  void Timer1Timer();
  void Timer2Timer();

protected:
  void closeEvent(QCloseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  bool FormCloseQuery();
  // Above the others only while no modal window is open (fechando: one
  // being hidden).
  void AcompanhaModais(const QWidget* fechando);
  bool LetraPropria(const QKeyEvent* tecla) const;

  TVesk* vesk_;
  QPointer<QWidget> principal_;
  TFrVeskVerifica* frame_;
  QTimer* timer1_;
  QTimer* timer2_;
};

// Opens the window on the declaration (or brings it back) and starts a new
// check; aoLocalizar is the editor's go-to call-back.
void ExibePendencias(TVesk& vesk, TPosicionaCampo aoLocalizar, QWidget* principal);
// Frees the frame and releases the window.
void FechaPendencias();
// The open window, or null.
TFoPendencias* FoPendencias();

} // namespace vesk
