// Qt and the test library before Xlib, whose macros they would trip on.
#include <QImage>
#include <gtest/gtest.h>

#include "support/fora/Tela.h"

#include "support/fora/BarramentoSessao.h"
#include "support/fora/ConexaoX.h"
#include "support/fora/Teclado.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fora {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Far more than a start ever takes on a loaded machine; a wait ends as soon
// as what it waits for happened.
constexpr auto kInicio = 120s;

// Marks the pings of the rig among those of the window manager.
constexpr long kMarca = 0x666f7261;

// A file that cannot be opened reads as empty text, so messages built with it still come out.
std::string LeArquivo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

} // namespace

std::string JanelaX::Descreve() const {
  std::ostringstream s;
  s << "\"" << titulo << "\" " << largura << "x" << altura << " at " << x << "," << y << " (frame " << esquerda
    << "," << topo << "," << direita << "," << base << ")" << (ativa ? " active" : "") << (modal ? " modal" : "")
    << (visivel ? "" : " hidden") << " pid " << pid;
  return s.str();
}

Tela::Tela() : Tela(Opcoes{}) {}

// The steps depend on each other: the server's start gives nome_, which the connection, the window
// manager and the buses need. The root window's events are chosen before the window manager
// starts, so that its announcement there wakes the wait in IniciaGerenciador.
Tela::Tela(const Opcoes& opcoes) : opcoes_(opcoes) {
  IniciaServidor();
  x_ = std::make_unique<ConexaoX>(nome_);
  // The answers to pings come to the root window for those that listen to
  // its structure (the toolkit's own choice of mask).
  XSelectInput(**x_, x_->Raiz(), PropertyChangeMask | SubstructureNotifyMask | StructureNotifyMask);
  IniciaGerenciador();
  teclado_ = std::make_unique<Teclado>(*x_);
  sessao_ = std::make_unique<BarramentoSessao>(nome_, Pasta() / "sessao");
}

const std::string& Tela::Sessao() const { return sessao_->Endereco(); }
const std::string& Tela::Acessibilidade() const { return sessao_->Acessibilidade(); }

