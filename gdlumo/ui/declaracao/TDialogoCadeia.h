#pragma once
// A modal window of the data-entry chain (the new-declaration window, the
// two lists). It hides itself while the window it opens is up and comes back
// afterwards, so hiding does not end it: Executa() returns only when the
// window is ended (Encerra, a close, Esc). Hide and show it freely meanwhile.

#include <QDialog>

class QEventLoop;

namespace gdlumo {

class TDialogoCadeia : public QDialog {
  Q_OBJECT
public:
  using QDialog::QDialog;

  // Shows the window modally until it is ended; answers its result.
  int Executa();
  // Ends the window (it closes; Executa returns).
  void Encerra(int resultado = QDialog::Rejected) { done(resultado); }
  // Between Executa and the window's end.
  bool EmExecucao() const { return laco_ != nullptr; }

  void done(int resultado) override;

private:
  QEventLoop* laco_ = nullptr;
};

} // namespace gdlumo
