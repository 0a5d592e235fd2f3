#pragma once
// The screen rule of the program's windows and their centring. On a screen
// wider than 1024 pixels a window takes its fixed size and its controls grow
// by 1024/768; on other screens but one exactly 800 wide, it grows with the
// screen (height by screen height/600, width by screen width/800) and its
// controls by screen width/800. Controls grow through the window's font, so
// that the layouts follow; grid columns sized in pixels grow with them. A
// window designed for another screen (640 x 480) gives that screen as its
// base: the rule then measures against it.

#include <QSize>

class QWidget;

namespace gdlumo {

struct ResultadoRegraTela {
  QSize tamanho;       // the window's new size
  int multiplicador;   // controls scaled by multiplicador/divisor
  int divisor;
};

// The screen the windows are designed for.
inline constexpr QSize kTelaDesenho(800, 600);

// Pure rule: the design size, the fixed size for wide screens and the screen.
ResultadoRegraTela CalculaRegraTela(QSize desenho, QSize tamanhoLargo, QSize tela, QSize base = kTelaDesenho);

// Applies the rule to the window (top-left corner, size, font); the screen is
// the window's own unless given. The size never passes the screen's
// available area, frame included; it is kept in the window's property
// "tamanhoRegraTela", to which CentraJanela holds the window.
ResultadoRegraTela AplicaRegraTela(QWidget* janela, QSize tamanhoLargo, QSize tela = QSize(),
                                   QSize base = kTelaDesenho);

// Centres the window, frame included, on the screen's available area:
// left := (width of the area - width) div 2, top likewise. A window grown
// past the size the rule gave it, or past the area, is brought back first;
// where its controls need more than the area at the grown font, the font
// grows less (never below the window's own). A screen given is wholly
// available.
void CentraJanela(QWidget* janela, QSize tela = QSize());
// The same in the part of that area below the main window's menu bar: a
// window read beside the program's menus never covers them.
void CentraAbaixoDoMenu(QWidget* janela);

// The window keeps the size the rule and its controls give it: the clerk
// has no need to resize it, and the window manager then draws no resize
// handle under it (one reads as a frame cut below the buttons). What it
// shows may still grow it: its controls are never cut.
void TamanhoFixo(QWidget* janela);

// The size of the screen the window is on (the primary one by default).
QSize TamanhoTela(const QWidget* janela = nullptr);

} // namespace gdlumo
