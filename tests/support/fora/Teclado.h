#pragma once
// Real key events on a display, through its test extension (XTest): what a
// keyboard sends, keys the window manager takes included.

#include "support/fora/ConexaoX.h"

#include <X11/Xlib.h>

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fora {

class Teclado {
public:
  explicit Teclado(ConexaoX& x);

  // One key with its modifiers held: "Alt+F4", "Ctrl+V", "Shift+Tab",
  // "Down", "Return" (or "Enter"), "Esc", "F4", "a", "ç". Modifiers: Ctrl,
  // Shift, Alt, Super, AltGr. Names of keys are the X ones (Page_Up, Home,
  // BackSpace...), with PgUp, PgDn, Del, Ins, Esc, Enter, Space besides.
  void Tecla(std::string_view combinacao);
  // Text typed character by character, as a person types it: capitals with
  // Shift; a character the keyboard lacks (accented letters on the server's
  // layout) through a spare key given that character for the while; a line
  // break is Return, a tab is Tab.
  void Digita(std::string_view utf8);

  std::chrono::steady_clock::time_point UltimaTecla() const { return ultima_; }

private:
  struct Codigo {
    KeyCode codigo = 0;
    bool shift = false;
  };
  Codigo CodigoDe(KeySym simbolo);
  void Aperta(KeyCode codigo, bool baixo);
  void Envia(const std::vector<KeySym>& modificadores, KeySym simbolo);

  ConexaoX& x_;
  int menor_ = 8, maior_ = 255;
  std::vector<KeyCode> livres_;           // codes the layout leaves empty
  std::map<KeyCode, KeySym> emprestados_;  // what each spare code holds now
  std::size_t proximo_ = 0;
  std::chrono::steady_clock::time_point ultima_{};
};

// The key symbol of one character (a Unicode code point).
KeySym SimboloDe(char32_t caractere);
// The code points of a UTF-8 text.
std::u32string CaracteresDe(std::string_view utf8);

} // namespace fora
