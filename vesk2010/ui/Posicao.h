#pragma once
// Placement of the dialogs over the main window: centred on its width and
// placed below its top by a distance scaled by the screen's pixels per inch;
// whole on the screen where asked.

class QWidget;

namespace vesk {

// The screen's pixels per inch / 96 (1 on a screen of 96 pixels per inch).
double EscalaTela(const QWidget* w);
// A position given at 96 pixels per inch on this screen, truncated.
int Escalado(int pixels, const QWidget* w);

// top = owner top + owner height + round(deslocamento x ppi / 96) - owner
// client height + ajuste; left centred on the owner's client width.
void PosicionaAbaixo(QWidget* janela, const QWidget* dono, double deslocamento, int ajuste);
// As above with deslocamento = (owner client height - own height) / 2.
void PosicionaCentro(QWidget* janela, const QWidget* dono, int ajuste);

// The same places for the window's frame, moved as little as it takes to
// lie whole on the owner's screen (a window as wide as its list may reach
// past a main window that is not maximised).
void PosicionaAbaixoNaTela(QWidget* janela, const QWidget* dono, double deslocamento, int ajuste);
void PosicionaCentroNaTela(QWidget* janela, const QWidget* dono, int ajuste);

} // namespace vesk
