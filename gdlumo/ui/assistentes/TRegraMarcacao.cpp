/*
 * Tells a click on an item's box from a click on its text by watching three events in order: the
 * press on the viewport, itemChanged, then itemClicked. The press arms pressionado_, a change
 * before the click sets caixa_, and the click toggles the item only when caixa_ stayed false.
 * Enter skips this and toggles the current item directly.
 */
#include "gdlumo/ui/assistentes/TRegraMarcacao.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace gdlumo {

TRegraMarcacao* TRegraMarcacao::Aplica(QListWidget* lista) { return new TRegraMarcacao(lista); }

TRegraMarcacao::TRegraMarcacao(QListWidget* lista) : QObject(lista), lista_(lista), viewport_(lista->viewport()) {
  lista->installEventFilter(this);
  lista->viewport()->installEventFilter(this);
  // The list toggles a tick whose box was clicked before it reports the
  // click: a change between the press and the click is that toggle.
  connect(lista, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
    if (pressionado_) caixa_ = true;
  });
  connect(lista, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const bool caixa = caixa_;
    // Cleared before alterna, whose setCheckState fires itemChanged: with pressionado_ still set,
    // that would mark caixa_.
    pressionado_ = caixa_ = false;
    if (!caixa) alterna(item);
    emit clicado(item);
  });
}

void TRegraMarcacao::alterna(QListWidgetItem* item) {
  if (!item || !(item->flags() & Qt::ItemIsUserCheckable) || !(item->flags() & Qt::ItemIsEnabled)) return;
  item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool TRegraMarcacao::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == viewport_ && evento->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
    pressionado_ = true;
    caixa_ = false;
  } else if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (QListWidgetItem* atual = lista_->currentItem()) {
        alterna(atual);
        emit clicado(atual);
      }
      // Consumed even without a current item, so Enter goes no further than the list.
      return true;
    }
  }
  return false;
}

// Ignores the item flags that alterna tests, and emits no clicado.
void MarcaTodos(QListWidget* lista, bool marca) {
  for (int i = 0; i < lista->count(); ++i) lista->item(i)->setCheckState(marca ? Qt::Checked : Qt::Unchecked);
}

} // namespace gdlumo
