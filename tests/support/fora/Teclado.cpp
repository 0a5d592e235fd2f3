/*
 * Turns key names and text into key presses and releases on an X display. A combination is split
 * into modifiers and one key, text into code points; both become key symbols, and one sending
 * routine finds a key code for each symbol. A symbol that the layout lacks on its first two levels
 * is lent a code the layout leaves empty, and the loans are remembered so that later keys find
 * them.
 */
#include "support/fora/Teclado.h"

#include "support/fora/Processo.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>

namespace fora {

// The first byte gives the length and the first bits, each following byte adds six. "ç" is C3 A7:
// C3 >> 5 is 6, so n is 2, and (3 << 6) | 0x27 gives 0xE7. A sequence cut short by the end of the
// text throws.
std::u32string CaracteresDe(std::string_view utf8) {
  std::u32string r;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + static_cast<std::size_t>(n) > utf8.size()) throw Falha("text to type is not UTF-8");
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    r.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return r;
}

KeySym SimboloDe(char32_t c) {
  if (c == '\n' || c == '\r') return XK_Return;
  if (c == '\t') return XK_Tab;
  if (c == '\b') return XK_BackSpace;
  // Latin-1 characters are their own symbols; the rest have Unicode ones.
  if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return static_cast<KeySym>(c);
  // For example the euro sign, U+20AC, becomes 0x010020AC.
  return static_cast<KeySym>(0x01000000 | c);
}

Teclado::Teclado(ConexaoX& x) : x_(x) {
  int evento, erro, maior, menor;
  if (!XTestQueryExtension(*x_, &evento, &erro, &maior, &menor))
    throw Falha("the display server has no test extension (XTest) for key events");
  XDisplayKeycodes(*x_, &menor_, &maior_);
  int porCodigo = 0;
  KeySym* mapa = XGetKeyboardMapping(*x_, static_cast<KeyCode>(menor_), maior_ - menor_ + 1, &porCodigo);
  if (mapa) {
    // The mapping is one flat array with porCodigo symbols for each code, starting at menor_. A
    // code counts as spare only when all of its symbols are empty.
    for (int k = menor_; k <= maior_; ++k) {
      const KeySym* s = mapa + (k - menor_) * porCodigo;
      if (std::all_of(s, s + porCodigo, [](KeySym v) { return v == NoSymbol; }))
        livres_.push_back(static_cast<KeyCode>(k));
    }
    XFree(mapa);
  }
}

Teclado::Codigo Teclado::CodigoDe(KeySym simbolo) {
  // Loans are looked up first: a character typed again reuses its code with no new change of the
  // mapping.
  for (const auto& [codigo, emprestado] : emprestados_)
    if (emprestado == simbolo) return {codigo, false};
  const KeyCode k = XKeysymToKeycode(*x_, simbolo);
  if (k != 0) {
    // Only the plain and the Shift level of the first group are taken. A symbol found elsewhere,
    // such as behind AltGr, falls through to a spare code.
    if (XkbKeycodeToKeysym(*x_, k, 0, 0) == simbolo) return {k, false};
    if (XkbKeycodeToKeysym(*x_, k, 0, 1) == simbolo) return {k, true};
  }
  // A spare code takes the symbol on both levels. Programs learn of the
  // change by an event that reaches them before the key does.
  if (livres_.empty()) throw Falha("no spare key code for a character the keyboard lacks");
  // The spare codes are used in turn. With three of them, a fourth new symbol takes the first code
  // again, and its entry in emprestados_ is overwritten, so the symbol it held must borrow anew.
  const KeyCode livre = livres_[proximo_++ % livres_.size()];
  KeySym dois[2] = {simbolo, simbolo};
  XChangeKeyboardMapping(*x_, livre, 2, dois, 1);
  XSync(*x_, False);
  emprestados_[livre] = simbolo;
  return {livre, false};
}

void Teclado::Aperta(KeyCode codigo, bool baixo) { XTestFakeKeyEvent(*x_, codigo, baixo ? True : False, CurrentTime); }

