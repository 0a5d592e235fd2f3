/*
 * Turns a program's accessible objects on D-Bus into trees of No values, and searches those trees.
 * A reader connects on first use (Liga), finds the program's bus name by its process id (Acha),
 * picks top-level windows by state (Le) and reads them level by level in batches of calls
 * (Arvores). Replies are matched to the items of a flat list by index, and nested nodes are put
 * together only at the end, so later searches never touch the bus. An error or a missing reply
 * reaches the handlers as null and leaves a field at its default instead of stopping the read.
 */
#include "support/fora/Acessivel.h"

#include "support/fora/Processo.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fora {

// --- the tree ----------------------------------------------------------------------------------------

bool No::Tem(std::string_view estado) const {
  return std::find(estados.begin(), estados.end(), estado) != estados.end();
}

// Tests the node before its children, and siblings in order. The result points into this tree, so
// it holds only while the tree stays in place and unchanged.
const No* No::Busca(const std::function<bool(const No&)>& p) const {
  if (p(*this)) return this;
  for (const No& f : filhos)
    if (const No* r = f.Busca(p)) return r;
  return nullptr;
}

// Same order as Busca, but it goes on below a match, so nested matches are returned too, outer
// before inner.
std::vector<const No*> No::Todos(const std::function<bool(const No&)>& p) const {
  std::vector<const No*> r;
  if (p(*this)) r.push_back(this);
  for (const No& f : filhos) {
    auto mais = f.Todos(p);
    r.insert(r.end(), mais.begin(), mais.end());
  }
  return r;
}

// Since an empty n accepts any name, this cannot single out a node that has no name; use Busca for
// that.
const No* No::Com(std::string_view p, std::string_view n) const {
  return Busca([&](const No& x) { return x.papel == p && (n.empty() || x.nome == n); });
}

namespace {

// The deepest focused node below n (n included), and its depth. A list's
// current item reads "focused" whether or not the keyboard is in the list:
// it counts only inside a focused list.
void MaisFundo(const No& n, int nivel, const No*& melhor, int& nivelMelhor, bool paiFocado = false) {
  // Tabs and table cells never count; a list item does only when its direct parent is focused. At
  // equal depth the later node wins, because of the >=. With a focused frame at level 0, a focused
  // list at 3 and its focused item at 4, the item is the answer; if the list is not focused, the
  // frame is.
  if (n.Tem("focused") && n.papel != "page tab" && n.papel != "table cell" &&
      (n.papel != "list item" || paiFocado) && nivel >= nivelMelhor) {
    melhor = &n;
    nivelMelhor = nivel;
  }
  // The walk goes through unfocused nodes as well, since a focused one may lie below them. Only
  // the direct parent's state is handed down.
  for (const No& f : n.filhos) MaisFundo(f, nivel + 1, melhor, nivelMelhor, n.Tem("focused"));
}

} // namespace

const No* No::Focado() const {
  const No* melhor = nullptr;
  // Below the root's level 0, so that the root itself can be the answer.
  int nivel = -1;
  MaisFundo(*this, 0, melhor, nivel);
  return melhor;
}

// Compares addresses, not contents: alvo must point into this very tree, and a copy of the node is
// not found.
const No* No::PaiDe(const No* alvo) const {
  for (const No& f : filhos) {
    if (&f == alvo) return this;
    if (const No* p = f.PaiDe(alvo)) return p;
  }
  return nullptr;
}

// Focado passes over table cells, so the current one is asked for here. With several tables, the
// first match in depth-first order is returned.
const No* No::CelulaAtual() const {
  return Busca([](const No& n) { return n.papel == "table cell" && n.Tem("focused"); });
}

std::string No::Desenho(int nivel) const {
  std::ostringstream s;
  // Two spaces a level; the line ends with width x height, then the screen position, as in
  // 80x24+10+20.
  s << std::string(static_cast<std::size_t>(nivel) * 2, ' ') << "[" << papel << "] \"" << nome << "\"";
  if (!descricao.empty()) s << " (" << descricao << ")";
  if (!texto.empty()) s << " text=\"" << texto << "\"";
  for (const std::string& e : estados)
    if (e == "focused" || e == "checked" || e == "is-default" || e == "active" || e == "selected" || e == "modal")
      s << " " << e;
  // There is no "disabled" state on the bus: it is the lack of "enabled". Labels and fillers are
  // not marked.
  if (std::find(estados.begin(), estados.end(), "enabled") == estados.end() && papel != "label" && papel != "filler")
    s << " disabled";
  s << " " << largura << "x" << altura << "+" << x << "+" << y << "\n";
  for (const No& f : filhos) s << f.Desenho(nivel + 1);
  return s.str();
}

