/*
 * Owns the X clipboard and primary selections from a thread of its own, and answers other
 * programs' paste requests while the test goes on. Copia and Le hand their work to Dono::Executa,
 * which queues it, wakes the thread through an eventfd and waits until it ran, so the connection
 * is used by that one thread. Roda alternates between the queue, the X events and a poll on both
 * descriptors. Agora and Pede wait for an event of their own within such work and keep answering
 * requests meanwhile, so the rig can even paste from itself.
 */
#include "support/fora/AreaTransferencia.h"

#include "support/fora/ConexaoX.h"
#include "support/fora/Processo.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace fora {

namespace {

// UTF-8 as Latin-1, for a program that asks for STRING; what Latin-1 lacks
// becomes '?'.
std::string Latin1De(const std::string& utf8) {
  std::string r;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      r += static_cast<char>(c);
      ++i;
    } else if ((c >> 5) == 0x6 && i + 1 < utf8.size()) {
      // C3 A9 gives 3 << 6 | 29h = E9h, which Latin-1 has; C5 93 gives 153h, which it lacks.
      const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      r += cp <= 0xFF ? static_cast<char>(cp) : '?';
      i += 2;
    } else {
      // Longer sequences and stray bytes: the continuation bytes are skipped, so the three bytes
      // of a euro sign give one '?'.
      r += '?';
      ++i;
      while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return r;
}

} // namespace

// The thread that owns the selections and its connection. Work for it is
// queued and it wakes on an event counter beside its connection.
struct AreaTransferencia::Dono {
  explicit Dono(const std::string& tela) {
    // Non-blocking, because Roda reads it after each poll, even when nobody wrote to it.
    acorda = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (acorda < 0) throw Falha("eventfd for the clipboard's thread");
    std::promise<std::string> pronto;
    auto erro = pronto.get_future();
    linha = std::thread([this, tela, p = std::move(pronto)]() mutable { Roda(tela, p); });
    // Waits until the thread is ready (an empty string) or has failed. After a failure the thread
    // must be joined here, since the destructor does not run for a constructor that throws.
    const std::string e = erro.get();
    if (!e.empty()) {
      linha.join();
      ::close(acorda);
      throw Falha(e);
    }
  }
  ~Dono() {
    // parar is set by work on the thread itself, so it needs no lock.
    Executa([this] { parar = true; });
    linha.join();
    ::close(acorda);
  }

  // Runs trabalho on the thread and returns once it ran there.
  void Executa(std::function<void()> trabalho) {
    // Held from the push until the wait lets it go, so the end of the work cannot be missed. Not
    // to be called from the thread itself, which would wait for itself.
    std::unique_lock l(m);
    bool feito = false;
    // The work must catch its own exceptions: nothing in the thread's loop does, and one that
    // escaped would end the process.
    fila.push_back([&, t = std::move(trabalho)] {
      t();
      std::lock_guard g(m);
      feito = true;
      cv.notify_all();
    });
    const std::uint64_t um = 1;
    (void)!::write(acorda, &um, sizeof um);
    cv.wait(l, [&] { return feito || terminou; });
  }

