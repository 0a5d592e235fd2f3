#include "support/fora/varredura/Varredura.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>

namespace varredura {

namespace {

using fora::No;

std::string Desc(const No& n) {
  std::string s = n.papel + " \"" + (n.nome.empty() ? n.descricao : n.nome) + "\"";
  return s;
}

bool Mesmo(const No& a, const No& b) {
  return a.papel == b.papel && a.xJanela == b.xJanela && a.yJanela == b.yJanela && a.largura == b.largura &&
         a.altura == b.altura;
}

bool Controle(const No& n) {
  constexpr std::string_view papeis[] = {
      "push button", "text",   "password text", "combo box",  "radio button", "check box", "spin button",
      "table",       "list",   "tree",          "tree table", "page tab",     "slider",    "toggle button",
      "date editor", "editbar"};
  return n.Tem("focusable") && n.Tem("enabled") &&
         std::find(std::begin(papeis), std::end(papeis), n.papel) != std::end(papeis);
}

bool Editavel(const No& n) { return (n.papel == "text" || n.papel == "password text") && n.Tem("editable"); }

// The field a control is, where it is one: an editable drop-down's text is
// typed into as any field.
const No* Campo(const No& c) {
  if (Editavel(c)) return &c;
  if (c.papel == "combo box") return c.Busca([](const No& n) { return Editavel(n); });
  return nullptr;
}

// A page area (a preview's pages): the keyboard in an area of no role of its
// own that holds no control and takes most of the window. Starting there is
// sound: a clerk reads the pages first, and the arrows scroll them.
bool AreaDePaginas(const No& n, const No& janela) {
  return n.papel == "filler" && n.Tem("focused") && !n.Busca([&](const No& d) { return &d != &n && Controle(d); }) &&
         static_cast<long>(n.largura) * n.altura * 2 > static_cast<long>(janela.largura) * janela.altura;
}

// The controls of a window in reading order: rows from the top, each row
// from the left (a row: centres closer than half the smaller height).
std::vector<const No*> Controles(const No& janela) {
  std::vector<const No*> r = janela.Todos([](const No& n) { return Controle(n); });
  // A control inside another (a combo box's own text) is the outer one.
  std::erase_if(r, [&](const No* n) {
    return std::any_of(r.begin(), r.end(), [&](const No* o) {
      return o != n && o->Busca([&](const No& d) { return &d == n; }) != nullptr;
    });
  });
  std::stable_sort(r.begin(), r.end(), [](const No* a, const No* b) {
    const int ca = a->y + a->altura / 2, cb = b->y + b->altura / 2;
    if (std::abs(ca - cb) * 2 < std::min(a->altura, b->altura)) return a->x < b->x;
    return ca < cb;
  });
  return r;
}

bool Dentro(const No& focado, const No& alvo) {
  return alvo.Busca([&](const No& n) { return Mesmo(n, focado); }) != nullptr;
}

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Caixa(const No& a) { return a.papel == "alert"; }

bool Seletor(const No& janela) {
  return janela.Busca([](const No& n) { return n.papel == "text" && n.nome == "Nome do arquivo:"; }) != nullptr;
}

// The most Tab stops a window is walked through (the longest form has some
// ninety).
constexpr int kParadas = 150;

// The most reads of a window still changing (laying itself out) before it
// is taken as it is.
constexpr int kLeituras = 20;

// How long a page may take to turn (a wizard that reads the declarations
// first): beyond this the key turned nothing.
constexpr std::chrono::seconds kVirada{10};

} // namespace

void Resultado::Falha(const std::string& janela, const std::string& regra, const std::string& visto) {
  std::lock_guard l(m_);
  const auto tem = [](const std::string& em, const std::string& parte) {
    return parte.empty() || em.find(parte) != std::string::npos;
  };
  for (std::size_t k = 0; k < excecoes_.size(); ++k) {
    const Excecao& e = excecoes_[k];
    // The window by its title, as findings name it ("\"title\" (keys)"),
    // or a command by its keys.
    const bool mesma = janela == e.janela || janela.rfind("\"" + e.janela + "\" (", 0) == 0 ||
                       janela.rfind("box \"" + e.janela + "\" (", 0) == 0;
    if (mesma && regra == e.regra && tem(visto, e.visto) && tem(janela, e.caminho)) {
      excecoesVistas_.insert(k);
      cobertas_.push_back(janela + ": " + regra + ": " + visto + "; " + e.porque);
      return;
    }
  }
  falhas_.push_back({janela + ": " + regra, visto});
}
std::vector<std::string> Resultado::Excecoes() const {
  std::lock_guard l(m_);
  std::vector<std::string> r = cobertas_;
  std::sort(r.begin(), r.end());
  for (std::size_t k = 0; k < excecoes_.size(); ++k)
    if (!excecoesVistas_.count(k)) r.push_back("not met: " + excecoes_[k].janela + ": " + excecoes_[k].regra);
  return r;
}
void Resultado::Viu(const Vista& v) {
  std::lock_guard l(m_);
  vistas_.push_back(v);
}
// Sorted: the scenarios run at once and add in whatever order they end.
std::vector<std::string> Resultado::Falhas() const {
  std::lock_guard l(m_);
  std::vector<std::string> r;
  for (const auto& [falha, visto] : falhas_) r.push_back(falha);
  std::sort(r.begin(), r.end());
  return r;
}
std::vector<std::string> Resultado::Detalhes() const {
  std::lock_guard l(m_);
  std::vector<std::string> r;
  for (const auto& [falha, visto] : falhas_) r.push_back(falha + ": " + visto);
  std::sort(r.begin(), r.end());
  return r;
}
void Resultado::Anota(const std::string& janela, const std::string& regra, const std::string& porque) {
  std::lock_guard l(m_);
  const std::string linha = janela + ": " + regra + ": " + porque;
  // Told once however often the window is met.
  if (std::find(cobertas_.begin(), cobertas_.end(), linha) == cobertas_.end()) cobertas_.push_back(linha);
}
std::vector<Vista> Resultado::Vistas() const {
  std::lock_guard l(m_);
  std::vector<Vista> r = vistas_;
  std::stable_sort(r.begin(), r.end(), [](const Vista& a, const Vista& b) {
    return std::tie(a.caminho, a.titulo) < std::tie(b.caminho, b.titulo);
  });
  return r;
}

Varredura::Varredura(fora::Programa& p, const Reconhecedor& r, Resultado& resultado,
                     std::function<bool(const fora::No&)> principal)
    : p_(p), r_(r), resultado_(resultado), principal_(std::move(principal)) {}

std::string Varredura::ValorValido(const No& campo) {
  const std::string n = Minusculas(campo.nome + " " + campo.descricao);
  const auto tem = [&](const char* s) { return n.find(s) != std::string::npos; };
  if (tem("cnpj")) return "11222333000181";
  if (tem("cpf")) return "11144477735";
  // A PIS with its check digit that no worker of the sweep's declarations
  // has (a declared one brings the offer of that worker's data).
  if (tem("pis")) return "12000000020";
  // Codes their tables hold.
  if (tem("cbo") || tem("ocupa")) return "421125";
  if (tem("nacionalidade")) return "10";
  if (tem("instru")) return "07";
  if (tem("vínculo")) return "10";
  if (tem("cep")) return "01001000";
  if (tem("e-mail") || tem("email")) return "clerk@exemplo.com.br";
  // A declaration of 2009 is recorded in 2010.
  if (tem("gravação")) return "05032010";
  if (tem("prefixo")) return "01";
  if (tem("data") || tem("nascimento") || tem("admiss")) return "01012009";
  if (tem("munic")) return "3550308";
  // An area code of São Paulo, the municipality above, and a number of its
  // eight digits.
  if (tem("ddd")) return "11";
  if (tem("telefone") || tem("fone")) return "32345678";
  if (tem("remunera") || tem("valor")) return "1000,00";
  if (tem("horas")) return "44";
  if (tem("ano")) return "2009";
  // A name of two words at least.
  if (tem("nome") || tem("razão")) return "MARIA DA SILVA";
  return "1";
}

std::optional<char> Varredura::Letra(const No& n) const {
  if (n.tecla) {
    // "Alt+S"; a caption with no '&' gives none, whatever other windows
    // give the same caption.
    const std::string& t = *n.tecla;
    if (t.size() == 5 && t.rfind("Alt+", 0) == 0 && std::isalnum(static_cast<unsigned char>(t[4])))
      return static_cast<char>(std::tolower(static_cast<unsigned char>(t[4])));
    // Another key ("Alt+Right" of the file chooser's "Avançar") is a
    // shortcut, not a letter.
    return std::nullopt;
  }
  if (const auto l = r_.mnemonicos.find(n.nome); l != r_.mnemonicos.end()) return l->second;
  return std::nullopt;
}

No Varredura::Parada() {
  No a = Assentada();
  for (int k = 0; k < kLeituras; ++k) {
    p_.Sincroniza();
    const auto b = p_.Ativa();
    if (!b) return Assentada();
    if (b->Desenho() == a.Desenho()) return *b;
    a = *b;
  }
  return a;
}

std::string Varredura::Classe(const No& janela) {
  std::string herdada;
  unsigned long id = 0;
  std::swap(herdada, herdada_);
  std::swap(id, idHerdado_);
  if (!herdada.empty())
    if (const auto jx = p_.TelaDele().Ativa(); jx && jx->id == id) return herdada;
  // The toolkit's file chooser is none of the program's windows, whatever
  // words it shares with the window that opened it.
  if (Seletor(janela)) return {};
  return r_.Classe(janela);
}

void Varredura::Herda(const std::string& classe) {
  const auto jx = p_.TelaDele().Ativa();
  herdada_ = jx ? classe : std::string();
  idHerdado_ = jx ? jx->id : 0;
}

namespace {
// What a page shows, states and places left out: the widgets' roles and names.
std::string Forma(const No& n) {
  std::string s = n.papel + "|" + n.nome + "\n";
  for (const No& f : n.filhos) s += Forma(f);
  return s;
}
} // namespace

bool Varredura::Virou(const No& antes) {
  const std::string forma = Forma(antes);
  return p_.TelaDele().Espera(
      [&] {
        const auto n = p_.Ativa();
        return !p_.Vivo() || (n && (n->nome != antes.nome || Caixa(*n) || Forma(*n) != forma));
      },
      fora::Daqui(kVirada));
}

No Varredura::Assentada() {
  p_.Sincroniza();
  p_.TelaDele().SincronizaGerenciador(fora::Daqui(std::chrono::seconds(30)));
  p_.Sincroniza();
  if (auto a = p_.Ativa()) return *a;
  return p_.EsperaAtiva([](const No&) { return true; }, "a window with the keyboard");
}

void Varredura::ConfereCaixa(const fora::Caixa& c, const std::string& caminho) {
  resultado_.Viu({"", c.titulo, caminho});
  const std::string nome = "box \"" + c.Texto() + "\" (" + caminho + ")";
  if (c.focado.empty()) resultado_.Falha(nome, "a button has the keyboard", "none of " + std::to_string(c.botoes.size()) + " buttons is focused");
  if (c.padrao.empty()) resultado_.Falha(nome, "a default button", "no button is the default");
}

// Answers the box in front "Sim" (or the only button it has): Tab to it,
// then Enter.
static void RespondeSim(fora::Programa& p) {
  for (int k = 0; k < 6; ++k) {
    const auto c = p.CaixaAberta();
    if (!c) return;
    if (c->focado == "Sim" || c->focado == "OK" || c->focado == "Ok" || c->botoes.size() == 1) {
      p.Tecla("Return");
      return;
    }
    p.Tecla("Tab");
  }
  p.Tecla("Return");
}

bool Varredura::Fecha(const std::string& nome, const std::string& caminho) {
  for (int k = 0; k < 3; ++k) {
    const No a = Assentada();
    if (a.nome != nome || Principal(a)) return true;
    p_.Tecla(Caixa(a) ? "Escape" : "Alt+F4");
    if (const No b = Assentada(); Caixa(b)) RespondeSim(p_);
  }
  No a = Assentada();
  if (a.nome == nome && !Principal(a)) {
    resultado_.Falha("\"" + nome + "\" (" + caminho + ")", "the window can be closed", "still up after Esc and Alt+F4");
    // A window that makes the clerk wait (a countdown) is closed by its button once it is enabled.
    const auto fecha = [](const No& n) {
      return n.papel == "push button" && n.Tem("enabled") &&
             (n.nome == "Ok" || n.nome == "OK" || n.nome == "Fechar" || n.nome == "Cancelar" || n.nome == "Sair");
    };
    try {
      a = p_.EsperaAtiva([&](const No& j) { return j.nome != nome || j.Busca(fecha); }, "a button that closes " + nome);
      if (a.nome == nome) {
        const No botao = *a.Busca(fecha);
        p_.TabAte([&](const No& n) { return Mesmo(n, botao); }, "the button " + botao.nome, 60);
        p_.Tecla("space");
      }
    } catch (const fora::Falha&) {
      return false;
    }
    a = Assentada();
    return a.nome != nome || Principal(a);
  }
  return true;
}

bool Varredura::SeAbriu(const std::string& titulo, const std::string& caminho, int profundidade) {
  No b = Assentada();
  if (b.nome == titulo && !Caixa(b)) return true;
  if (Principal(b)) return false;
  // A box is checked and answered here: the window behind it is the one
  // being walked, not a new one to check from its start.
  for (int k = 0; k < 4 && Caixa(b); ++k) {
    if (const auto c = p_.CaixaAberta()) ConfereCaixa(*c, caminho);
    p_.Tecla("Escape");
    b = Assentada();
    if (Caixa(b)) {
      p_.Tecla("Return");
      b = Assentada();
    }
  }
  if (b.nome == titulo && !Caixa(b)) return true;
  if (Principal(b)) return false;
  ConfereEFecha(caminho, profundidade + 1);
  No c = Assentada();
  // A box the opener shows as the keyboard comes back (its field checked)
  // is checked and answered as above.
  for (int k = 0; k < 4 && Caixa(c); ++k) {
    if (const auto cx = p_.CaixaAberta()) ConfereCaixa(*cx, caminho + " > back in \"" + titulo + "\"");
    p_.Tecla("Escape");
    c = Assentada();
    if (Caixa(c)) {
      p_.Tecla("Return");
      c = Assentada();
    }
  }
  return c.nome == titulo && !Caixa(c);
}

namespace {

// A button that ends its window (its answer, a page turned) or does the
// window's work on the clerk's files: not pressed to see what it opens.
bool SoFecha(const std::string& nome) {
  constexpr std::string_view fecham[] = {"Ok",     "OK",       "Cancelar", "Fechar", "Sair", "Concluir",
                                         "Finalizar", "Voltar", "< Voltar", "Sim",    "Não",  "Retornar"};
  if (std::find(std::begin(fecham), std::end(fecham), nome) != std::end(fecham) || nome.rfind("Avançar", 0) == 0)
    return true;
  constexpr std::string_view trabalham[] = {"exclu",  "apag",  "remov",  "elimin", "grav",      "salv",   "transmit",
                                            "import", "restaur", "inici", "imprim", "confirm",  "repar",  "index",
                                            "particion", "analis", "copi", "transfer", "execut"};
  const std::string n = Minusculas(nome);
  return std::any_of(std::begin(trabalham), std::end(trabalham),
                     [&](std::string_view t) { return n.find(t) != std::string::npos; });
}

} // namespace

bool Varredura::Botoes(const std::string& titulo, const std::string& caminho, int profundidade) {
  std::vector<No> botoes;
  {
    const No agora = Assentada();
    for (const No* c : Controles(agora))
      if (c->papel == "push button" && !c->nome.empty() && !SoFecha(c->nome)) botoes.push_back(*c);
  }
  for (const No& botao : botoes) {
    const No agora = Assentada();
    if (agora.nome != titulo) return false;
    if (!agora.Busca([&](const No& n) { return Mesmo(n, botao) && n.nome == botao.nome && Controle(n); })) continue;
    try {
      p_.TabAte([&](const No& n) { return Mesmo(n, botao); }, "the button " + botao.nome, kParadas);
      p_.Tecla("space");
    } catch (const fora::Falha&) {
      const auto l = Letra(botao);
      if (!l) continue;  // no way there by keys: a failure of its own
      p_.Tecla(std::string("Alt+") + *l);
    }
    if (!SeAbriu(titulo, caminho + " > " + Desc(botao), profundidade)) return false;
  }
  return true;
}

bool Varredura::Escolhas(const No& janela, const No& radio, const std::string& caminho, int profundidade) {
  const No* achado = janela.Busca([&](const No& n) { return Mesmo(n, radio); });
  const No* grupo = achado ? janela.PaiDe(achado) : nullptr;
  if (!grupo) return true;
  std::vector<No> irmas;
  for (const No& n : grupo->filhos)
    if (n.papel == "radio button" && Controle(n)) irmas.push_back(n);
  if (irmas.size() < 2) return true;
  std::string chave;
  for (const No& n : irmas) chave += n.nome + "|" + std::to_string(n.x) + "," + std::to_string(n.y) + ";";
  if (!grupos_.insert(chave).second) return true;
  // Down the choices to the last, then up to the first, then back to where
  // the keyboard was: each choice taken once by the arrows, as a clerk does.
  std::size_t atual = 0;
  while (atual < irmas.size() && !Mesmo(irmas[atual], radio)) ++atual;
  if (atual == irmas.size()) return true;
  const std::size_t de = atual;
  std::vector<std::size_t> rota;
  for (std::size_t k = atual + 1; k < irmas.size(); ++k) rota.push_back(k);
  for (std::size_t k = irmas.size() - 1; k-- > 0;) rota.push_back(k);
  for (std::size_t k = 1; k <= de; ++k) rota.push_back(k);
  std::set<std::size_t> tomadas{de};
  for (const std::size_t alvo : rota) {
    const No& de_ = irmas[atual];
    const No& para = irmas[alvo];
    const int dx = para.x - de_.x, dy = para.y - de_.y;
    p_.Tecla(std::abs(dy) > std::abs(dx) ? (dy > 0 ? "Down" : "Up") : (dx > 0 ? "Right" : "Left"));
    const std::string aqui = caminho + " > the choice " + Desc(para);
    if (tomadas.insert(alvo).second) {
      if (!SeAbriu(janela.nome, aqui, profundidade)) return false;
    }
    const auto foco = p_.Focado();
    if (!foco || !Mesmo(*foco, para)) return true;  // the arrows go elsewhere: Tab checks the rest
    atual = alvo;
  }
  return true;
}

void Varredura::ConfereEFecha(const std::string& caminho, int profundidade) {
  No a = Parada();
  if (Principal(a)) {
    if (profundidade == 0) {
      resultado_.Viu({Classe(a), a.nome, caminho});
      if (const auto jx = p_.TelaDele().Ativa(); jx && !jx->DentroDe(p_.TelaDele().Largura(), p_.TelaDele().Altura()))
        resultado_.Falha("\"" + a.nome + "\" (" + caminho + ")", "lies whole on the screen", jx->Descreve());
    }
    return;
  }
  if (const auto jx = p_.TelaDele().Ativa(); jx && !jx->DentroDe(p_.TelaDele().Largura(), p_.TelaDele().Altura()))
    resultado_.Falha("\"" + a.nome + "\" (" + caminho + ")", "lies whole on the screen", jx->Descreve());

  if (Caixa(a)) {
    if (const auto c = p_.CaixaAberta()) ConfereCaixa(*c, caminho);
    p_.Tecla("Escape");
    No b = Assentada();
    if (Caixa(b) && b.nome == a.nome) {
      resultado_.Falha("box \"" + a.nome + "\" (" + caminho + ")", "Esc closes the box", "it stays");
      p_.Tecla("Return");
      b = Assentada();
    }
    if (!Principal(b) && profundidade < 4 && b.nome != a.nome) ConfereEFecha(caminho + " > box answered", profundidade + 1);
    return;
  }

  // A window that gives the keyboard to a field once it has laid itself out
  // is read again when it does; none within the bound is a failure below.
  if (!a.Focado()) {
    try {
      p_.EsperaAtiva([&](const No& n) { return n.nome == a.nome && n.Focado(); }, "a focused widget in " + a.nome,
                     std::chrono::seconds(10));
      a = Parada();
    } catch (const fora::Falha&) {
    }
  }
  const std::string classe = Classe(a);
  resultado_.Viu({classe, a.nome, caminho, r_.Textos(a, classe)});
  // Named by its title and the keys that led to it, never by the class told
  // from its texts: the same window is then named alike on every run.
  const std::string nome = "\"" + a.nome + "\" (" + caminho + ")";

  // The first focus.
  const std::vector<const No*> ctl = Controles(a);
  const No* f = a.Focado();
  if (!f) {
    resultado_.Falha(nome, "the focus is visible", "no widget has the keyboard as it opens");
  } else if (!ctl.empty()) {
    const No* campo = nullptr;
    for (const No* c : ctl)
      if (!campo) campo = Campo(*c);
    // A choice of radio buttons is one stop: the keyboard is on its chosen one.
    const No* grupo = a.PaiDe(ctl.front());
    const bool naEscolha = ctl.front()->papel == "radio button" && f->papel == "radio button" &&
                           (f->Tem("checked") || (grupo && std::any_of(grupo->filhos.begin(), grupo->filhos.end(),
                                                                      [&](const No& n) { return Mesmo(n, *f); })));
    // A page with nothing to fill (buttons only, or a tick) starts on its default button.
    const bool semCampos = std::none_of(ctl.begin(), ctl.end(), [](const No* c) {
      return c->papel != "push button" && c->papel != "check box";
    });
    const bool noPadrao = semCampos && f->papel == "push button" && f->Tem("is-default");
    // A field on the first field's row (a street and its number) counts as first.
    const bool naPrimeiraLinha = campo && Editavel(*f) &&
                                 std::abs((f->y + f->altura / 2) - (campo->y + campo->altura / 2)) < std::max(f->altura, campo->altura);
    // A row of tabs has the keyboard as a whole: on it, the keyboard is on its first tab.
    const bool naFileiraDeAbas = f->papel == "page tab list" && Dentro(*ctl.front(), *f);
    if (!Dentro(*f, *ctl.front()) && !(campo && Dentro(*f, *campo)) && !naEscolha && !noPadrao && !naPrimeiraLinha &&
        !AreaDePaginas(*f, a) && !naFileiraDeAbas)
      resultado_.Falha(nome, "the first focus is on the first field or the first control",
                       "on " + Desc(*f) + "; the first control in reading order is " + Desc(*ctl.front()) +
                           (campo ? ", the first field " + Desc(*campo) : std::string()));
  }

  // Tab through every stop and back.
  if (f) {
    const No inicio = *f;
    std::vector<No> paradas{inicio};
    bool volta = false;
    const bool assistente = a.Busca([](const No& n) {
      return n.papel == "push button" && n.Tem("enabled") && n.nome.rfind("Avançar", 0) == 0;
    }) != nullptr;
    // What a stop opens besides Tab: each choice of a set of radio buttons
    // (outside a wizard, whose choices lead to its pages, below), and F4 in
    // a field. False when the window is gone after it.
    // The toolkit's file chooser opens nothing of the program's: only its
    // focus, its buttons and Esc are the program's business.
    const bool seletor = Seletor(a);
    const auto alcanca = [&](const No& g) {
      if (profundidade >= 3 || seletor) return true;
      if (g.papel == "radio button" && !assistente) return Escolhas(Assentada(), g, caminho, profundidade);
      if (Editavel(g)) {
        p_.Tecla("F4");
        if (!SeAbriu(a.nome, caminho + " > F4 in " + Desc(g), profundidade)) return false;
        // A pop-up of the field's own (a calendar) is put away.
        if (const auto foco = p_.Focado(); !foco || !Mesmo(*foco, g)) p_.Tecla("Escape");
      }
      return true;
    };
    if (!alcanca(inicio)) return;
    for (int k = 0; k < kParadas && !volta; ++k) {
      p_.Tecla("Tab");
      No b = Assentada();
      // A field's error box: answered, the field it puts the keyboard in
      // given a valid value, and on. A box after that value is another
      // field's (a page's check names the next empty one), up to a few; the
      // same box again means the value was not taken.
      bool preso = false;
      for (int caixas = 0; Caixa(b) && !preso; ++caixas) {
        const auto c = p_.CaixaAberta();
        if (c) ConfereCaixa(*c, caminho + " > Tab from " + Desc(paradas.back()));
        p_.Tecla("Return");
        // The window has the keyboard again before the value is typed: keys
        // sent while the box goes would reach the box. The field refused is
        // the one the keyboard is back in, else the one left.
        No campo = paradas.back();
        try {
          const No de = p_.EsperaAtiva([&](const No& n) { return n.nome == a.nome && !Caixa(n) && n.Focado(); },
                                       "\"" + a.nome + "\" after its box", std::chrono::seconds(10));
          if (const No* aqui = de.Focado();
              aqui && (Editavel(*aqui) || aqui->papel == "radio button" || aqui->papel == "check box" ||
                       aqui->papel == "combo box"))
            campo = *aqui;
        } catch (const fora::Falha&) {
        }
        // A notice that let the keyboard go on (a year without pay, told
        // once the last month is left) refused nothing.
        if (c && c->titulo == "Informação" && !(Mesmo(campo, paradas.back()) && campo.nome == paradas.back().nome)) {
          b = Assentada();
          break;
        }
        // A choice is made by Space; a field gets a value it takes.
        const bool escolha = campo.papel == "radio button" || campo.papel == "check box";
        const bool lista = campo.papel == "combo box";
        const std::string valor = escolha ? "Space" : lista ? "Down" : ValorValido(campo);
        if (escolha) {
          p_.Tecla("space");
        } else if (lista) {
          p_.Tecla("Down");  // the next item of the drop-down list chosen
        } else {
          p_.Tecla("Ctrl+a");
          p_.Digita(valor);
        }
        p_.Tecla("Tab");
        b = Assentada();
        if (!Caixa(b)) break;
        const auto outra = p_.CaixaAberta();
        const std::string texto = outra ? outra->Texto() : b.nome;
        if ((c && texto == c->Texto()) || caixas == 5) {
          resultado_.Falha(nome, "a field's error box is answered, the field given a valid value, and the walk goes on",
                           "after \"" + valor + "\" in " + Desc(campo) + " a box came again: \"" + texto + "\"" +
                               (c && texto != c->Texto() ? " (the one before: \"" + c->Texto() + "\")" : std::string()));
          p_.Tecla("Return");
          preso = true;
        }
      }
      if (preso) break;
      if (b.nome != a.nome || b.papel != a.papel) {
        // Gone meanwhile: a window that closes itself once its work is done
        // (a progress window); the clock, not the key, may have closed it.
        if (Principal(b)) return;
        if (profundidade < 4) ConfereEFecha(caminho + " > Tab from " + Desc(paradas.back()), profundidade + 1);
        b = Assentada();
        if (b.nome != a.nome) {
          resultado_.Falha(nome, "the window opened by leaving a field closes back to it", "now in \"" + b.nome + "\"");
          return;
        }
      }
      const No* g = b.Focado();
      if (!g) {
        resultado_.Falha(nome, "the focus is visible at every Tab stop",
                         "after " + Desc(paradas.back()) + " no widget has the keyboard");
        paradas.push_back(No{});
        continue;
      }
      // A form of pages: Tab goes on from a page's last field to the next
      // page, and from the last page through the buttons and the page tabs
      // back into the page shown; the clerk turns back to the earlier
      // pages by their tabs. So a cycle through the page tabs is whole.
      const auto ja = std::find_if(paradas.begin() + 1, paradas.end(),
                                   [&](const No& n) { return Mesmo(n, *g) && n.nome == g->nome; });
      const bool porPagina =
          ja != paradas.end() && std::any_of(ja, paradas.end(), [](const No& n) {
            return n.papel == "page tab" || n.papel == "page tab list";
          });
      if (Mesmo(*g, inicio) || porPagina) {
        volta = true;
      } else {
        paradas.push_back(*g);
        if (!alcanca(paradas.back())) {
          const No c = Assentada();
          if (!Principal(c)) resultado_.Falha(nome, "the window opened from a field or a choice closes back to it", "now in \"" + c.nome + "\"");
          return;
        }
      }
    }
    if (!volta) {
      std::string s;
      for (std::size_t k = 0; k < paradas.size() && k < 12; ++k) s += (k ? ", " : "") + Desc(paradas[k]);
      resultado_.Falha(nome, "Tab comes back to the first stop",
                       "not within " + std::to_string(kParadas) + " Tabs: " + s + (paradas.size() > 12 ? ", ..." : ""));
    }
    // A button counts when it is enabled before and after the walk (a
    // preview's page buttons follow the page being laid out).
    const No depoisDoPasseio = Assentada();
    for (const No* botao : a.Todos([](const No& n) { return n.papel == "push button" && Controle(n); }))
      if (depoisDoPasseio.Busca([&](const No& n) { return Mesmo(n, *botao) && n.nome == botao->nome && Controle(n); }) &&
          std::none_of(paradas.begin(), paradas.end(), [&](const No& n) { return Mesmo(n, *botao); }) &&
          !Letra(*botao))
        resultado_.Falha(nome, "every button is reached by Tab or an Alt letter",
                         Desc(*botao) + " is no Tab stop and has no letter");
  }

  // No Alt letter shared by two commands of the window; a command turned
  // off takes no letter (the file chooser's "Avançar" with no folder to go
  // forward to).
  std::map<char, std::set<std::string>> porLetra;
  for (const No* n : a.Todos([](const No& n) {
         return (n.papel == "push button" || n.papel == "radio button" || n.papel == "check box" ||
                 n.papel == "page tab") &&
                n.Tem("enabled");
       }))
    if (const auto l = Letra(*n)) porLetra[*l].insert(n->nome);
  for (const auto& [letra, nomes] : porLetra)
    if (nomes.size() > 1) {
      std::string s;
      for (const std::string& n : nomes) s += (s.empty() ? "\"" : ", \"") + n + "\"";
      resultado_.Falha(nome, "no Alt letter shared on a window", std::string("Alt+") + static_cast<char>(std::toupper(letra)) + ": " + s);
    }

  // What the window's own buttons open.
  if (profundidade < 3 && !Seletor(a) && !Botoes(a.nome, caminho, profundidade)) return;

  // The next page of a wizard, and the window Enter opens from a list.
  if (profundidade < 12) {
    const No agora = Assentada();
    if (agora.nome != a.nome) return;
    const No* avancar = agora.Busca([](const No& n) {
      return n.papel == "push button" && n.Tem("enabled") && n.nome.rfind("Avançar", 0) == 0;
    });
    const No* lista = agora.Busca([](const No& n) { return n.papel == "table" && Controle(n); });
    // Reached by Tab, else by its Alt letter (a button no Tab reaches is
    // a failure of its own above).
    const auto segue = [&](const No& alvo, const std::string& tecla, const std::string& como) {
      No antes;
      try {
        p_.TabAte([&](const No& n) { return Mesmo(n, alvo); }, como, kParadas);
        antes = Assentada();
        p_.Tecla(tecla);
      } catch (const fora::Falha& e) {
        const auto l = Letra(alvo);
        if (!l) return;
        antes = Assentada();
        p_.Tecla(std::string("Alt+") + *l);
      }
      if (Virou(antes)) ConfereEFecha(caminho + " > " + como, profundidade + 1);
    };
    // A page whose choice leads to other pages: each choice in turn, for as
    // long as the page is there to come back to.
    std::vector<No> escolhas;
    for (const No* n : agora.Todos([](const No& n) { return n.papel == "radio button" && Controle(n); }))
      escolhas.push_back(*n);
    if (avancar && escolhas.size() >= 2 && profundidade < 3) {
      for (const No& escolha : escolhas) {
        const No pagina = Assentada();
        if (pagina.nome != a.nome || !pagina.Busca([&](const No& n) { return Mesmo(n, escolha); })) break;
        try {
          p_.TabAte([&](const No& n) { return n.papel == "radio button"; }, "the choice", kParadas);
          for (int k = 0; k < static_cast<int>(escolhas.size()) * 2; ++k) {
            const auto foco = p_.Focado();
            if (foco && Mesmo(*foco, escolha)) break;
            p_.Tecla("Down");
          }
          p_.Tecla("space");
        } catch (const fora::Falha& e) {
          resultado_.Falha(nome, "Tab reaches the choice", e.what());
          break;
        }
        const No escolhida = Assentada();
        const No* botao = escolhida.Busca([](const No& n) {
          return n.papel == "push button" && n.Tem("enabled") && n.nome.rfind("Avançar", 0) == 0;
        });
        if (!botao) break;
        const No alvo = *botao;
        const auto l = Letra(alvo);
        if (!l) break;
        Herda(classe);
        p_.Tecla(std::string("Alt+") + *l);
        if (Virou(escolhida))
          ConfereEFecha(caminho + " > \"" + escolha.nome + "\", \"" + alvo.nome + "\"", profundidade + 1);
      }
    } else if (avancar) {
      Herda(classe);
      segue(*avancar, "space", "\"" + avancar->nome + "\"");
    }
    if (!avancar && lista && lista->Busca([](const No& n) { return n.papel == "table cell"; }))
      segue(*lista, "Return", "Enter in the list");
  }

  // Esc: asks first when something was typed; closes.
  const No atual = Assentada();
  if (atual.nome != a.nome) return;
  if (const auto e = escProprio.find(a.nome); e != escProprio.end()) {
    resultado_.Anota("\"" + a.nome + "\"", "Esc closes the window", e->second);
    Fecha(a.nome, caminho);
    return;
  }
  const No* campo = nullptr;
  for (const No* c : Controles(atual))
    if (!campo) campo = Campo(*c);
  // What a search filters by, or a file chooser's name, is no data to lose.
  if (buscas.count(a.nome) || Seletor(atual)) campo = nullptr;
  std::optional<No> digitado;
  if (campo) {
    const No alvo = *campo;
    try {
      p_.TabAte([&](const No& n) { return Mesmo(n, alvo); }, "the first field", 60);
      p_.Tecla("End");
      p_.Digita("7");
      // A box that takes no typing there (read-only, full) has nothing typed.
      const No depois = Assentada();
      if (const No* n = depois.Busca([&](const No& x) { return Mesmo(x, alvo) && x.nome == alvo.nome; });
          n && n->texto.find('7') != std::string::npos && n->texto != alvo.texto)
        digitado = alvo;
    } catch (const fora::Falha& e) {
      resultado_.Falha(nome, "Tab reaches the first field", e.what());
    }
  }
  const auto essa = p_.TelaDele().Ativa();
  for (int esc = 0; esc < 2; ++esc) {
    p_.Tecla("Escape");
    const No b = Assentada();
    // A box that comes once the window is gone is the opener's (a field
    // there checked as the keyboard comes back), not this window's question.
    const auto janelas = p_.Janelas();
    const bool aindaAqui = !essa || std::any_of(janelas.begin(), janelas.end(), [&](const fora::JanelaX& j) {
      return j.id == essa->id && j.visivel;
    });
    if (Caixa(b) && aindaAqui) {
      if (const auto c = p_.CaixaAberta()) ConfereCaixa(*c, caminho + " > Esc");
      p_.Tecla("Escape");  // "Não"
      No c = Assentada();
      if (Caixa(c)) {
        resultado_.Falha(nome, "Esc answers \"Não\" to its question", "the box stays");
        p_.Tecla("Return");
        c = Assentada();
      }
      if (c.nome != a.nome) {
        resultado_.Falha(nome, "\"Não\" to the question keeps the window", "it closed; the box: \"" + b.nome + "\"");
        return;
      }
      if (digitado && esc == 0) {
        const No* n = c.Busca([&](const No& x) { return Mesmo(x, *digitado) && x.nome == digitado->nome; });
        if (n && n->texto.find('7') == std::string::npos)
          resultado_.Falha(nome, "\"Não\" keeps what was typed", Desc(*digitado) + " reads \"" + n->texto + "\"");
      }
      p_.Tecla("Escape");
      if (Caixa(Assentada())) RespondeSim(p_);
      break;
    }
    if (b.nome != a.nome || Principal(b)) {
      if (digitado)
        resultado_.Falha(nome, "Esc asks first when something was typed",
                         "the window closed with \"7\" typed in " + Desc(*digitado) + ", no question");
      return;
    }
    if (!digitado || esc == 1) {
      resultado_.Falha(nome, "Esc closes the window", esc == 1 ? "still up after two Esc" : "still up after Esc");
      break;
    }
  }
  Fecha(a.nome, caminho);
}

std::vector<std::string> Varredura::ItensDoMenu(int menu) {
  p_.Tecla("Alt_L");
  for (int i = 0; i < menu; ++i) p_.Tecla("Right");
  p_.Tecla("Down");
  const No a = Assentada();
  std::vector<std::string> r;
  const No* popup = a.Busca([](const No& n) { return n.papel == "popup menu" || n.papel == "menu"; });
  if (popup)
    for (const No& n : popup->filhos)
      // A setting ticked on and off opens nothing.
      if (n.papel == "menu item" && n.Tem("enabled") && !n.Tem("checkable")) r.push_back(n.nome);
  if (!popup && !Principal(a)) {
    // A command of the bar itself ran: its window is put away.
    Fecha(a.nome, "reading the menus");
    return r;
  }
  p_.Tecla("Escape");
  p_.Tecla("Escape");
  return r;
}

bool Varredura::Segue(int menu, const std::string& nomeMenu, const std::vector<std::string>& itens) {
  std::string caminho = nomeMenu;
  for (const std::string& i : itens) caminho += " > " + i;
  if (!Principal(Assentada())) return false;
  p_.Tecla("Alt_L");
  for (int i = 0; i < menu; ++i) p_.Tecla("Right");
  if (itens.empty()) p_.Tecla("Return");  // a command of the bar itself
  else p_.Tecla("Down");
  for (std::size_t nivel = 0; nivel < itens.size(); ++nivel) {
    if (nivel > 0) p_.Tecla("Right");  // into the submenu
    bool achou = false;
    for (int k = 0; k < 40 && !achou; ++k) {
      const auto a = p_.Ativa();
      const No* f = a ? a->Focado() : nullptr;
      if (f && f->papel == "menu item" && f->nome == itens[nivel]) achou = true;
      else p_.Tecla("Down");
    }
    if (!achou) {
      resultado_.Falha(caminho, "the menu item is reached by the arrows", "Down never came to \"" + itens[nivel] + "\"");
      for (std::size_t k = 0; k <= nivel + 1; ++k) p_.Tecla("Escape");
      return Principal(Assentada());
    }
  }
  if (!itens.empty()) p_.Tecla("Return");
  No b = Assentada();
  if (Principal(b) && !itens.empty()) {
    // An item that opens a submenu: each of its items in turn.
    const No* sub = nullptr;
    for (const No* m : b.Todos([](const No& n) { return n.papel == "popup menu" || n.papel == "menu"; }))
      if (std::none_of(m->filhos.begin(), m->filhos.end(), [&](const No& n) { return n.nome == itens.back(); }) &&
          std::any_of(m->filhos.begin(), m->filhos.end(), [](const No& n) { return n.papel == "menu item"; }))
        sub = m;
    if (sub) {
      std::vector<std::string> subitens;
      for (const No& n : sub->filhos)
        if (n.papel == "menu item" && n.Tem("enabled")) subitens.push_back(n.nome);
      for (std::size_t k = 0; k < itens.size() + 2; ++k) p_.Tecla("Escape");
      for (const std::string& s : subitens) {
        std::vector<std::string> mais = itens;
        mais.push_back(s);
        if (!Segue(menu, nomeMenu, mais)) return false;
      }
      return Principal(Assentada());
    }
  }
  if (Principal(b)) {
    try {
      b = p_.EsperaAtiva([&](const No& n) { return !Principal(n); }, "a window opened by " + caminho,
                         std::chrono::seconds(20));
    } catch (const fora::Falha&) {
      std::string outras;
      for (const fora::JanelaX& j : p_.Janelas())
        if (j.visivel && !j.ativa) outras += (outras.empty() ? "; not in front: \"" : ", \"") + j.titulo + "\"";
      resultado_.Falha(caminho, "the command opens a window with the keyboard", "none came" + outras);
      return false;  // whatever it did, the next command starts afresh
    }
  }
  ConfereEFecha(caminho, 0);
  for (int k = 0; k < 4; ++k) {
    const No c = Assentada();
    if (Principal(c)) return true;
    resultado_.Falha(caminho, "closing its windows goes back to the main window", "now in \"" + c.nome + "\"");
    if (!Fecha(c.nome, caminho)) return false;
  }
  return Principal(Assentada());
}

} // namespace varredura

