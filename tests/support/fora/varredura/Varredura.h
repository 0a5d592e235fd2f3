#pragma once
// The keyboard sweep on the outside-in rig: the real program's windows
// opened by keys from its main window's menus (submenus and the bar's own
// commands too) and whatever a key in them opens: a box, a window a field
// brings when left, a wizard's next page (for each of its choices while the
// page is there to come back to), the window Enter opens from a list. Each is
// checked as a clerk meets it, then closed by keys. Each menu runs on a
// display, a program and a copy of the installation of its own, at once.
//
// Rules checked at each window:
// - it lies whole on the screen, frame included (the window manager's);
// - no Alt letter is shared by two of its buttons, choices or tabs (each
//   widget's letter as the toolkit gives it, else as the sources give its
//   caption);
// - the keyboard starts on the first field (an editable drop-down's text is
//   one), or on the window's first control in reading order, or on a
//   preview's pages;
// - every Tab stop shows where the keyboard is (a focused widget), Tab comes
//   back to the first stop (in a form of pages, Tab runs on through the
//   pages and then cycles through the page tabs and the page shown), and
//   every button is a Tab stop or has a letter;
// - a field's error box met on the way is checked, answered, the field given
//   a valid value, and the walk goes on;
// - Esc closes the window; with something typed in its first field it asks
//   first, and "Não" (Esc) keeps the window and the text (a window whose
//   Esc is a key of its own is named with why, and closed by Alt+F4);
// - a box (message, question) has a button with the keyboard and a default
//   button.
// A rule broken is a failure naming the window, the rule and what was seen;
// so is a window that cannot be opened or closed; unless a test names it as
// an exception with why (Excecao), which is listed apart.

#include "support/fora/Fora.h"
#include "support/fora/varredura/Reconhecedor.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace varredura {

// A window met, as the sweep names it.
struct Vista {
  std::string classe;   // from the inventory; empty when not told
  std::string titulo;
  std::string caminho;  // the keys that led to it, "Declaração > Nova... > Tab from CNPJ/CEI"
  std::vector<std::string> textos;  // the class's texts it showed
};

// A rule a window breaks by design, named with why: the window (its
// title, or the keys of a command that opens none), the rule, and a piece
// of what is seen there ("on push button \"Avançar >\"") and of the keys
// that led to it, each to be found in the finding (empty: any).
struct Excecao {
  std::string janela;
  std::string regra;
  std::string porque;
  std::string visto;
  std::string caminho;
};

// What every scenario of a sweep found; scenarios on several threads add to it.
class Resultado {
public:
  Resultado() = default;
  explicit Resultado(std::vector<Excecao> excecoes) : excecoes_(std::move(excecoes)) {}
  // A finding a named exception covers goes to Excecoes(), not Falhas().
  void Falha(const std::string& janela, const std::string& regra, const std::string& visto);
  void Viu(const Vista& v);
  // Each rule broken, as "window (keys): rule", sorted: alike on every run
  // that finds the same faults.
  std::vector<std::string> Falhas() const;
  // The same with what was seen (the stops walked, the texts read), which a
  // window still changing may show otherwise from run to run.
  std::vector<std::string> Detalhes() const;
  std::vector<Vista> Vistas() const;  // sorted by the keys that led to each
  // A rule a window keeps otherwise, by a key of its own named with why
  // (Varredura::escProprio): not a failure, but told with the exceptions.
  void Anota(const std::string& janela, const std::string& regra, const std::string& porque);
  // Each finding a named exception covers, as "finding: seen; why", and
  // each rule kept otherwise, sorted; then each exception no finding met,
  // as "not met: window: rule".
  std::vector<std::string> Excecoes() const;

private:
  mutable std::mutex m_;
  std::vector<Excecao> excecoes_;
  std::set<std::size_t> excecoesVistas_;
  std::vector<std::string> cobertas_;
  std::vector<std::pair<std::string, std::string>> falhas_;
  std::vector<Vista> vistas_;
};

class Varredura {
public:
  // principal: the program's main window, as its accessible node.
  Varredura(fora::Programa& p, const Reconhecedor& r, Resultado& resultado,
            std::function<bool(const fora::No&)> principal);

  // The items of the main window's menu at that place (0: the first of the
  // menu bar), enabled ones only, as the menu shows them.
  std::vector<std::string> ItensDoMenu(int menu);
  // Opens the item by keys (Alt, Right, Down to it, Right into a submenu,
  // Enter; no item: the bar's own command, by Enter) and checks what it opened, then closes it; an item that opens a
  // submenu is followed through each of its items. False when the program
  // did not come back to its main window (the caller starts it again).
  bool Segue(int menu, const std::string& nomeMenu, const std::vector<std::string>& itens);

