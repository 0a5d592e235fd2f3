#include "vesk2010/ui/edicao/ParadasDaChave.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace vesk {

void LigaParadasAChave(QLineEdit* chave, std::initializer_list<QWidget*> campos) {
  std::vector<QPointer<QWidget>> lista(campos.begin(), campos.end());
  const auto ajusta = [lista](const QString& texto) {
    const bool vazia = texto.trimmed().isEmpty();
    for (QWidget* w : lista) {
      if (!w) continue;
      const Qt::FocusPolicy politica = w->focusPolicy();
      if (politica == Qt::NoFocus) continue;
      w->setFocusPolicy(vazia ? Qt::FocusPolicy(politica & ~Qt::TabFocus) : Qt::FocusPolicy(politica | Qt::TabFocus));
    }
  };
  QObject::connect(chave, &QLineEdit::textChanged, chave, ajusta);
  ajusta(chave->text());
}

} // namespace vesk