namespace varredura {

std::vector<std::string> Varredura::Menus() {
  const No a = Assentada();
  std::vector<std::string> r;
  if (const No* barra = a.Com("menu bar"))
    for (const No& n : barra->filhos)
      if (n.papel == "menu item") r.push_back(n.nome);
  return r;
}

namespace {

// The main window, whatever its title says (the declaration open): the
// program's frame with a menu bar.
bool EPrincipal(const No& n) { return n.papel == "frame" && n.Com("menu bar") != nullptr; }

} // namespace

void Percorre(const Roteiro& roteiro, const Reconhecedor& r, Resultado& resultado) {
  std::vector<std::string> menus;
  std::vector<std::vector<std::string>> itens;
  {
    auto i = roteiro.instalacao();
    fora::Tela tela;
    fora::Programa p(*i, tela);
    roteiro.abre(p);
    Varredura v(p, r, resultado, EPrincipal);
    v.Confere("the start of the sweep");
    menus = v.Menus();
    for (std::size_t m = 0; m < menus.size(); ++m) itens.push_back(v.ItensDoMenu(static_cast<int>(m)));
  }
  if (menus.empty()) resultado.Falha("the main window", "has a menu bar read by keys", "no menu seen");
  std::vector<fora::Cenario> cenarios;
  for (std::size_t m = 0; m < menus.size(); ++m) {
    if (!roteiro.soMenus.empty() && !roteiro.soMenus.count(menus[m])) continue;
    const std::string nomeMenu = roteiro.estado.empty() ? menus[m] : roteiro.estado + ": " + menus[m];
    cenarios.push_back({nomeMenu, [&, m, nomeMenu] {
                          auto i = roteiro.instalacao();
                          fora::Tela tela;
                          std::unique_ptr<fora::Programa> p;
                          std::unique_ptr<Varredura> v;
                          std::string titulo;
                          const auto inicia = [&] {
                            v.reset();
                            p.reset();
                            p = std::make_unique<fora::Programa>(*i, tela);
                            roteiro.abre(*p);
                            titulo = p->Ativa()->nome;
                            v = std::make_unique<Varredura>(*p, r, resultado, EPrincipal);
                            v->buscas = roteiro.buscas;
                            v->escProprio = roteiro.escProprio;
                          };
                          inicia();
                          if (itens[m].empty()) {  // a command of the bar itself
                            v->Segue(static_cast<int>(m), nomeMenu, {});
                            return;
                          }
                          for (const std::string& item : itens[m]) {
                            if (roteiro.naoSeguidos.count(menus[m] + " > " + item)) continue;
                            // The next command starts from the state the sweep chose:
                            // one that closed the declaration gets a program again.
                            const bool volta = v->Segue(static_cast<int>(m), nomeMenu, {item});
                            const auto a = p->Ativa();
                            if (!volta || !a || a->nome != titulo) inicia();
                          }
                        }});
  }
  for (const Destino& d : roteiro.destinos)
    cenarios.push_back({d.caminho, [&] {
                          auto i = d.instalacao ? d.instalacao() : roteiro.instalacao();
                          fora::Tela tela;
                          fora::Programa p(*i, tela);
                          roteiro.abre(p);
                          d.leva(p);
                          Varredura v(p, r, resultado, EPrincipal);
                          v.buscas = roteiro.buscas;
                          v.Confere(d.caminho);
                        }});
  fora::EmParalelo(cenarios);
}

std::vector<std::string> NaoAlcancadas(const Reconhecedor& r, const Resultado& resultado,
                                       const std::map<std::string, std::string>& fora) {
  std::set<std::string> vistas;
  for (const Vista& v : resultado.Vistas()) vistas.insert(v.classe);
  std::vector<std::string> faltam;
  for (const ClasseJanela& c : r.Classes())
    if (!vistas.count(c.nome) && !fora.count(c.nome)) faltam.push_back(c.nome + " (" + c.arquivo + ")");
  return faltam;
}

} // namespace varredura
