#pragma once
// The windows of a program read from outside, through the accessibility bus
// (AT-SPI's protocol on D-Bus), as a screen reader reads them: each widget's
// role, name, description, states, text and place on the screen. What a
// program shows is read at once into a tree of values (No), so a test looks
// at it at leisure.
//
// Each display has its own accessibility bus (BarramentoSessao.h); a reader
// has a connection of its own to it, so that readers on several threads
// never wait on one another; programs are told apart by their process id.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fora {

// A widget as the accessibility bus shows it. Only what is showing is read:
// pages not in front, closed menus and hidden windows are left out.
struct No {
  std::string papel;      // the role: "frame", "dialog", "alert", "push button", "text", "table cell", ...
  std::string nome;       // its accessible name (a button's caption, a field's label)
  std::string descricao;  // its accessible description (often the tip)
  std::string texto;      // the text of a field
  std::vector<std::string> estados;  // "focused", "checked", "is-default", "active", "enabled", ...
  int x = 0, y = 0, largura = 0, altura = 0;  // on the screen
  // The corner in its window: a window that moves (its frame known only
  // once it is up) keeps its controls' places.
  int xJanela = 0, yJanela = 0;
  // A command's Alt letter as the toolkit gives it ("Alt+S"; empty: none),
  // read for buttons, choices, ticks and tabs; unread (no value) for the
  // rest and where the toolkit gives no answer.
  std::optional<std::string> tecla;
  std::vector<No> filhos;

  bool Tem(std::string_view estado) const;
  // The first node, itself included, depth first, that satisfies p.
  const No* Busca(const std::function<bool(const No&)>& p) const;
  std::vector<const No*> Todos(const std::function<bool(const No&)>& p) const;
  // The first of that role and name (any name when empty).
  const No* Com(std::string_view papel, std::string_view nome = {}) const;
  // Where the keyboard is inside this window: the deepest focused node
  // (a tab that is only the current page, or the current cell of a table
  // or the current item of a list the keyboard is not in, does not count).
  // Null when none.
  const No* Focado() const;
  // The node that holds alvo (null for this one, or when alvo is not below).
  const No* PaiDe(const No* alvo) const;
  // The current cell of a table (its focused cell).
  const No* CelulaAtual() const;
  // The tree as indented lines, for a failure's message.
  std::string Desenho(int nivel = 0) const;
};

// A message box or question as the clerk meets it.
struct Caixa {
  std::string titulo;
  std::vector<std::string> textos;  // its labels with text
  std::vector<std::string> botoes;  // its buttons' captions, in order
  std::string focado;               // the button the keyboard is on
  std::string padrao;               // the default button (Enter), when the box names one
  No janela;
  std::string Texto() const;  // the labels joined by line breaks
};

// The windows of the program with that process id.
class LeitorAcessivel {
public:
  // endereco: the accessibility bus of the program's display.
  LeitorAcessivel(pid_t pid, std::string endereco);
  ~LeitorAcessivel();
  LeitorAcessivel(const LeitorAcessivel&) = delete;
  LeitorAcessivel& operator=(const LeitorAcessivel&) = delete;

  // Its showing top-level windows; empty while it is not on the bus yet
  // (just started, or gone).
  std::vector<No> Janelas();
  // Only the one the keyboard is in ("active"), read alone.
  std::optional<No> Ativa();

private:
  struct Conexao;
  Conexao* Liga();
  pid_t pid_;
  std::string endereco_;
  std::unique_ptr<Conexao> c_;
};

} // namespace fora
