#include "gdlumo/ui/ugControles.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace gdlumo {

void LimpaEdicoes(QWidget* controle) {
  if (!controle) return;
  for (auto* edicao : controle->findChildren<QLineEdit*>()) {
    // The editor inside a combo or spin box belongs to that box, not to the form.
    auto* dono = edicao->parentWidget();
    if (qobject_cast<QComboBox*>(dono) || qobject_cast<QAbstractSpinBox*>(dono)) continue;
    edicao->clear();
  }
}

} // namespace gdlumo
