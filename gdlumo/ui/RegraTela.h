#pragma once
// The screen rule of the program's windows and their centring. On a screen
// wider than 1024 pixels a window takes its fixed size and its controls grow
// by 1024/768; on other screens but one exactly 800 wide, it grows with the
// screen (height by screen height/600, width by screen width/800) and its
// controls by screen width/800. Controls grow through the window's font, so
// that the layouts follow; grid columns sized in pixels grow with them. A window designed for another screen (640 x 480)
// gives that screen as its base: the rule then measures against it.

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
// the window's own unless given.
ResultadoRegraTela AplicaRegraTela(QWidget* janela, QSize tamanhoLargo, QSize tela = QSize(),
                                   QSize base = kTelaDesenho);

// left := (screen width - width) div 2, top likewise.
void CentraJanela(QWidget* janela, QSize tela = QSize());

// The size of the screen the window is on (the primary one by default).
QSize TamanhoTela(const QWidget* janela = nullptr);

} // namespace gdlumo