std::string Caixa::Texto() const {
  std::string r;
  for (const std::string& t : textos) r += (r.empty() ? "" : "\n") + t;
  return r;
}

// --- reading a program's windows -----------------------------------------------------------------------

namespace {

// The states in the order the protocol numbers them.
constexpr const char* kEstados[] = {
    "invalid",      "active",        "armed",      "busy",        "checked",          "collapsed",
    "defunct",      "editable",      "enabled",    "expandable",  "expanded",         "focusable",
    "focused",      "has-tooltip",   "horizontal", "iconified",   "modal",            "multi-line",
    "multiselectable", "opaque",     "pressed",    "resizable",   "selectable",       "selected",
    "sensitive",    "showing",       "single-line", "stale",      "transient",        "vertical",
    "visible",      "manages-descendants", "indeterminate", "required", "truncated",  "animated",
    "invalid-entry", "supports-autocompletion", "selectable-text", "is-default", "visited", "checkable",
    "has-popup",    "read-only"};

// The roles in the order the protocol numbers them, named as screen readers
// name them.
constexpr const char* kPapeis[] = {
    "invalid", "accelerator label", "alert", "animation", "arrow", "calendar", "canvas", "check box",
    "check menuitem", "color chooser", "column header", "combo box", "date editor", "desktop icon",
    "desktop frame", "dial", "dialog", "directory pane", "drawing area", "file chooser", "filler",
    "focus traversable", "font chooser", "frame", "glass pane", "html container", "icon", "image",
    "internal frame", "label", "layered pane", "list", "list item", "menu", "menu bar", "menu item",
    "option pane", "page tab", "page tab list", "panel", "passwordtext", "popup menu", "progress bar",
    "push button", "radio button", "radio menu item", "root pane", "rowheader", "scroll bar", "scroll pane",
    "separator", "slider", "spin button", "split pane", "status bar", "table", "table cell",
    "table column header", "table row header", "tearoff menu item", "terminal", "text", "togglebutton",
    "tool bar", "tool tip", "tree", "tree table", "unknown", "viewport", "window", "extended", "header",
    "footer", "paragraph", "ruler", "application", "autocomplete", "editbar", "embedded", "entry", "chart",
    "caption", "document frame", "heading", "page", "section", "redundant object", "form", "link",
    "input methodwindow", "table row", "tree item", "document spreadsheet", "document presentation",
    "document text", "documentweb", "document email", "comment", "list box", "grouping", "image map",
    "notification", "info bar", "level bar", "title bar", "block quote", "audio", "video", "definition",
    "article", "landmark", "log", "marquee", "math", "rating", "timer", "static", "math fraction",
    "math root", "subscript", "superscript", "description list", "description term", "description value",
    "footnote", "content deletion", "content insertion", "mark", "suggestion", "push button menu",
};

constexpr const char* kAcessivel = "org.a11y.atspi.Accessible";
constexpr int kDemora = 5000;       // ms a program may take over one question
constexpr std::size_t kDeUmaVez = 96;  // questions in flight at once, below the bus's bound

// An accessible object's address: the connection's name and the object's path, which are needed
// together for each call.
struct Ref {
  std::string bus, caminho;
};

// The references of an a(so) reply.
std::vector<Ref> Refs(DBusMessage* r) {
  // A null reply or one of another type gives an empty list, so a failed question reads as "no
  // children".
  std::vector<Ref> refs;
  DBusMessageIter i, a;
  if (!r || !dbus_message_iter_init(r, &i) || dbus_message_iter_get_arg_type(&i) != DBUS_TYPE_ARRAY) return refs;
  dbus_message_iter_recurse(&i, &a);
  while (dbus_message_iter_get_arg_type(&a) == DBUS_TYPE_STRUCT) {
    DBusMessageIter e;
    dbus_message_iter_recurse(&a, &e);
    const char* bus = nullptr;
    const char* caminho = nullptr;
    dbus_message_iter_get_basic(&e, &bus);
    dbus_message_iter_next(&e);
    dbus_message_iter_get_basic(&e, &caminho);
    // The null path is how AT-SPI says "no object", so the result may be shorter than the array.
    // The two strings belong to the message; Ref copies them so that they outlive it.
    if (bus && caminho && std::string(caminho) != "/org/a11y/atspi/null") refs.push_back({bus, caminho});
    dbus_message_iter_next(&a);
  }
  return refs;
}

// The string points into the message and is copied on return, before Pergunta_ releases the reply.
// A reply without a string gives "".
std::string Texto(DBusMessage* r) {
  const char* t = nullptr;
  if (!r || !dbus_message_get_args(r, nullptr, DBUS_TYPE_STRING, &t, DBUS_TYPE_INVALID) || !t) return "";
  return t;
}

// The states come as 32-bit words, lowest bit first: bit 12 of word 0 is kEstados[12], "focused";
// bit 1 of word 1 is number 33, "required".
std::vector<std::string> Estados(DBusMessage* r) {
  std::vector<std::string> e;
  DBusMessageIter i, a;
  if (!r || !dbus_message_iter_init(r, &i) || dbus_message_iter_get_arg_type(&i) != DBUS_TYPE_ARRAY) return e;
  dbus_message_iter_recurse(&i, &a);
  for (unsigned palavra = 0; dbus_message_iter_get_arg_type(&a) == DBUS_TYPE_UINT32; ++palavra) {
    dbus_uint32_t bits = 0;
    dbus_message_iter_get_basic(&a, &bits);
    for (unsigned b = 0; b < 32; ++b)
      if (bits & (1u << b)) {
        const unsigned n = palavra * 32 + b;
        // A bit past the end of the table is skipped instead of being read out of bounds.
        if (n < std::size(kEstados)) e.emplace_back(kEstados[n]);
      }
    dbus_message_iter_next(&a);
  }
  return e;
}

// The text in the variant of a property's reply.
std::string Variante(DBusMessage* r) {
  // Get wraps the value in a variant, so one level has to be entered before the value's own type
  // can be checked. Anything but a string gives "".
  DBusMessageIter i, v;
  if (!r || !dbus_message_iter_init(r, &i) || dbus_message_iter_get_arg_type(&i) != DBUS_TYPE_VARIANT) return "";
  dbus_message_iter_recurse(&i, &v);
  if (dbus_message_iter_get_arg_type(&v) != DBUS_TYPE_STRING) return "";
  const char* t = nullptr;
  dbus_message_iter_get_basic(&v, &t);
  return t ? t : "";
}

// Reads x, y, width and height from the reply's struct, in that order. It stops at the first value
// that is not an int32; that field and the later ones keep what they had, which is 0 in a fresh
// node.
void Extensao(DBusMessage* r, No& n) {
  DBusMessageIter i, s;
  if (!r || !dbus_message_iter_init(r, &i) || dbus_message_iter_get_arg_type(&i) != DBUS_TYPE_STRUCT) return;
  dbus_message_iter_recurse(&i, &s);
  int* campos[] = {&n.x, &n.y, &n.largura, &n.altura};
  for (int* c : campos) {
    if (dbus_message_iter_get_arg_type(&s) != DBUS_TYPE_INT32) return;
    dbus_int32_t v = 0;
    dbus_message_iter_get_basic(&s, &v);
    *c = v;
    dbus_message_iter_next(&s);
  }
}

// x and y are the window's corner and go down unchanged, so the offset is from the window, not
// from the parent: in a window at 100,50 a button at 130,90 gets 30,40. The window itself gets
// 0,0.
void NaJanela(No& n, int x, int y) {
  n.xJanela = n.x - x;
  n.yJanela = n.y - y;
  for (No& f : n.filhos) NaJanela(f, x, y);
}

// The roles whose Alt letter is read.
bool ComLetra(const std::string& papel) {
  return papel == "push button" || papel == "radio button" || papel == "check box" || papel == "page tab" ||
         papel == "toggle button";
}

bool ComTexto(const std::string& papel) {
  return papel == "text" || papel == "password text" || papel == "entry" || papel == "spin button" ||
         papel == "paragraph" || papel == "editbar";
}

} // namespace

