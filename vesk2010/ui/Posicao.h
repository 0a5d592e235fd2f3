#pragma once
// Placement of the dialogs over the main window: centred on its width and
// placed below its top by a distance scaled by the screen's pixels per inch.

class QWidget;

namespace vesk {

// top = owner top + owner height + round(deslocamento x ppi / 96) - owner
// client height + ajuste; left centred on the owner's client width.
void PosicionaAbaixo(QWidget* janela, const QWidget* dono, double deslocamento, int ajuste);
// As above with deslocamento = (owner client height - own height) / 2.
void PosicionaCentro(QWidget* janela, const QWidget* dono, int ajuste);

} // namespace vesk