// The server picks its own display number and writes it to a pipe, so displays started side by
// side do not compete for one. Our copy of the writing end is closed after the start; otherwise
// the pipe would never report its end if the server died.
void Tela::IniciaServidor() {
  int numero[2];
  if (::pipe2(numero, O_CLOEXEC) != 0) throw Falha("pipe for the display server");
  Processo::Inicio i;
  i.argumentos = {"Xvfb",       "-displayfd", "3",          "-screen", "0",
                  std::to_string(opcoes_.largura) + "x" + std::to_string(opcoes_.altura) + "x24",
                  "-nolisten", "tcp",        "-noreset"};
  i.saida = Pasta() / "servidor.txt";
  // The writing end becomes descriptor 3 in the server, the number given to -displayfd above.
  i.descritores = {{numero[1], 3}};
  try {
    servidor_.Inicia(i);
  } catch (...) {
    ::close(numero[0]);
    ::close(numero[1]);
    throw;
  }
  ::close(numero[1]);
  // The number comes once the server takes connections.
  std::string lido;
  const Instante ate = Daqui(kInicio);
  for (;;) {
    // Both the pipe and the server's own descriptor are watched, so a server that fails at its
    // start ends the wait early. The pipe is looked at first, so digits already written are not
    // lost.
    pollfd p[2] = {{numero[0], POLLIN, 0}, {servidor_.Descritor(), POLLIN, 0}};
    const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(ate - std::chrono::steady_clock::now());
    if (falta.count() <= 0) break;
    ::poll(p, 2, static_cast<int>(falta.count()));
    if (p[0].revents) {
      char c;
      // Read byte by byte up to the line break: "12" and a line break leave "12" in lido, and
      // nome_ becomes ":12". The end of the pipe or an error also stops the loop, while an
      // interrupted read is tried again.
      const ssize_t n = ::read(numero[0], &c, 1);
      if (n == 1 && c != '\n') {
        lido += c;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    if (p[1].revents) break;
  }
  ::close(numero[0]);
  // No digit came, whether by the server's end or by the time limit; its output goes into the
  // message to tell which.
  if (lido.empty()) {
    const auto fim = servidor_.Terminou();
    throw Falha("the display server did not start" + (fim ? " (" + fim->Descreve() + ")" : std::string()) + ": " +
                LeArquivo(Pasta() / "servidor.txt"));
  }
  nome_ = ":" + lido;
}

void Tela::IniciaGerenciador() {
  // Its settings as the package lays them (Alt+F4 closes a window, focus
  // goes to new windows): no settings of a user.
  fs::create_directories(Pasta() / "gerenciador");
  Processo::Inicio i;
  i.argumentos = {"openbox", "--sm-disable"};
  // Home, configuration and cache all point into this display's own folder, and the session
  // variables of the surrounding desktop are taken out.
  i.ambiente.Poe("DISPLAY", nome_)
      .Poe("HOME", (Pasta() / "gerenciador").string())
      .Poe("XDG_CONFIG_HOME", (Pasta() / "gerenciador").string())
      .Poe("XDG_CACHE_HOME", (Pasta() / "gerenciador").string())
      .Tira("DBUS_SESSION_BUS_ADDRESS")
      .Tira("SESSION_MANAGER");
  i.saida = Pasta() / "gerenciador.txt";
  gerenciador_.Inicia(i);
  // A window manager announces itself on the root window
  // (_NET_SUPPORTING_WM_CHECK, naming a window that names itself).
  const Atom verificacao = x_->Atomo("_NET_SUPPORTING_WM_CHECK");
  // Both halves must hold: the root names a window, and that window carries the same property with
  // its own id. A property not set yet reads as empty and means not ready.
  const auto pronto = [&] {
    const auto w = x_->Propriedade32(x_->Raiz(), verificacao, XA_WINDOW);
    if (w.empty()) return false;
    const auto proprio = x_->Propriedade32(w.front(), verificacao, XA_WINDOW);
    return !proprio.empty() && proprio.front() == w.front();
  };
  const Instante ate = Daqui(kInicio);
  while (!pronto()) {
    if (gerenciador_.Terminou())
      throw Falha("the window manager ended at its start (" + gerenciador_.Terminou()->Descreve() +
                  "): " + LeArquivo(Pasta() / "gerenciador.txt"));
    if (std::chrono::steady_clock::now() > ate) throw Falha("the window manager did not start");
    // Sleeps at most 500 ms at a time, because the end of the window manager may change no
    // property and is only noticed by the check at the top of the loop.
    x_->Espera([](XEvent* e) { return e->type == PropertyNotify; }, std::min(ate, Daqui(500ms)));
  }
  // And it works its event queue: its key bindings are in place.
  SincronizaGerenciador(ate);
}

Tela::~Tela() {
  // The picture comes first, since it needs the connection and the server that the following lines
  // take down.
  if (::testing::Test::HasFailure() && Viva()) FotoDeFalha();
  area_.reset();
  // teclado_ holds a reference to the connection, so it goes before x_.
  teclado_.reset();
  x_.reset();
  sessao_.reset();
  // The window manager is ended before the server it is connected to. Each gets 30 s after SIGTERM
  // before it is killed; one that never started is skipped.
  for (Processo* p : {&gerenciador_, &servidor_}) {
    if (!p->Iniciado()) continue;
    p->Sinal(SIGTERM);
    if (!p->EsperaFim(30s)) p->Mata();
  }
}

void Tela::Tecla(std::string_view combinacao) {
  if (!teclado_) throw Falha("a key sent to a display that is gone");
  teclado_->Tecla(combinacao);
  // Copied here so that UltimaTecla still answers after Mata has dropped the keyboard.
  ultimaTecla_ = teclado_->UltimaTecla();
}

void Tela::Digita(std::string_view utf8) {
  if (!teclado_) throw Falha("keys sent to a display that is gone");
  teclado_->Digita(utf8);
  ultimaTecla_ = teclado_->UltimaTecla();
}

AreaTransferencia& Tela::Area() {
  if (!x_) throw Falha("the clipboard of a display that is gone");
  // Made at the first use, so a test that leaves the clipboard alone opens nothing for it.
  if (!area_) area_ = std::make_unique<fora::AreaTransferencia>(nome_);
  return *area_;
}

// Built anew from the window manager's properties at each call. A window may vanish while it is
// being read, so errors are counted per window and one that raised any is left out.
std::vector<JanelaX> Tela::Janelas() {
  std::vector<JanelaX> r;
  if (!x_ || x_->Morta()) return r;
  Display* d = **x_;
  const Atom lista = x_->Atomo("_NET_CLIENT_LIST"), ativa = x_->Atomo("_NET_ACTIVE_WINDOW"),
             nome = x_->Atomo("_NET_WM_NAME"), pid = x_->Atomo("_NET_WM_PID"),
             moldura = x_->Atomo("_NET_FRAME_EXTENTS"), estado = x_->Atomo("_NET_WM_STATE"),
             modal = x_->Atomo("_NET_WM_STATE_MODAL");
  const auto ids = x_->Propriedade32(x_->Raiz(), lista, XA_WINDOW);
  const auto ativas = x_->Propriedade32(x_->Raiz(), ativa, XA_WINDOW);
  for (unsigned long id : ids) {
    ConexaoX::ZeraErro();
    XWindowAttributes a;
    // The window went after the list was read.
    if (!XGetWindowAttributes(d, id, &a)) continue;
    // Changes of its title and state wake a wait too.
    XSelectInput(d, id, PropertyChangeMask | StructureNotifyMask);
    JanelaX j;
    j.id = id;
    Window filho;
    // Maps the window's own corner to the root, since its own position is relative to the frame
    // the window manager puts around it.
    XTranslateCoordinates(d, id, x_->Raiz(), 0, 0, &j.x, &j.y, &filho);
    j.largura = a.width;
    j.altura = a.height;
    j.visivel = a.map_state == IsViewable;
    j.titulo = x_->PropriedadeTexto(id, nome);
    // Older property, for windows that set no _NET_WM_NAME.
    if (j.titulo.empty()) j.titulo = x_->PropriedadeTexto(id, XA_WM_NAME);
    if (const auto p = x_->Propriedade32(id, pid, XA_CARDINAL); !p.empty()) j.pid = static_cast<pid_t>(p.front());
    // The property's order is left, right, top, bottom. With any other count of values the frame
    // stays at zero.
    if (const auto m = x_->Propriedade32(id, moldura, XA_CARDINAL); m.size() == 4) {
      j.esquerda = static_cast<int>(m[0]);
      j.direita = static_cast<int>(m[1]);
      j.topo = static_cast<int>(m[2]);
      j.base = static_cast<int>(m[3]);
    }
    const auto estados = x_->Propriedade32(id, estado, XA_ATOM);
    j.modal = std::find(estados.begin(), estados.end(), modal) != estados.end();
    Window dono = None;
    if (XGetTransientForHint(d, id, &dono)) j.transienteDe = dono;
    j.ativa = !ativas.empty() && ativas.front() == id;
    // Errors arrive asynchronously: without this round trip, one from the requests above could
    // show up only while the next window is read.
    XSync(d, False);
    if (ConexaoX::Erro() == 0) r.push_back(j);
  }
  return r;
}

std::optional<JanelaX> Tela::Ativa() {
  for (const JanelaX& j : Janelas())
    if (j.ativa) return j;
  return std::nullopt;
}

// feito runs before the time is checked, so it is tried at least once even when ate has passed. A
// lost display gives false at once instead of waiting out the limit.
bool Tela::Espera(const std::function<bool()>& feito, Instante ate) {
  for (;;) {
    if (feito()) return true;
    if (std::chrono::steady_clock::now() >= ate || !x_ || x_->Morta()) return false;
    x_->Espera([](XEvent*) { return true; }, std::min(ate, Daqui(200ms)));
  }
}

// Works by order: the window manager takes its events in turn, so its answer to a request sent now
// shows that it got past the earlier ones. Returns quietly when the display is gone, and throws
// when no answer came by ate.
void Tela::SincronizaGerenciador(Instante ate) {
  if (!x_ || x_->Morta()) return;
  Display* d = **x_;
  // A window of our own, never shown, whose frame sizes the window manager
  // is asked for: it answers by setting them, in its turn.
  if (!sonda_) {
    // Made once and kept for later calls.
    sonda_ = XCreateSimpleWindow(d, x_->Raiz(), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, sonda_, PropertyChangeMask);
  }
  const Atom extensao = x_->Atomo("_NET_FRAME_EXTENTS");
  // The old answer is removed so that a new one can be told from it. The removal sends a
  // PropertyNotify as well, which is why the wait below asks for PropertyNewValue.
  XDeleteProperty(d, sonda_, extensao);
  for (;;) {
    // Asked again now and then: a window manager still starting drops what
    // comes before its event loop runs. Any answer comes after the keys.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = sonda_;
    e.xclient.message_type = x_->Atomo("_NET_REQUEST_FRAME_EXTENTS");
    e.xclient.format = 32;
    // Sent to the root with these masks, the request reaches the client that manages windows
    // there.
    XSendEvent(d, x_->Raiz(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    const bool respondeu = x_->Espera(
        [&](XEvent* ev) {
          return ev->type == PropertyNotify && ev->xproperty.window == sonda_ && ev->xproperty.atom == extensao &&
                 ev->xproperty.state == PropertyNewValue;
        },
        std::min(ate, Daqui(1s)));
    if (respondeu || x_->Morta()) return;
    if (std::chrono::steady_clock::now() >= ate)
      throw Falha("the window manager did not answer (" + Registro() + ")");
  }
}

// Each round sends one ping to every window, all with the same serial number, and the first valid
// answer from any of them is enough.
bool Tela::Pinga(const std::vector<unsigned long>& janelas, Instante ate) {
  if (!x_ || x_->Morta() || janelas.empty()) return false;
  Display* d = **x_;
  const Atom protocolos = x_->Atomo("WM_PROTOCOLS"), ping = x_->Atomo("_NET_WM_PING");
  // Answers from this call's rounds count, late ones from an earlier call do not. With serie_ at
  // 7, primeira is 8; after two rounds serie_ is 9, so 8 and 9 are accepted and 7 is refused.
  const unsigned long primeira = serie_ + 1;
  for (;;) {
    // Sent again now and then: a window may go before it answers, and any
    // answer of this round will do.
    ++serie_;
    for (unsigned long w : janelas) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = w;
      e.xclient.message_type = protocolos;
      e.xclient.format = 32;
      e.xclient.data.l[0] = static_cast<long>(ping);
      // The protocol's place for a timestamp carries the serial number; the client sends the data
      // back as it got it, which lets the filter below match it.
      e.xclient.data.l[1] = static_cast<long>(serie_);
      e.xclient.data.l[2] = static_cast<long>(w);
      e.xclient.data.l[3] = kMarca;
      XSendEvent(d, w, False, NoEventMask, &e);
    }
    XFlush(d);
    const bool respondeu = x_->Espera(
        [&](XEvent* ev) {
          if (ev->type != ClientMessage || ev->xclient.message_type != protocolos) return false;
          const auto& l = ev->xclient.data.l;
          return static_cast<Atom>(l[0]) == ping && l[3] == kMarca &&
                 static_cast<unsigned long>(l[1]) >= primeira && static_cast<unsigned long>(l[1]) <= serie_;
        },
        std::min(ate, Daqui(2s)));
    if (respondeu) return true;
    // Checked after the wait, so at least one round is sent even when ate has already passed.
    if (x_->Morta() || std::chrono::steady_clock::now() >= ate) return false;
  }
}

bool Tela::Foto(const fs::path& png) {
  if (!x_ || x_->Morta()) return false;
  XImage* imagem = XGetImage(**x_, x_->Raiz(), 0, 0, static_cast<unsigned>(opcoes_.largura),
                             static_cast<unsigned>(opcoes_.altura), AllPlanes, ZPixmap);
  if (!imagem) return false;
  QImage q(opcoes_.largura, opcoes_.altura, QImage::Format_RGB32);
  for (int y = 0; y < opcoes_.altura; ++y)
    for (int x = 0; x < opcoes_.largura; ++x) {
      const unsigned long p = XGetPixel(imagem, x, y);
      // The upper byte is set to opaque and the lower 24 bits carry the colour, matching the
      // 24-bit screen the server was started with.
      q.setPixel(x, y, 0xFF000000u | static_cast<unsigned>(p & 0xFFFFFF));
    }
  XDestroyImage(imagem);
  std::error_code ec;
  // An error here is not reported by itself: the save below then fails and returns false.
  fs::create_directories(png.parent_path(), ec);
  return q.save(QString::fromStdString(png.string()), "PNG");
}

fs::path Tela::FotoDeFalha() {
  // Shared by all displays of the process, and atomic, so two pictures of one test get different
  // names.
  static std::atomic<int> contador{0};
  const char* pasta = std::getenv("SUITE_FORA_TELAS");
  std::string nome = "fora";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    nome = std::string(info->test_suite_name()) + "." + info->name();
  // Names of parameterised tests hold slashes, which would become folders: "Grupo/Caso" with
  // "Abre/0" gives "Grupo_Caso.Abre_0-1.png" for the first picture.
  for (char& c : nome)
    if (c == '/' || c == ' ') c = '_';
  const fs::path png = fs::absolute(pasta && *pasta ? fs::path(pasta) : fs::path("fora-telas")) /
                       (nome + "-" + std::to_string(++contador) + ".png");
  if (!Foto(png)) return {};
  std::cerr << "The screen " << nome_ << " as it was: " << png.string() << "\n";
  return png;
}

// Afterwards the object stays usable as a dead display: Janelas gives an empty list, Pinga, Foto
// and Viva give false, and keys or the clipboard throw. The buses stay up until the destructor.
void Tela::Mata(int sinal) {
  // The rig's own connections go first: none is left to see the server go.
  area_.reset();
  servidor_.Sinal(sinal);
  if (!servidor_.EsperaFim(60s)) throw Falha("the display server did not end after signal " + std::to_string(sinal));
  teclado_.reset();
  x_.reset();
  // Losing its display normally ends the window manager; it is killed only if it is still there
  // after 60 s.
  if (!gerenciador_.EsperaFim(60s)) gerenciador_.Mata();
}

// A running server is not enough: the rig's own connection must also still work.
bool Tela::Viva() { return servidor_.Vivo() && x_ && !x_->Morta(); }

std::string Tela::Registro() const {
  return LeArquivo(Pasta() / "servidor.txt") + LeArquivo(Pasta() / "gerenciador.txt");
}

} // namespace fora