// Questions to the accessibility bus, many in flight at once: a program's
// answers come in turn, and a tree is read a level at a time.
struct LeitorAcessivel::Conexao {
  // Closed and released by the reader's destructor; Conexao itself does not free it.
  DBusConnection* c = nullptr;
  std::string bus;  // the program's own name on the bus, once found

  // One method call with its handler. The handlers capture the caller's locals by reference, so
  // Pergunta_ must run the batch before those go out of scope. interface and metodo are bare
  // pointers and need strings that outlive the batch, such as literals.
  struct Pergunta {
    Ref ref;
    const char* interface;
    const char* metodo;
    // Appends the call's arguments; left empty for a method that takes none.
    std::function<void(DBusMessage*)> argumentos;
    std::function<void(DBusMessage*)> resposta;  // the reply, or null for an error
  };

  // Sends every question, kDeUmaVez at most in flight, and hands each its
  // reply, in order.
  void Pergunta_(std::vector<Pergunta>& perguntas) {
    // 200 questions go as 0 to 95, 96 to 191 and 192 to 199. A batch is sent only after the
    // replies of the one before were handled.
    for (std::size_t inicio = 0; inicio < perguntas.size(); inicio += kDeUmaVez) {
      const std::size_t fim = std::min(perguntas.size(), inicio + kDeUmaVez);
      std::vector<DBusPendingCall*> pendentes;
      for (std::size_t k = inicio; k < fim; ++k) {
        Pergunta& p = perguntas[k];
        DBusMessage* m =
            dbus_message_new_method_call(p.ref.bus.c_str(), p.ref.caminho.c_str(), p.interface, p.metodo);
        // Keeps the bus from starting a service just to answer a question about a program that is
        // gone.
        dbus_message_set_auto_start(m, FALSE);
        if (p.argumentos) p.argumentos(m);
        DBusPendingCall* pc = nullptr;
        // The call fails when memory runs out, and on a closed connection it succeeds but leaves
        // pc null. Both cases end as a null reply below.
        if (!dbus_connection_send_with_reply(c, m, &pc, kDemora)) pc = nullptr;
        dbus_message_unref(m);
        // A null goes in as well, so that pendentes[k - inicio] stays in step with perguntas[k].
        pendentes.push_back(pc);
      }
      dbus_connection_flush(c);
      for (std::size_t k = inicio; k < fim; ++k) {
        DBusPendingCall* pc = pendentes[k - inicio];
        DBusMessage* r = nullptr;
        if (pc) {
          // Waits no longer than kDemora from the sending, after which libdbus itself supplies an
          // error reply. Answers to the other calls that come meanwhile are kept with their own
          // pending calls.
          dbus_pending_call_block(pc);
          r = dbus_pending_call_steal_reply(pc);
          dbus_pending_call_unref(pc);
        }
        // Errors become null, so the handlers have one case to test. The reply is released right
        // after its handler returns, so a handler must copy what it keeps.
        if (r && dbus_message_get_type(r) == DBUS_MESSAGE_TYPE_ERROR) {
          dbus_message_unref(r);
          r = nullptr;
        }
        perguntas[k].resposta(r);
        if (r) dbus_message_unref(r);
      }
    }
  }