  // Checks the window in front and closes it by keys.
  void Confere(const std::string& caminho) { ConfereEFecha(caminho, 0); }
  // The names of the main window's menus, in order.
  std::vector<std::string> Menus();

  // Windows (by title) whose fields only filter or search (their text is no
  // data to lose): Esc is tried with nothing typed there.
  std::set<std::string> buscas;
  // Windows (by title) where Esc is a key of their own, each with why: Esc
  // is not asked to close them (Alt+F4 does), and each met is told as an
  // exception.
  std::map<std::string, std::string> escProprio;

  // A valid value for a field, by its name or description.
  static std::string ValorValido(const fora::No& campo);

private:
  bool Principal(const fora::No& a) const { return principal_(a); }
  // Checks the active window and closes it; the opener is active again after.
  void ConfereEFecha(const std::string& caminho, int profundidade);
  void ConfereCaixa(const fora::Caixa& c, const std::string& caminho);
  // The active window once the keys sent brought what they bring.
  fora::No Assentada();
  // The same, once two reads in a row show it alike (a window laying itself
  // out, a preview still making its pages, is read when it has done so).
  fora::No Parada();
  // The class of the active window: a wizard's next page in the same window
  // is its first page's class (Herda before the key that turns the page),
  // whatever texts it shares with other wizards.
  std::string Classe(const fora::No& janela);
  void Herda(const std::string& classe);
  // After a key that may turn the page or open a window (Avançar, Enter in a
  // list): whether it did, awaited (a page made after reading the data
  // comes a while after the key) up to a bound.
  bool Virou(const fora::No& antes);
  // Once a key was sent in the window of that title: a window or box it
  // opened is checked and closed. False when the keyboard is not back in
  // that window after.
  bool SeAbriu(const std::string& titulo, const std::string& caminho, int profundidade);
  // Each other choice of the radio button's set taken by the arrows, and
  // what it opens checked; the keyboard back on it after. False as SeAbriu.
  bool Escolhas(const fora::No& janela, const fora::No& radio, const std::string& caminho, int profundidade);
  // Each of the window's own buttons that neither ends it nor does its work
  // on the clerk's files (a "..." picker, a list, "Ajuda") pressed, and what
  // it opens checked. False as SeAbriu.
  bool Botoes(const std::string& titulo, const std::string& caminho, int profundidade);
  bool Fecha(const std::string& nome, const std::string& caminho);
  // A command's Alt letter: the one the toolkit gives the widget, where it
  // tells; else the one the sources give its caption.
  std::optional<char> Letra(const fora::No& n) const;

  fora::Programa& p_;
  const Reconhecedor& r_;
  Resultado& resultado_;
  std::function<bool(const fora::No&)> principal_;
  std::string herdada_;       // Herda: the class, and the window it was told for
  unsigned long idHerdado_ = 0;
  std::set<std::string> grupos_;                   // sets of choices already taken
};

// A window no menu item leads to (a list's own keys or pop-up, a file the
// program recorded, a question a value brings): reached by keys from the
// program's start, then checked and closed as the sweep does.
struct Destino {
  std::string caminho;  // the keys that lead there, as the window is named
  // None: the sweep's own.
  std::function<std::unique_ptr<fora::Instalacao>()> instalacao;
  // From the main window in front (Roteiro::abre) to the window in front.
  std::function<void(fora::Programa&)> leva;
};

// A program swept from its main window: each menu on a display, a program
// and a copy of the installation of its own, at once.
struct Roteiro {
  std::function<std::unique_ptr<fora::Instalacao>()> instalacao;
  // From the program's start to its main window in front.
  std::function<void(fora::Programa&)> abre;
  // Menu items not followed ("Declaração > Sair"), each with why.
  std::map<std::string, std::string> naoSeguidos;
  std::set<std::string> buscas;  // Varredura::buscas
  std::map<std::string, std::string> escProprio;  // Varredura::escProprio
  std::set<std::string> soMenus;  // only these menus of the bar (none: all)
  std::string estado;             // names the state abre leaves the program in, for the paths
  // Each on a display, a program and an installation of its own, at once
  // with the menus.
  std::vector<Destino> destinos;
};
// Runs the sweep; what it found goes to resultado.
void Percorre(const Roteiro& roteiro, const Reconhecedor& r, Resultado& resultado);

// The classes of the inventory no window met was told as, less those named
// in fora with why; each as "class (file)".
std::vector<std::string> NaoAlcancadas(const Reconhecedor& r, const Resultado& resultado,
                                       const std::map<std::string, std::string>& fora);

} // namespace varredura
