#pragma once
// The record buttons of the data-entry pages (first, previous, next, last,
// new, delete, undo): small buttons with drawn pictures, left out of the Tab
// order. A click gives them the focus, so that the fields and panels being
// left see where the focus goes before the button acts.

#include <QString>

class QToolButton;
class QWidget;

namespace vesk {

enum class TGlifo { Primeiro, Anterior, Proximo, Ultimo, Inclui, Exclui, Desfaz };

QToolButton* NovoBotaoRegistro(const char* nome, TGlifo glifo, const QString& dica, QWidget* pai);

} // namespace vesk
