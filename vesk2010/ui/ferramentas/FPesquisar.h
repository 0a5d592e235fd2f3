#pragma once
// The search window: a small modeless window on top of the main window,
// holding the beneficiary search frame, so that the user edits the
// declaration while it is open. One at a time; the command brings it back
// (from minimised too) with its criteria and results. It closes when the
// user closes it, when the declaration closes and when another window
// opens; numbered message boxes minimise it first.

#include "vesk2010/ui/FDeclaracao.h"

#include <QPointer>
#include <QWidget>

namespace vesk {

class TFrPesquisarVesk;
class TVesk;

class TFoPesquisar : public QWidget {
  Q_OBJECT
public:
  explicit TFoPesquisar(QWidget* principal);
  ~TFoPesquisar() override;

  TFrPesquisarVesk* Frame() const { return frame_; }
  // The main window's close query: the window closes (always).
  Q_INVOKABLE bool PodeFechar();

protected:
  void closeEvent(QCloseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

private:
  QPointer<QWidget> principal_;
  TFrPesquisarVesk* frame_;
};

void AbrePesquisa(TVesk& vesk, TPosicionaCampo posiciona, QWidget* principal);
void FechaPesquisa();
// The open window, or null.
TFoPesquisar* FoPesquisar();

} // namespace vesk
