/*
 * Runs a dialog in an event loop of its own, which done() quits, so hiding the window does not
 * make Executa return.
 */
#include "gdlumo/ui/declaracao/TDialogoCadeia.h"

#include <QEventLoop>
#include <QPointer>

namespace gdlumo {

int TDialogoCadeia::Executa() {
  // A call while the window is already running starts no second loop and answers the result so
  // far.
  if (laco_) return result();
  setResult(QDialog::Rejected);
  setWindowModality(Qt::ApplicationModal);
  QEventLoop laco;
  laco_ = &laco;
  QPointer<TDialogoCadeia> vivo(this);
  show();
  laco.exec(QEventLoop::DialogExec);
  // The window may have been deleted inside the loop; no member may be touched then.
  if (!vivo) return QDialog::Rejected;
  laco_ = nullptr;
  return result();
}

void TDialogoCadeia::done(int resultado) {
  QDialog::done(resultado);
  if (laco_) laco_->quit();
}

} // namespace gdlumo