void Teclado::Envia(const std::vector<KeySym>& modificadores, KeySym simbolo) {
  if (x_.Morta()) throw Falha("keys sent to a display that is gone");
  // Every code is found before the first press, since CodigoDe may change the keyboard mapping and
  // that should not happen with modifiers down.
  const Codigo alvo = CodigoDe(simbolo);
  std::vector<KeyCode> presos;
  for (KeySym m : modificadores) presos.push_back(CodigoDe(m).codigo);
  // Shift is added for a capital such as "A", unless the caller already holds it.
  if (alvo.shift && std::find(modificadores.begin(), modificadores.end(), XK_Shift_L) == modificadores.end())
    presos.push_back(CodigoDe(XK_Shift_L).codigo);
  for (KeyCode m : presos) Aperta(m, true);
  Aperta(alvo.codigo, true);
  Aperta(alvo.codigo, false);
  // Modifiers go up in the reverse order of their presses, after the key itself.
  for (auto m = presos.rbegin(); m != presos.rend(); ++m) Aperta(*m, false);
  XSync(*x_, False);
  // Taken after XSync, so waits measured from it start once the server has handled the release.
  ultima_ = std::chrono::steady_clock::now();
}

namespace {

std::string Minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Tries the short names first, in any case, then a single character, then the X names, which are
// matched as written.
KeySym SimboloDoNome(std::string_view nome, bool comModificador) {
  struct Apelido {
    const char* nome;
    KeySym simbolo;
  };
  static constexpr Apelido apelidos[] = {
      {"enter", XK_Return}, {"return", XK_Return}, {"esc", XK_Escape},     {"escape", XK_Escape},
      {"pgup", XK_Prior},   {"pgdn", XK_Next},     {"pageup", XK_Prior},   {"pagedown", XK_Next},
      {"del", XK_Delete},   {"delete", XK_Delete}, {"ins", XK_Insert},     {"insert", XK_Insert},
      {"space", XK_space},  {"tab", XK_Tab},       {"backspace", XK_BackSpace}, {"up", XK_Up},
      {"down", XK_Down},    {"left", XK_Left},     {"right", XK_Right},    {"home", XK_Home},
      {"end", XK_End},      {"plus", XK_plus},     {"minus", XK_minus}};
  const std::string minusculo = Minusculas(nome);
  for (const Apelido& a : apelidos)
    if (minusculo == a.nome) return a.simbolo;
  const std::u32string cs = CaracteresDe(nome);
  if (cs.size() == 1) {
    char32_t c = cs.front();
    // A letter with Ctrl or Alt is the letter's key, not its capital.
    if (comModificador && c < 0x80) c = static_cast<char32_t>(std::tolower(static_cast<int>(c)));
    return SimboloDe(c);
  }
  const KeySym s = XStringToKeysym(std::string(nome).c_str());
  if (s == NoSymbol) throw Falha("unknown key name: " + std::string(nome));
  return s;
}

} // namespace

void Teclado::Tecla(std::string_view combinacao) {
  std::vector<std::string> partes;
  std::size_t i = 0;
  while (i <= combinacao.size()) {
    // "Ctrl++" is Ctrl with the plus key.
    std::size_t fim = combinacao.find('+', i + 1);
    // The search starts one past i, so a plus at the start of a part is the key itself: "Ctrl++"
    // gives "Ctrl" from 0 to 4, then "+" from 5 to 6. The loop also runs at i equal to the size,
    // so "Ctrl+" ends in an empty part and is refused below.
    if (fim == std::string_view::npos) fim = combinacao.size();
    partes.emplace_back(combinacao.substr(i, fim - i));
    i = fim + 1;
  }
  if (partes.empty() || partes.back().empty()) throw Falha("no key in \"" + std::string(combinacao) + "\"");
  struct Modificador {
    const char* nome;
    KeySym simbolo;
  };
  static constexpr Modificador modificadores[] = {{"ctrl", XK_Control_L}, {"control", XK_Control_L},
                                                  {"shift", XK_Shift_L},  {"alt", XK_Alt_L},
                                                  {"super", XK_Super_L},  {"altgr", XK_ISO_Level3_Shift}};
  std::vector<KeySym> presos;
  // All parts but the last must be modifiers.
  for (std::size_t p = 0; p + 1 < partes.size(); ++p) {
    const std::string m = Minusculas(partes[p]);
    const auto achado = std::find_if(std::begin(modificadores), std::end(modificadores),
                                     [&](const Modificador& x) { return m == x.nome; });
    if (achado == std::end(modificadores))
      throw Falha("unknown modifier \"" + partes[p] + "\" in \"" + std::string(combinacao) + "\"");
    presos.push_back(achado->simbolo);
  }
  Envia(presos, SimboloDoNome(partes.back(), !presos.empty()));
}

void Teclado::Digita(std::string_view utf8) {
  for (char32_t c : CaracteresDe(utf8)) Envia({}, SimboloDe(c));
}

} // namespace fora