  // The program's name on the bus, from the registry's list of programs.
  bool Acha(pid_t pid) {
    // The name is kept once found. While it is empty each call searches again, which is how a
    // program that has only just started gets found.
    if (!bus.empty()) return true;
    std::vector<Ref> apps;
    std::vector<Pergunta> lista = {{{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"},
                                    kAcessivel,
                                    "GetChildren",
                                    {},
                                    [&](DBusMessage* r) { apps = Refs(r); }}};
    // Has to be answered first: the next batch is built from apps.
    Pergunta_(lista);
    std::vector<Pergunta> pids;
    // Asks the bus daemon which process is behind each listed connection. Should several belong to
    // pid, the last one answered stays.
    for (const Ref& a : apps)
      pids.push_back({{"org.freedesktop.DBus", "/org/freedesktop/DBus"},
                      "org.freedesktop.DBus",
                      "GetConnectionUnixProcessID",
                      [b = a.bus](DBusMessage* m) {
                        // libdbus takes a string argument by the address of a char pointer, hence
                        // the variable.
                        const char* nome = b.c_str();
                        dbus_message_append_args(m, DBUS_TYPE_STRING, &nome, DBUS_TYPE_INVALID);
                      },
                      [&, b = a.bus](DBusMessage* r) {
                        dbus_uint32_t p = 0;
                        if (r && dbus_message_get_args(r, nullptr, DBUS_TYPE_UINT32, &p, DBUS_TYPE_INVALID) &&
                            static_cast<pid_t>(p) == pid)
                          bus = b;
                      }});
    Pergunta_(pids);
    return !bus.empty();
  }

  // The windows of the program (for which escolhe holds, given their
  // states), each read with what shows of it.
  std::vector<No> Le(const std::function<bool(const std::vector<std::string>&)>& escolhe) {
    std::vector<No> r;
    std::vector<Ref> janelas;
    // The program's root object has its top-level windows as children.
    std::vector<Pergunta> p = {{{bus, "/org/a11y/atspi/accessible/root"},
                                kAcessivel,
                                "GetChildren",
                                {},
                                [&](DBusMessage* m) { janelas = Refs(m); }}};
    Pergunta_(p);
    // Sized before the questions are made, because the handlers write to estados[k] by index.
    std::vector<std::vector<std::string>> estados(janelas.size());
    std::vector<Pergunta> q;
    for (std::size_t k = 0; k < janelas.size(); ++k)
      q.push_back({janelas[k], kAcessivel, "GetState", {}, [&, k](DBusMessage* m) { estados[k] = Estados(m); }});
    Pergunta_(q);
    std::vector<Ref> escolhidas;
    for (std::size_t k = 0; k < janelas.size(); ++k) {
      const auto& e = estados[k];
      // Either state lets a window through; the nodes below it need "showing" itself (see
      // Arvores).
      const bool mostra = std::find(e.begin(), e.end(), "showing") != e.end() ||
                          std::find(e.begin(), e.end(), "visible") != e.end();
      if (mostra && escolhe(e)) escolhidas.push_back(janelas[k]);
    }
    return Arvores(escolhidas);
  }

  // The trees below these roots, a level at a time; a node that does not
  // show is left out with what is below it.
  std::vector<No> Arvores(const std::vector<Ref>& raizes) {
    // One entry of a flat list in breadth-first order. pai is the parent's index there, -1 for a
    // root, and is smaller than the item's own index; the assembly at the end depends on that.
    struct Item {
      No no;
      Ref ref;
      int pai = -1;
      bool mostra = true;
      std::vector<Ref> filhos;
    };
    std::vector<Item> itens;
    for (const Ref& r : raizes) itens.push_back({No{}, r, -1, true, {}});
    // From nivel up to fim is the level being read; the children appended behind it are the next
    // one, and the loop ends when none were added. One window with three children gives 0 to 1,
    // then 1 to 4, the end not included.
    std::size_t nivel = 0;
    while (nivel < itens.size()) {
      const std::size_t fim = itens.size();
      std::vector<Pergunta> q;
      // Six questions a node: a level of 20 nodes makes 120, sent as 96 and then 24.
      for (std::size_t k = nivel; k < fim; ++k) {
        const Ref ref = itens[k].ref;
        // The handlers reach their item by index, and itens does not grow until the whole batch is
        // answered.
        q.push_back({ref, kAcessivel, "GetRole", {}, [&, k](DBusMessage* m) {
                       dbus_uint32_t papel = 0;
                       // A number past the table reads as "unknown". No answer leaves papel empty,
                       // which the check after the batch relies on to notice a node that is gone.
                       if (m && dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &papel, DBUS_TYPE_INVALID))
                         itens[k].no.papel = papel < std::size(kPapeis) ? kPapeis[papel] : "unknown";
                     }});
        q.push_back({ref, kAcessivel, "GetState", {}, [&, k](DBusMessage* m) { itens[k].no.estados = Estados(m); }});
        // Each property alone: the toolkit here fails on the whole set at once.
        for (const char* propriedade : {"Name", "Description"})
          q.push_back({ref, DBUS_INTERFACE_PROPERTIES, "Get",
                       [propriedade](DBusMessage* m) {
                         const char* i = kAcessivel;
                         dbus_message_append_args(m, DBUS_TYPE_STRING, &i, DBUS_TYPE_STRING, &propriedade,
                                                  DBUS_TYPE_INVALID);
                       },
                       [&, k, propriedade](DBusMessage* m) {
                         (std::string(propriedade) == "Name" ? itens[k].no.nome : itens[k].no.descricao) = Variante(m);
                       }});
        q.push_back({ref, "org.a11y.atspi.Component", "GetExtents",
                     [](DBusMessage* m) {
                       dbus_uint32_t tela = 0;  // screen coordinates
                       dbus_message_append_args(m, DBUS_TYPE_UINT32, &tela, DBUS_TYPE_INVALID);
                     },
                     [&, k](DBusMessage* m) { Extensao(m, itens[k].no); }});
        q.push_back({ref, kAcessivel, "GetChildren", {}, [&, k](DBusMessage* m) { itens[k].filhos = Refs(m); }});
      }
      Pergunta_(q);
      for (std::size_t k = nivel; k < fim; ++k) {
        Item& it = itens[k];
        if (it.no.papel.empty() && it.no.estados.empty()) it.mostra = false;  // gone meanwhile
        // Roots are exempt, since Le may have let them through on "visible" alone.
        if (it.pai >= 0 && !it.no.Tem("showing")) it.mostra = false;
        // The children of a hidden node are never queued, so its whole subtree is dropped without
        // a question.
        if (!it.mostra) continue;
        for (const Ref& f : it.filhos) itens.push_back({No{}, f, static_cast<int>(k), true, {}});
      }
      nivel = fim;
    }
    // The text of the fields, once their roles are known: its length
    // first, since a range beyond it is no question to ask.
    std::vector<std::size_t> campos;
    for (std::size_t k = 0; k < itens.size(); ++k)
      if (itens[k].mostra && ComTexto(itens[k].no.papel)) campos.push_back(k);
    // Indexed like itens. A field that gave no count stays at 0 and is not asked for its text.
    std::vector<dbus_int32_t> tamanhos(itens.size(), 0);
    std::vector<Pergunta> contas;
    for (std::size_t k : campos)
      contas.push_back({itens[k].ref, DBUS_INTERFACE_PROPERTIES, "Get",
                        [](DBusMessage* m) {
                          const char* i = "org.a11y.atspi.Text";
                          const char* p = "CharacterCount";
                          dbus_message_append_args(m, DBUS_TYPE_STRING, &i, DBUS_TYPE_STRING, &p, DBUS_TYPE_INVALID);
                        },
                        [&, k](DBusMessage* m) {
                          DBusMessageIter i, v;
                          if (m && dbus_message_iter_init(m, &i) && dbus_message_iter_get_arg_type(&i) == DBUS_TYPE_VARIANT) {
                            dbus_message_iter_recurse(&i, &v);
                            if (dbus_message_iter_get_arg_type(&v) == DBUS_TYPE_INT32) dbus_message_iter_get_basic(&v, &tamanhos[k]);
                          }
                        }});
    Pergunta_(contas);
    std::vector<Pergunta> textos;
    for (std::size_t k : campos)
      if (tamanhos[k] > 0)
        textos.push_back({itens[k].ref, "org.a11y.atspi.Text", "GetText",
                          [ate = tamanhos[k]](DBusMessage* m) {
                            // From 0 to the count just read: the whole text.
                            dbus_int32_t de = 0, fim = ate;
                            dbus_message_append_args(m, DBUS_TYPE_INT32, &de, DBUS_TYPE_INT32, &fim, DBUS_TYPE_INVALID);
                          },
                          [&, k](DBusMessage* m) { itens[k].no.texto = Texto(m); }});
    Pergunta_(textos);
    std::vector<Pergunta> letras;
    for (std::size_t k = 0; k < itens.size(); ++k)
      if (itens[k].mostra && ComLetra(itens[k].no.papel))
        letras.push_back({itens[k].ref, "org.a11y.atspi.Action", "GetKeyBinding",
                          [](DBusMessage* m) {
                            // Action 0 is the widget's first.
                            dbus_int32_t acao = 0;
                            dbus_message_append_args(m, DBUS_TYPE_INT32, &acao, DBUS_TYPE_INVALID);
                          },
                          [&, k](DBusMessage* m) {
                            // Set only when a reply came, so that "no letter" (an empty string)
                            // and "no answer" (no value) stay apart.
                            if (m) itens[k].no.tecla = Texto(m);
                          }});
    Pergunta_(letras);
    // The tree from the flat list: children after their parent, built from
    // the last to the first so that each is whole when it is moved.
    std::vector<std::vector<std::size_t>> filhosDe(itens.size());
    // Going upwards keeps each parent's children in the order the program gave them.
    for (std::size_t k = 0; k < itens.size(); ++k)
      if (itens[k].pai >= 0 && itens[k].mostra) filhosDe[static_cast<std::size_t>(itens[k].pai)].push_back(k);
    // A child's index is greater than its parent's, so an item has all its children by the time it
    // is moved itself. If 0 holds 1 and 2, and 1 holds 3, then 3 goes into 1 first, and 1 and 2
    // into 0 afterwards.
    for (std::size_t k = itens.size(); k-- > 0;)
      for (std::size_t f : filhosDe[k]) itens[k].no.filhos.push_back(std::move(itens[f].no));
    std::vector<No> r;
    // The roots are the first items, in the caller's order; the rest have been moved into them by
    // now.
    for (std::size_t k = 0; k < raizes.size(); ++k)
      if (itens[k].mostra) {
        r.push_back(std::move(itens[k].no));
        // Only now, with the window whole, can one walk set the places of all its nodes.
        NaJanela(r.back(), r.back().x, r.back().y);
      }
    return r;
  }
};

