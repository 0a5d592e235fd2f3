#include "support/fora/ConexaoX.h"

#include "support/fora/Processo.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <mutex>
#include <vector>

namespace fora {

namespace {

thread_local int ultimoErro = 0;

int GuardaErro(Display*, XErrorEvent* e) {
  ultimoErro = e->error_code ? e->error_code : -1;
  return 0;
}

// Xlib's own answer to a lost display prints and ends the process; ours
// returns, and the connection's exit handler marks it dead.
int ConexaoPerdida(Display*) { return 0; }

void MarcaMorta(Display*, void* dado) { static_cast<std::atomic<bool>*>(dado)->store(true); }

// Xlib keeps one handler of each kind for the whole process, and must be
// made ready for threads before its first call: set once, for every
// connection of the rig.
void PreparaXlib() {
  static std::once_flag feito;
  std::call_once(feito, [] {
    XInitThreads();
    XSetErrorHandler(GuardaErro);
    XSetIOErrorHandler(ConexaoPerdida);
  });
}

} // namespace

int ConexaoX::Erro() { return ultimoErro; }
void ConexaoX::ZeraErro() { ultimoErro = 0; }

ConexaoX::ConexaoX(const std::string& tela) {
  PreparaXlib();
  dpy_ = XOpenDisplay(tela.c_str());
  if (!dpy_) throw Falha("cannot connect to the display " + tela);
  XSetIOErrorExitHandler(dpy_, MarcaMorta, &morta_);
}

ConexaoX::~ConexaoX() {
  if (dpy_) XCloseDisplay(dpy_);
}

bool ConexaoX::Espera(const std::function<bool(XEvent*)>& aceita, std::chrono::steady_clock::time_point ate) {
  for (;;) {
    while (!Morta() && XPending(dpy_) > 0) {
      XEvent e;
      XNextEvent(dpy_, &e);
      if (aceita(&e)) return true;
    }
    if (Morta()) return false;
    const auto falta =
        std::chrono::duration_cast<std::chrono::milliseconds>(ate - std::chrono::steady_clock::now()).count();
    if (falta <= 0) return false;
    pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(std::min<long long>(falta, 1000)));
  }
}

std::vector<unsigned long> ConexaoX::Propriedade32(Window w, Atom nome, Atom tipo) const {
  std::vector<unsigned long> itens;
  if (Morta()) return itens;
  Atom tipoLido = None;
  int formato = 0;
  unsigned long n = 0, resto = 0;
  unsigned char* dados = nullptr;
  if (XGetWindowProperty(dpy_, w, nome, 0, 4096, False, tipo, &tipoLido, &formato, &n, &resto, &dados) ==
          Success &&
      dados && formato == 32) {
    // Xlib hands 32-bit items as longs.
    const auto* l = reinterpret_cast<const unsigned long*>(dados);
    itens.assign(l, l + n);
  }
  if (dados) XFree(dados);
  return itens;
}

std::string ConexaoX::PropriedadeTexto(Window w, Atom nome) const {
  std::string texto;
  if (Morta()) return texto;
  Atom tipoLido = None;
  int formato = 0;
  unsigned long n = 0, resto = 0;
  unsigned char* dados = nullptr;
  if (XGetWindowProperty(dpy_, w, nome, 0, 65536, False, AnyPropertyType, &tipoLido, &formato, &n, &resto,
                         &dados) == Success &&
      dados && formato == 8) {
    if (tipoLido == XA_STRING) {
      // Latin-1 to UTF-8.
      for (unsigned long i = 0; i < n; ++i) {
        const unsigned char c = dados[i];
        if (c < 0x80) {
          texto += static_cast<char>(c);
        } else {
          texto += static_cast<char>(0xC0 | (c >> 6));
          texto += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
    } else {
      texto.assign(reinterpret_cast<const char*>(dados), n);
    }
  }
  if (dados) XFree(dados);
  return texto;
}

} // namespace fora
