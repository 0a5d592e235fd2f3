#pragma once
// One connection of the rig to a display server, used by one thread only.
// The display may go away under it (a test kills the server): then every
// call on it does nothing, and Morta() says so, where Xlib's own handling
// would end the whole test process.

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace fora {

class ConexaoX {
public:
  explicit ConexaoX(const std::string& tela);
  ~ConexaoX();
  ConexaoX(const ConexaoX&) = delete;
  ConexaoX& operator=(const ConexaoX&) = delete;

  Display* operator*() const { return dpy_; }
  Window Raiz() const { return DefaultRootWindow(dpy_); }
  Atom Atomo(const char* nome) const { return XInternAtom(dpy_, nome, False); }
  bool Morta() const { return morta_.load(); }

  // The error of the last request that failed on this thread's connections
  // since ZeraErro(); 0 for none. Read after an XSync.
  static int Erro();
  static void ZeraErro();

  // Takes events until aceita says it has what it waits for (true) or the
  // time is up (false). Events aceita does not want are dropped; the state
  // is read again after each one, so none is needed later.
  bool Espera(const std::function<bool(XEvent*)>& aceita, std::chrono::steady_clock::time_point ate);

  // A window property as 32-bit items (windows, atoms, cardinals).
  std::vector<unsigned long> Propriedade32(Window w, Atom nome, Atom tipo) const;
  // A text property (UTF8_STRING or STRING) as UTF-8.
  std::string PropriedadeTexto(Window w, Atom nome) const;

private:
  Display* dpy_ = nullptr;
  std::atomic<bool> morta_{false};
};

} // namespace fora
