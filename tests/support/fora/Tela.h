#pragma once
// A real display server of the test's own (Xvfb, 1024x768x24, no TCP) with a
// real window manager (openbox), and a session bus and an accessibility bus
// that end with it: each session on its own display number and buses, so
// that several run at once in one test process. Keys, the clipboard, the windows as the window manager
// lists them, a picture of the screen, and the server's end.

#include "support/fora/AreaTransferencia.h"
#include "support/fora/PastaTemporaria.h"
#include "support/fora/Processo.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fora {

class BarramentoSessao;
class ConexaoX;
class Teclado;

using Instante = std::chrono::steady_clock::time_point;
inline Instante Daqui(std::chrono::milliseconds d) { return std::chrono::steady_clock::now() + d; }

// A top-level window as the window manager has it.
struct JanelaX {
  unsigned long id = 0;
  std::string titulo;             // _NET_WM_NAME
  int x = 0, y = 0;               // its own area on the screen, frame left out
  int largura = 0, altura = 0;
  int esquerda = 0, direita = 0, topo = 0, base = 0;  // the frame around it (_NET_FRAME_EXTENTS)
  pid_t pid = 0;                  // _NET_WM_PID
  bool visivel = false;           // mapped and viewable
  bool modal = false;             // _NET_WM_STATE_MODAL
  bool ativa = false;             // _NET_ACTIVE_WINDOW
  unsigned long transienteDe = 0; // WM_TRANSIENT_FOR
  // The frame wholly on a screen of that size.
  bool DentroDe(int larguraTela, int alturaTela) const {
    return x - esquerda >= 0 && y - topo >= 0 && x + largura + direita <= larguraTela &&
           y + altura + base <= alturaTela;
  }
  std::string Descreve() const;
};

class Tela {
public:
  struct Opcoes {
    int largura = 1024;
    int altura = 768;
  };
  Tela();
  explicit Tela(const Opcoes& opcoes);
  // A picture of the screen is kept beside the test's output when the test
  // failed; then the window manager and the server end.
  ~Tela();
  Tela(const Tela&) = delete;
  Tela& operator=(const Tela&) = delete;

  const std::string& Nome() const { return nome_; }  // ":N", for DISPLAY
  // The display's session bus (DBUS_SESSION_BUS_ADDRESS) and accessibility
  // bus, which end with it.
  const std::string& Sessao() const;
  const std::string& Acessibilidade() const;
  int Largura() const { return opcoes_.largura; }
  int Altura() const { return opcoes_.altura; }
  const std::filesystem::path& Pasta() const { return pasta_.Caminho(); }

  // Keys as a keyboard sends them (Teclado.h). They reach whatever window has
  // the keyboard; Programa::Tecla also waits until the program took them.
  void Tecla(std::string_view combinacao);
  void Digita(std::string_view utf8);
  Instante UltimaTecla() const { return ultimaTecla_; }

  // The windows the window manager manages (_NET_CLIENT_LIST), in the order
  // it lists them, and the active one.
  std::vector<JanelaX> Janelas();
  std::optional<JanelaX> Ativa();
  // Waits until feito() holds (true) or the time is up (false), looking
  // again at every change the window manager announces and a few times a
  // second besides (for what the display does not announce).
  bool Espera(const std::function<bool()>& feito, Instante ate);

  // Returns once the window manager handled every event sent before (keys
  // it takes, like Alt+F4, included): a request it answers in turn.
  void SincronizaGerenciador(Instante ate);
  // Returns true once the client owning these windows answered a ping
  // (_NET_WM_PING) sent now: its event queue got past every event sent to
  // it before. False at ate.
  bool Pinga(const std::vector<unsigned long>& janelas, Instante ate);

  // The clipboard (AreaTransferencia.h).
  void Copia(std::string_view utf8) { Area().Copia(utf8); }
  std::optional<std::string> LeAreaTransferencia(std::chrono::milliseconds limite = std::chrono::seconds(30)) {
    return Area().Le(limite);
  }
  fora::AreaTransferencia& Area();

  // The whole screen as a PNG.
  bool Foto(const std::filesystem::path& png);
  // A picture saved beside the test's output (the folder SUITE_FORA_TELAS
  // names, or fora-telas in the working folder), named after the case; its
  // path, empty when the display is gone.
  std::filesystem::path FotoDeFalha();

  // The display server gets sinal (SIGTERM: ended; SIGKILL: gone at once);
  // returns once it ended.
  void Mata(int sinal);
  bool Viva();
  // What the server and the window manager wrote.
  std::string Registro() const;

private:
  void IniciaServidor();
  void IniciaGerenciador();

  Opcoes opcoes_;
  PastaTemporaria pasta_{"fora-tela"};
  Processo servidor_;
  Processo gerenciador_;
  std::string nome_;
  std::unique_ptr<BarramentoSessao> sessao_;
  std::unique_ptr<ConexaoX> x_;
  std::unique_ptr<Teclado> teclado_;
  std::unique_ptr<fora::AreaTransferencia> area_;
  Instante ultimaTecla_{};
  unsigned long sonda_ = 0;
  unsigned long serie_ = 0;
};

} // namespace fora
