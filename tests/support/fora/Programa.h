#pragma once
// A run of the optimised program from an installation, on a display: keys
// to it (each call returns once the program took them), its windows from
// the window manager and from the accessibility bus, its boxes, and its end.

#include "support/fora/Acessivel.h"
#include "support/fora/Instalacao.h"
#include "support/fora/Processo.h"
#include "support/fora/Tela.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fora {

// Bounds of the rig's waits: far beyond what the thing waited for takes on
// a loaded machine. A wait ends as soon as it happened; a bound reached is
// a failure that says what did not happen.
inline constexpr std::chrono::seconds kEspera{120};

class Programa {
public:
  struct Opcoes {
    std::vector<std::string> argumentos;
    // Read through the accessibility bus (the toolkit's bridge on). The
    // bridge adds its own traffic to the program's event loop: a run that
    // must have none, as on a desktop with no reader, is started without it
    // and read by its windows and its stored data only.
    bool acessivel = true;
    std::vector<std::pair<std::string, std::string>> ambiente;  // set besides the installation's
  };
  // Starts it; the objects given outlive it.
  Programa(Instalacao& instalacao, Tela& tela) : Programa(instalacao, tela, Opcoes{}) {}
  Programa(Instalacao& instalacao, Tela& tela, const Opcoes& opcoes);
  // A program still running is killed.
  ~Programa();
  Programa(const Programa&) = delete;
  Programa& operator=(const Programa&) = delete;

  pid_t Pid() const { return processo_.Pid(); }
  Tela& TelaDele() { return tela_; }
  Instalacao& Instalado() { return instalacao_; }

  // --- keys: sent as the keyboard sends them, then Sincroniza() ---
  void Tecla(std::string_view combinacao);
  void Teclas(std::initializer_list<std::string_view> combinacoes);
  void Digita(std::string_view utf8);
  // Returns once the program took every key sent so far: the window
  // manager handled its part, then the program's event queue got past
  // them (three pings in a row answered, _NET_WM_PING), and whatever a key
  // posted for later ran. False when the program ended meanwhile. Fails
  // when it stays up without answering (busy or hung) for kEspera.
  bool Sincroniza();
  // Waits until tanto passed since the last key (a real wait: the time
  // after the last key is what is tried).
  void EsperaDesdeUltimaTecla(std::chrono::milliseconds tanto);

  // --- windows, from the window manager ---
  std::vector<JanelaX> Janelas();
  // The first of its windows that satisfies p, once one does.
  JanelaX EsperaJanela(const std::function<bool(const JanelaX&)>& p, const std::string& oQue,
                       std::chrono::seconds limite = kEspera);
  // The first visible window whose title holds that text.
  JanelaX EsperaJanela(std::string_view tituloContem, std::chrono::seconds limite = kEspera);

  // --- widgets, from the accessibility bus ---
  std::vector<No> Arvore();
  // The window the keyboard is in, as the accessibility bus shows it.
  std::optional<No> Ativa();
  // The active window once p holds for it.
  No EsperaAtiva(const std::function<bool(const No&)>& p, const std::string& oQue,
                 std::chrono::seconds limite = kEspera);
  // Where the keyboard is (No::Focado of the active window).
  std::optional<No> Focado();
  // Waits until the keyboard is on a node for which p holds, or inside one
  // (a field made of a box and its button: p may name the whole); returns
  // the focused node.
  No EsperaFoco(const std::function<bool(const No&)>& p, const std::string& oQue,
                std::chrono::seconds limite = kEspera);
  // Tab, as a clerk tabs through a form, until the keyboard is on a node
  // for which p holds (or inside one), at most maximo times; the stops a
  // window has on the way (a button, a read-only box) are not the test's
  // business. Fails naming where the keyboard went.
  No TabAte(const std::function<bool(const No&)>& p, const std::string& oQue, int maximo = 12);
  // The box (a message box, role "alert") the keyboard is in, if any.
  std::optional<Caixa> CaixaAberta();
  Caixa EsperaCaixa(std::chrono::seconds limite = kEspera);
  // For a failure's message: the active window's tree.
  std::string Descreve();

  // --- the end ---
  void Sinal(int sinal);
  bool Vivo() { return processo_.Vivo(); }
  std::optional<Fim> Terminou() { return processo_.Terminou(); }
  // Its end; fails when it is still running at limite (it is then left as it is).
  Fim EsperaFim(std::chrono::seconds limite = kEspera);
  // The end a service manager or a shutdown gives: sinal (SIGTERM) now,
  // then SIGKILL once depois passed with the program still running. How it
  // ended (by itself, or killed: porSinal, SIGKILL); when it was killed,
  // esperando (if given) gets the box the program showed just before, if
  // any: what it was waiting for.
  Fim SinalEMataApos(int sinal, std::chrono::milliseconds depois, std::optional<Caixa>* esperando = nullptr);
  // What it wrote on its output and error.
  std::string Saida() const;

private:
  Instalacao& instalacao_;
  Tela& tela_;
  Processo processo_;
  std::filesystem::path saida_;
  std::unique_ptr<LeitorAcessivel> leitor_;
};

} // namespace fora
