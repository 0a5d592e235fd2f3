/*
 * Drives one run of the program under test: keys go in through the display, and windows and
 * controls are read back through X and the accessibility bus. Each key or text sent is followed by
 * Sincroniza, so a caller reads the state after the program has handled it. The waiting methods
 * poll a condition until a deadline and stop early when the process ends, so that a crash is told
 * at once, with its output. Failures are thrown as Falha with what was on show at the time.
 */
#include "support/fora/Programa.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace fora {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

Programa::Programa(Instalacao& instalacao, Tela& tela, const Opcoes& opcoes)
    : instalacao_(instalacao), tela_(tela), saida_(instalacao.NovaSaida()) {
  Processo::Inicio i;
  i.argumentos = {instalacao.Executavel().string()};
  i.argumentos.insert(i.argumentos.end(), opcoes.argumentos.begin(), opcoes.argumentos.end());
  i.ambiente = instalacao.AmbientePara(tela, opcoes.acessivel);
  // Set last, so a case's own values replace those of the installation.
  for (const auto& [nome, valor] : opcoes.ambiente) i.ambiente.Poe(nome, valor);
  i.saida = saida_;
  i.pasta = instalacao.Home();
  processo_.Inicia(i);
  // The reader needs the process number, so it comes after the start.
  leitor_ = std::make_unique<LeitorAcessivel>(processo_.Pid(), tela.Acessibilidade());
}

Programa::~Programa() {
  if (processo_.Iniciado() && processo_.Vivo()) processo_.Mata();
}

void Programa::Tecla(std::string_view combinacao) {
  tela_.Tecla(combinacao);
  Sincroniza();
}

void Programa::Teclas(std::initializer_list<std::string_view> combinacoes) {
  for (std::string_view c : combinacoes) Tecla(c);
}

void Programa::Digita(std::string_view utf8) {
  tela_.Digita(utf8);
  Sincroniza();
}

// False when the program has ended or the display is gone, which a key may rightly cause; a
// program that is alive but silent throws. The three turns share one deadline.
bool Programa::Sincroniza() {
  const Instante ate = Daqui(kEspera);
  tela_.SincronizaGerenciador(ate);
  // Each answer is a later turn of its event loop: what the first found
  // queued (the keys) was handled by the second, and what that posted by
  // the third.
  for (int volta = 0; volta < 3; ++volta) {
    bool respondeu = false;
    tela_.Espera(
        [&] {
          if (!processo_.Vivo()) return true;
          // Listed afresh at each attempt, because a key may close one window and open another.
          std::vector<unsigned long> suas;
          for (const JanelaX& j : tela_.Janelas())
            if (j.pid == Pid()) suas.push_back(j.id);
          if (suas.empty()) return false;  // between windows: it shows one again
          // A ping is held to 5 s or to what is left, so that a window which closed unanswered
          // does not use up the whole wait.
          respondeu = tela_.Pinga(suas, std::min(ate, Daqui(5s)));
          return respondeu;
        },
        ate);
    if (!processo_.Vivo()) return false;
    if (!respondeu) {
      if (!tela_.Viva()) return false;
      throw Falha("the program did not take the keys within " + std::to_string(kEspera.count()) +
                  " s: busy or hung\n" + Descreve());
    }
  }
  return true;
}

void Programa::EsperaDesdeUltimaTecla(std::chrono::milliseconds tanto) {
  // Counted from the last key, not from the call: with 8 s asked and 3 s already gone it sleeps 5
  // s, and past that time it returns at once.
  std::this_thread::sleep_until(tela_.UltimaTecla() + tanto);
}

std::vector<JanelaX> Programa::Janelas() {
  std::vector<JanelaX> r;
  for (JanelaX& j : tela_.Janelas())
    if (j.pid == Pid()) r.push_back(std::move(j));
  return r;
}

JanelaX Programa::EsperaJanela(const std::function<bool(const JanelaX&)>& p, const std::string& oQue,
                               std::chrono::seconds limite) {
  std::optional<JanelaX> achada;
  tela_.Espera(
      [&] {
        // True only stops the wait; achada, still empty, tells that no window was found.
        if (!processo_.Vivo()) return true;
        for (const JanelaX& j : Janelas())
          if (p(j)) {
            achada = j;
            return true;
          }
        return false;
      },
      Daqui(limite));
  if (achada) return *achada;
  std::string vistas;
  for (const JanelaX& j : Janelas()) vistas += "\n  " + j.Descreve();
  if (auto fim = processo_.Terminou())
    throw Falha("the program ended (" + fim->Descreve() + ") before " + oQue + "; it wrote:\n" + Saida());
  tela_.FotoDeFalha();
  throw Falha("no " + oQue + " within " + std::to_string(limite.count()) + " s; its windows:" + vistas);
}

JanelaX Programa::EsperaJanela(std::string_view tituloContem, std::chrono::seconds limite) {
  const std::string t(tituloContem);
  // Any part of the title will do, so an empty text matches the first visible window.
  return EsperaJanela([&](const JanelaX& j) { return j.visivel && j.titulo.find(t) != std::string::npos; },
                      "window titled \"" + t + "\"", limite);
}

std::vector<No> Programa::Arvore() { return leitor_->Janelas(); }

std::optional<No> Programa::Ativa() { return leitor_->Ativa(); }

