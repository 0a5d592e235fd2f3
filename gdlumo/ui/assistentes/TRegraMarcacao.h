#pragma once
// The toggle rule of the wizards' check lists:
//
// - a click on an item's text toggles its tick;
// - a click on the check box itself toggles it once (the list has done it);
// - keys move the current item without toggling (Space toggles, as in any
//   list); Enter toggles the current item, and nothing happens without one.
//
// Apply it once to the list; the helper belongs to the list. After each
// click or Enter, once the rule has run, it emits clicado with the item, for
// pages that react to the item chosen (the print wizard's establishments).

#include <QObject>

class QListWidget;
class QListWidgetItem;

namespace gdlumo {

class TRegraMarcacao : public QObject {
  Q_OBJECT
public:
  static TRegraMarcacao* Aplica(QListWidget* lista);

signals:
  void clicado(QListWidgetItem* item);

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  explicit TRegraMarcacao(QListWidget* lista);
  void alterna(QListWidgetItem* item);

  // The helper is the list's child: it never outlives them.
  QListWidget* lista_;
  QObject* viewport_;
  bool pressionado_ = false;  // between a press and its click
  bool caixa_ = false;        // the press toggled the check box itself
};

// Ticks (or unticks) every item of the list.
void MarcaTodos(QListWidget* lista, bool marca);

} // namespace gdlumo