// Nothing is opened here, so a reader can be made before the bus can be reached; the first read
// connects, and may throw.
LeitorAcessivel::LeitorAcessivel(pid_t pid, std::string endereco) : pid_(pid), endereco_(std::move(endereco)) {}

LeitorAcessivel::~LeitorAcessivel() {
  // c_ is null when nothing was ever read. libdbus wants a private connection closed before its
  // last reference is dropped.
  if (c_ && c_->c) {
    dbus_connection_close(c_->c);
    dbus_connection_unref(c_->c);
  }
}

LeitorAcessivel::Conexao* LeitorAcessivel::Liga() {
  if (c_) return c_.get();
  static std::once_flag linhas;
  // Readers may run on several threads, and libdbus needs its locks set up before they do; once is
  // enough for the process.
  std::call_once(linhas, [] { dbus_threads_init_default(); });
  DBusError erro;
  dbus_error_init(&erro);
  // A private connection is not shared with other users of the same address, so no reader takes
  // replies meant for another.
  DBusConnection* c = dbus_connection_open_private(endereco_.c_str(), &erro);
  // The bus accepts no other call before this registration, which also gives the connection its
  // name.
  if (c && !dbus_bus_register(c, &erro)) {
    dbus_connection_close(c);
    dbus_connection_unref(c);
    c = nullptr;
  }
  if (!c) {
    // Copied out first, as dbus_error_free releases the message.
    const std::string e = erro.message ? erro.message : "?";
    dbus_error_free(&erro);
    throw Falha("cannot reach the accessibility bus: " + e);
  }
  // With this flag on, libdbus would end the test's own process when the bus goes away. Off, a
  // lost bus shows as questions without an answer.
  dbus_connection_set_exit_on_disconnect(c, FALSE);
  // Set only after the registration, so that a failed attempt leaves c_ null and the next call
  // tries again.
  c_ = std::make_unique<Conexao>();
  c_->c = c;
  return c_.get();
}

std::vector<No> LeitorAcessivel::Janelas() {
  Conexao* c = Liga();
  // Without a name there is no destination to ask, so a program that is not on the bus gives no
  // windows and no error.
  if (!c->Acha(pid_)) return {};
  return c->Le([](const std::vector<std::string>&) { return true; });
}

// The states are checked before any tree is read, so the windows that are not active cost one
// question each. Should more than one be active, the first in the program's order is returned.
std::optional<No> LeitorAcessivel::Ativa() {
  Conexao* c = Liga();
  if (!c->Acha(pid_)) return std::nullopt;
  auto r = c->Le([](const std::vector<std::string>& e) { return std::find(e.begin(), e.end(), "active") != e.end(); });
  if (r.empty()) return std::nullopt;
  return std::move(r.front());
}

} // namespace fora