No Programa::EsperaAtiva(const std::function<bool(const No&)>& p, const std::string& oQue,
                         std::chrono::seconds limite) {
  std::optional<No> achada;
  tela_.Espera(
      [&] {
        if (!processo_.Vivo()) return true;
        auto a = Ativa();
        // The node that passed the test is kept, as a second reading might already differ.
        if (a && p(*a)) achada = std::move(a);
        return achada.has_value();
      },
      Daqui(limite));
  if (achada) return *achada;
  if (auto fim = processo_.Terminou())
    throw Falha("the program ended (" + fim->Descreve() + ") before " + oQue + "; it wrote:\n" + Saida());
  tela_.FotoDeFalha();
  throw Falha("no " + oQue + " within " + std::to_string(limite.count()) + " s; the active window:\n" + Descreve());
}

std::optional<No> Programa::Focado() {
  auto a = Ativa();
  if (!a) return std::nullopt;
  // Returned as a copy: f points into the tree held by a, which goes when the method returns.
  if (const No* f = a->Focado()) return *f;
  return std::nullopt;
}

No Programa::EsperaFoco(const std::function<bool(const No&)>& p, const std::string& oQue,
                        std::chrono::seconds limite) {
  const No janela = EsperaAtiva(
      [&](const No& a) {
        const No* f = a.Focado();
        if (!f) return false;
        // The parent may match in place of the focused node, but not the window itself, which
        // would otherwise match for any of its direct children. The focused node is what is
        // returned in both cases.
        const No* pai = a.PaiDe(f);
        return p(*f) || (pai && pai != &a && p(*pai));
      },
      oQue, limite);
  // The condition above passed only with a focused node in this same tree, so the pointer is not
  // null.
  return *janela.Focado();
}

No Programa::TabAte(const std::function<bool(const No&)>& p, const std::string& oQue, int maximo) {
  std::string caminho;
  // Looks before the first Tab, so focus already in place costs no key: maximo = 3 gives up to
  // four looks and three Tabs.
  for (int i = 0;; ++i) {
    if (auto a = Ativa())
      if (const No* f = a->Focado()) {
        const No* pai = a->PaiDe(f);
        if (p(*f) || (pai && pai != &*a && p(*pai))) return *f;
        caminho += "\n  [" + f->papel + "] \"" + f->nome + "\"";
      }
    if (i == maximo) break;
    Tecla("Tab");
  }
  tela_.FotoDeFalha();
  throw Falha("Tab never reached " + oQue + "; the keyboard went to:" + caminho);
}

namespace {

std::optional<Caixa> CaixaDe(const No& janela) {
  // Only a window with the "alert" role counts as a message box; the rest give nullopt.
  if (janela.papel != "alert") return std::nullopt;
  Caixa c;
  c.titulo = janela.nome;
  for (const No* l : janela.Todos([](const No& n) { return n.papel == "label" && !n.nome.empty(); }))
    c.textos.push_back(l->nome);
  for (const No* b : janela.Todos([](const No& n) { return n.papel == "push button"; })) {
    c.botoes.push_back(b->nome);
    if (b->Tem("focused")) c.focado = b->nome;
    if (b->Tem("is-default")) c.padrao = b->nome;
  }
  c.janela = janela;
  return c;
}

} // namespace

std::optional<Caixa> Programa::CaixaAberta() {
  auto a = Ativa();
  if (!a) return std::nullopt;
  return CaixaDe(*a);
}

Caixa Programa::EsperaCaixa(std::chrono::seconds limite) {
  // EsperaAtiva accepts only the role CaixaDe asks for, so the optional is filled.
  return *CaixaDe(EsperaAtiva([](const No& a) { return a.papel == "alert"; }, "message box", limite));
}

std::string Programa::Descreve() {
  auto a = Ativa();
  if (a) return a->Desenho();
  std::string r = "(no active window of the program on the accessibility bus)";
  for (const JanelaX& j : Janelas()) r += "\n  " + j.Descreve();
  return r;
}

void Programa::Sinal(int sinal) { processo_.Sinal(sinal); }

Fim Programa::EsperaFim(std::chrono::seconds limite) {
  if (auto fim = processo_.EsperaFim(limite)) return *fim;
  throw Falha("the program did not end within " + std::to_string(limite.count()) + " s");
}

// Gives the program the time depois to end by itself after the signal, then kills it. When
// esperando is given, the box on show is read before the kill, as afterwards there is nothing left
// to read.
Fim Programa::SinalEMataApos(int sinal, std::chrono::milliseconds depois, std::optional<Caixa>* esperando) {
  Sinal(sinal);
  if (auto fim = processo_.EsperaFim(depois)) return *fim;
  // Still up at the kill: what it shows is what it waits for.
  if (esperando) {
    try {
      *esperando = CaixaAberta();
    } catch (const Falha&) {
      // A failed reading leaves no box and does not stop the kill.
      esperando->reset();
    }
  }
  // If the program ended during that reading, this returns its own end.
  return processo_.Mata();
}

std::string Programa::Saida() const {
  std::ifstream f(saida_, std::ios::binary);
  std::ostringstream s;
  // Gives what has been written so far, also while the program runs; a file that cannot be opened
  // gives an empty text.
  s << f.rdbuf();
  return s.str();
}

} // namespace fora