  void Roda(const std::string& tela, std::promise<std::string>& pronto) {
    // Lives on the thread's stack, so the connection is opened and closed by the thread that uses
    // it; x only points to it.
    std::optional<ConexaoX> conexao;
    try {
      conexao.emplace(tela);
    } catch (const std::exception& e) {
      pronto.set_value(e.what());
      return;
    }
    x = &*conexao;
    Display* d = **x;
    janela = XCreateSimpleWindow(d, x->Raiz(), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, janela, PropertyChangeMask);
    clipboard = x->Atomo("CLIPBOARD");
    targets = x->Atomo("TARGETS");
    utf8 = x->Atomo("UTF8_STRING");
    text = x->Atomo("TEXT");
    timestamp = x->Atomo("TIMESTAMP");
    incr = x->Atomo("INCR");
    propriedade = x->Atomo("FORA_AREA_TRANSFERENCIA");
    XSync(d, False);
    pronto.set_value("");
    while (!parar && !x->Morta()) {
      // Empties the queue with the lock released around each item, as the item takes m again to
      // report its end.
      for (;;) {
        std::function<void()> t;
        {
          std::lock_guard g(m);
          if (fila.empty()) break;
          t = std::move(fila.front());
          fila.erase(fila.begin());
        }
        t();
      }
      if (parar) break;
      // Has to come before the poll: Xlib may already hold events it has read, which the
      // descriptor no longer shows.
      TrataEventos();
      pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {acorda, POLLIN, 0}};
      ::poll(p, 2, 1000);
      // Resets the counter; otherwise every later poll would return at once.
      std::uint64_t n;
      (void)!::read(acorda, &n, sizeof n);
    }
    {
      // Work queued after the end does not wait for a thread that is gone.
      std::lock_guard g(m);
      terminou = true;
      fila.clear();
      cv.notify_all();
    }
    x = nullptr;
  }

  void TrataEventos(const std::function<bool(XEvent&)>& outro = {}) {
    Display* d = **x;
    // SelectionClear means another program took that selection; once it is out of donoDe, Responde
    // refuses requests for it.
    while (!x->Morta() && XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == SelectionRequest) Responde(e.xselectionrequest);
      else if (e.type == SelectionClear && e.xselectionclear.window == janela) donoDe.erase(e.xselectionclear.selection);
      else if (outro && outro(e)) return;
    }
  }

  void Responde(const XSelectionRequestEvent& r) {
    Display* d = **x;
    XSelectionEvent s{};
    s.type = SelectionNotify;
    s.display = d;
    s.requestor = r.requestor;
    s.selection = r.selection;
    s.target = r.target;
    s.time = r.time;
    // None tells the requestor it was refused, and stays unless a branch below stores an answer.
    s.property = None;
    // An older client may name no property; the convention is then to use the target's name.
    const Atom onde = r.property == None ? r.target : r.property;
    if (donoDe.count(r.selection)) {
      if (r.target == targets) {
        Atom alvos[] = {targets, utf8, text, XA_STRING, timestamp};
        XChangeProperty(d, r.requestor, onde, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(alvos),
                        5);
        s.property = onde;
      } else if (r.target == utf8 || r.target == text) {
        // TEXT leaves the encoding to the owner, and the property's type tells the client which
        // one it got.
        XChangeProperty(d, r.requestor, onde, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(conteudo.data()), static_cast<int>(conteudo.size()));
        s.property = onde;
      } else if (r.target == XA_STRING) {
        const std::string l = Latin1De(conteudo);
        XChangeProperty(d, r.requestor, onde, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(l.data()), static_cast<int>(l.size()));
        s.property = onde;
      } else if (r.target == timestamp) {
        // Xlib takes items of format 32 as longs, whatever the size of a long.
        long quando = static_cast<long>(desde);
        XChangeProperty(d, r.requestor, onde, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&quando), 1);
        s.property = onde;
      }
      // Counts requests for TARGETS and refused targets too, not only those for the text.
      ++pedidos;
    }
    XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&s));
    XFlush(d);
  }

  // The server's time now, read from a property change of our own window.
  Time Agora() {
    Display* d = **x;
    unsigned char nada = 0;
    // Appending nothing leaves the property as it is but still raises PropertyNotify, which
    // carries the server's time.
    XChangeProperty(d, janela, propriedade, XA_STRING, 8, PropModeAppend, &nada, 0);
    XFlush(d);
    Time t = CurrentTime;
    x->Espera(
        [&](XEvent* e) {
          if (e->type == SelectionRequest) Responde(e->xselectionrequest);
          if (e->type == PropertyNotify && e->xproperty.window == janela) {
            t = e->xproperty.time;
            return true;
          }
          return false;
        },
        std::chrono::steady_clock::now() + std::chrono::seconds(30));
    return t;
  }

  void Possui(const std::string& texto) {
    Display* d = **x;
    // Set before Agora waits, so that a request answered meanwhile already gets the new text and
    // is counted.
    conteudo = texto;
    pedidos = 0;
    desde = Agora();
    for (Atom sel : {clipboard, static_cast<Atom>(XA_PRIMARY)}) {
      XSetSelectionOwner(d, sel, janela, desde);
      // XSetSelectionOwner reports no failure, so the owner is asked for.
      if (XGetSelectionOwner(d, sel) != janela) throw Falha("the display did not give the rig the clipboard");
      donoDe.insert(sel);
    }
  }

  std::optional<std::string> Pede(std::chrono::milliseconds limite) {
    Display* d = **x;
    if (XGetSelectionOwner(d, clipboard) == None) return std::nullopt;
    // Removes what an earlier answer left, so that it cannot be taken for this one.
    XDeleteProperty(d, janela, propriedade);
    XConvertSelection(d, clipboard, utf8, propriedade, janela, Agora());
    XFlush(d);
    bool chegou = false, vazio = false;
    x->Espera(
        [&](XEvent* e) {
          if (e->type == SelectionRequest) {
            Responde(e->xselectionrequest);
            return false;
          }
          if (e->type == SelectionClear && e->xselectionclear.window == janela) donoDe.erase(e->xselectionclear.selection);
          if (e->type == SelectionNotify && e->xselection.requestor == janela) {
            chegou = true;
            vazio = e->xselection.property == None;
            return true;
          }
          return false;
        },
        std::chrono::steady_clock::now() + limite);
    if (!chegou || vazio) return std::nullopt;
    Atom tipo = None;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* dados = nullptr;
    std::optional<std::string> r;
    // The length is in units of four bytes, so up to 64 MiB are read, and True deletes the
    // property afterwards. An answer sent in pieces (INCR) is not gathered and gives no value.
    if (XGetWindowProperty(d, janela, propriedade, 0, 1 << 24, True, AnyPropertyType, &tipo, &formato, &n, &resto,
                           &dados) == Success &&
        tipo != incr && formato == 8)
      r = std::string(reinterpret_cast<const char*>(dados), n);
    if (dados) XFree(dados);
    return r;
  }

  std::thread linha;
  int acorda = -1;
  std::mutex m;
  std::condition_variable cv;
  // Guarded by m, as is terminou.
  std::vector<std::function<void()>> fila;
  bool parar = false;
  bool terminou = false;

  // From here on the fields belong to the thread, except pedidos, which is atomic because Pedidos
  // reads it from the caller's.
  ConexaoX* x = nullptr;
  Window janela = None;
  Atom clipboard = None, targets = None, utf8 = None, text = None, timestamp = None, incr = None, propriedade = None;
  std::set<Atom> donoDe;
  std::string conteudo;
  Time desde = CurrentTime;
  std::atomic<int> pedidos{0};
};

AreaTransferencia::AreaTransferencia(const std::string& tela) : dono_(std::make_unique<Dono>(tela)), tela_(tela) {}

AreaTransferencia::~AreaTransferencia() = default;

void AreaTransferencia::Copia(std::string_view utf8) {
  std::string erro;
  const std::string texto(utf8);
  dono_->Executa([&] {
    // The failure crosses back to the caller as text and is thrown again there.
    try {
      dono_->Possui(texto);
    } catch (const std::exception& e) {
      erro = e.what();
    }
  });
  if (!erro.empty()) throw Falha(erro);
}

std::optional<std::string> AreaTransferencia::Le(std::chrono::milliseconds limite) {
  std::optional<std::string> r;
  // limite bounds only the wait for the owner's answer; reading the server's time comes before it.
  dono_->Executa([&] { r = dono_->Pede(limite); });
  return r;
}

int AreaTransferencia::Pedidos() const { return dono_->pedidos.load(); }

} // namespace fora
