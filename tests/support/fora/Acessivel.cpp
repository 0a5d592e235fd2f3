#include "support/fora/Acessivel.h"

#include "support/fora/PastaTemporaria.h"
#include "support/fora/Processo.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace fora {

using namespace std::chrono_literals;

// --- the tree ----------------------------------------------------------------------------------------

bool No::Tem(std::string_view estado) const {
  return std::find(estados.begin(), estados.end(), estado) != estados.end();
}

const No* No::Busca(const std::function<bool(const No&)>& p) const {
  if (p(*this)) return this;
  for (const No& f : filhos)
    if (const No* r = f.Busca(p)) return r;
  return nullptr;
}

std::vector<const No*> No::Todos(const std::function<bool(const No&)>& p) const {
  std::vector<const No*> r;
  if (p(*this)) r.push_back(this);
  for (const No& f : filhos) {
    auto mais = f.Todos(p);
    r.insert(r.end(), mais.begin(), mais.end());
  }
  return r;
}

const No* No::Com(std::string_view p, std::string_view n) const {
  return Busca([&](const No& x) { return x.papel == p && (n.empty() || x.nome == n); });
}

namespace {

// The deepest focused node below n (n included), and its depth.
void MaisFundo(const No& n, int nivel, const No*& melhor, int& nivelMelhor) {
  if (n.Tem("focused") && n.papel != "page tab" && n.papel != "table cell" && nivel >= nivelMelhor) {
    melhor = &n;
    nivelMelhor = nivel;
  }
  for (const No& f : n.filhos) MaisFundo(f, nivel + 1, melhor, nivelMelhor);
}

} // namespace

const No* No::Focado() const {
  const No* melhor = nullptr;
  int nivel = -1;
  MaisFundo(*this, 0, melhor, nivel);
  return melhor;
}

const No* No::CelulaAtual() const {
  return Busca([](const No& n) { return n.papel == "table cell" && n.Tem("focused"); });
}

std::string No::Desenho(int nivel) const {
  std::ostringstream s;
  s << std::string(static_cast<std::size_t>(nivel) * 2, ' ') << "[" << papel << "] \"" << nome << "\"";
  if (!descricao.empty()) s << " (" << descricao << ")";
  if (!texto.empty()) s << " text=\"" << texto << "\"";
  for (const std::string& e : estados)
    if (e == "focused" || e == "checked" || e == "is-default" || e == "active" || e == "selected" || e == "modal")
      s << " " << e;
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

namespace acessibilidade {

namespace {

// --- the buses -----------------------------------------------------------------------------------------

// The buses' processes are held by a thread of their own that lives until
// the tests end: they end with it, and with this process however it ends.
struct Servicos {
  std::thread linha;
  std::mutex m;
  std::condition_variable cv;
  bool parar = false;
  bool prontos = false;
  std::string erro;
  Barramentos enderecos;
  std::unique_ptr<PastaTemporaria> pasta;
  GMainContext* contexto = nullptr;
  AtspiAccessible* mesa = nullptr;
};

Servicos& Estado() {
  static Servicos* s = new Servicos;  // never destroyed: nothing runs at exit
  return *s;
}

// Every call into the accessibility library, which is not made for threads.
std::mutex& Trava() {
  static std::mutex* m = new std::mutex;
  return *m;
}

std::string LinhaDe(int fd, std::chrono::seconds limite) {
  std::string r;
  const auto ate = std::chrono::steady_clock::now() + limite;
  for (;;) {
    const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(ate - std::chrono::steady_clock::now());
    if (falta.count() <= 0) return "";
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(falta.count())) <= 0) continue;
    char c;
    const ssize_t n = ::read(fd, &c, 1);
    if (n == 1 && c != '\n') r += c;
    else if (n == 1 || n == 0) return r;
  }
}

// Asks the accessibility bus launcher for the bus's address, once it is on
// the session bus.
std::string EnderecoAcessibilidade(const std::string& sessao, std::chrono::seconds limite) {
  DBusError erro;
  dbus_error_init(&erro);
  DBusConnection* c = dbus_connection_open_private(sessao.c_str(), &erro);
  if (!c) {
    const std::string e = erro.message ? erro.message : "?";
    dbus_error_free(&erro);
    throw Falha("cannot reach the session bus: " + e);
  }
  dbus_connection_set_exit_on_disconnect(c, FALSE);
  std::string endereco;
  if (dbus_bus_register(c, &erro)) {
    const auto ate = std::chrono::steady_clock::now() + limite;
    while (endereco.empty() && std::chrono::steady_clock::now() < ate) {
      DBusMessage* m = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
      // Never a launcher of the bus's own starting: ours is the one.
      dbus_message_set_auto_start(m, FALSE);
      DBusMessage* r = dbus_connection_send_with_reply_and_block(c, m, 5000, &erro);
      dbus_message_unref(m);
      if (r) {
        const char* a = nullptr;
        if (dbus_message_get_args(r, &erro, DBUS_TYPE_STRING, &a, DBUS_TYPE_INVALID) && a) endereco = a;
        dbus_message_unref(r);
      }
      if (dbus_error_is_set(&erro)) dbus_error_free(&erro);
      // The launcher takes its name on the bus a moment after it starts.
      if (endereco.empty()) std::this_thread::sleep_for(50ms);
    }
  }
  if (dbus_error_is_set(&erro)) dbus_error_free(&erro);
  dbus_connection_close(c);
  dbus_connection_unref(c);
  return endereco;
}

void RodaServicos(Servicos& s) {
  Processo sessao, lancador;
  try {
    s.pasta = std::make_unique<PastaTemporaria>("fora-barramento");
    ::chmod(s.pasta->Caminho().c_str(), 0700);
    int endereco[2];
    if (::pipe2(endereco, O_CLOEXEC) != 0) throw Falha("pipe for the session bus");
    Processo::Inicio i;
    i.argumentos = {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=3"};
    i.descritores = {{endereco[1], 3}};
    i.saida = *s.pasta / "sessao.txt";
    // What the bus starts by itself keeps its sockets in our folder too.
    i.ambiente.Poe("XDG_RUNTIME_DIR", s.pasta->Caminho().string()).Tira("DISPLAY");
    sessao.Inicia(i);
    ::close(endereco[1]);
    s.enderecos.sessao = LinhaDe(endereco[0], 120s);
    ::close(endereco[0]);
    if (s.enderecos.sessao.empty()) throw Falha("the session bus did not start");
    Processo::Inicio l;
    l.argumentos = {"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"};
    l.ambiente.Poe("DBUS_SESSION_BUS_ADDRESS", s.enderecos.sessao)
        .Poe("XDG_RUNTIME_DIR", s.pasta->Caminho().string())
        .Tira("DISPLAY")
        .Tira("AT_SPI_BUS_ADDRESS");
    l.saida = *s.pasta / "acessibilidade.txt";
    // Told to end, it ends the bus it started; killed, it would leave it.
    l.sinalAoFimDeQuemIniciou = SIGTERM;
    lancador.Inicia(l);
    s.enderecos.acessibilidade = EnderecoAcessibilidade(s.enderecos.sessao, 120s);
    if (s.enderecos.acessibilidade.empty()) throw Falha("the accessibility bus did not start");
  } catch (const std::exception& e) {
    for (Processo* p : {&lancador, &sessao})
      if (p->Iniciado()) {
        p->Sinal(SIGTERM);
        if (!p->EsperaFim(30s)) p->Mata();
      }
    std::lock_guard g(s.m);
    s.erro = e.what();
    s.prontos = true;
    s.cv.notify_all();
    return;
  }
  {
    std::unique_lock g(s.m);
    s.prontos = true;
    s.cv.notify_all();
    s.cv.wait(g, [&] { return s.parar; });
  }
  for (Processo* p : {&lancador, &sessao}) {
    p->Sinal(SIGTERM);
    if (!p->EsperaFim(30s)) p->Mata();
  }
}

// Ends the buses when the tests end (before main returns).
class FimDosBarramentos : public ::testing::Environment {
public:
  void TearDown() override {
    Servicos& s = Estado();
    {
      std::lock_guard t(Trava());
      if (s.mesa) {
        g_object_unref(s.mesa);
        s.mesa = nullptr;
        atspi_exit();
      }
    }
    if (!s.linha.joinable()) return;
    {
      std::lock_guard g(s.m);
      s.parar = true;
      s.cv.notify_all();
    }
    s.linha.join();
    s.pasta.reset();
  }
};

[[maybe_unused]] ::testing::Environment* const registro = ::testing::AddGlobalTestEnvironment(new FimDosBarramentos);

// --- reading a tree ------------------------------------------------------------------------------------

std::string Nomes(AtspiAccessible* a, gchar* (*ler)(AtspiAccessible*, GError**)) {
  GError* e = nullptr;
  gchar* t = ler(a, &e);
  std::string r = t ? t : "";
  g_free(t);
  g_clear_error(&e);
  return r;
}

std::vector<std::string> EstadosDe(AtspiAccessible* a) {
  std::vector<std::string> r;
  AtspiStateSet* conjunto = atspi_accessible_get_state_set(a);
  if (!conjunto) return r;
  GArray* estados = atspi_state_set_get_states(conjunto);
  auto* classe = static_cast<GEnumClass*>(g_type_class_ref(ATSPI_TYPE_STATE_TYPE));
  for (guint i = 0; estados && i < estados->len; ++i) {
    const GEnumValue* v = g_enum_get_value(classe, g_array_index(estados, gint, i));
    if (v) r.emplace_back(v->value_nick);
  }
  g_type_class_unref(classe);
  if (estados) g_array_free(estados, TRUE);
  g_object_unref(conjunto);
  return r;
}

bool ComTexto(const std::string& papel) {
  return papel == "text" || papel == "password text" || papel == "entry" || papel == "spin button" ||
         papel == "paragraph" || papel == "editbar";
}

// Reads a node and what of it shows; false when it does not show (or went).
bool Le(AtspiAccessible* a, No& n, bool raiz) {
  GError* e = nullptr;
  const AtspiRole papel = atspi_accessible_get_role(a, &e);
  if (e) {
    g_clear_error(&e);
    return false;
  }
  n.estados = EstadosDe(a);
  if (!raiz && !n.Tem("showing")) return false;
  if (raiz && !n.Tem("showing") && !n.Tem("visible")) return false;
  gchar* nomePapel = atspi_role_get_name(papel);
  n.papel = nomePapel ? nomePapel : "";
  g_free(nomePapel);
  n.nome = Nomes(a, atspi_accessible_get_name);
  n.descricao = Nomes(a, atspi_accessible_get_description);
  if (AtspiComponent* c = atspi_accessible_get_component_iface(a)) {
    if (AtspiRect* r = atspi_component_get_extents(c, ATSPI_COORD_TYPE_SCREEN, &e)) {
      n.x = r->x;
      n.y = r->y;
      n.largura = r->width;
      n.altura = r->height;
      g_free(r);
    }
    g_clear_error(&e);
    g_object_unref(c);
  }
  if (ComTexto(n.papel)) {
    if (AtspiText* t = atspi_accessible_get_text_iface(a)) {
      const gint quantos = atspi_text_get_character_count(t, &e);
      g_clear_error(&e);
      if (quantos > 0) {
        gchar* texto = atspi_text_get_text(t, 0, quantos, &e);
        n.texto = texto ? texto : "";
        g_free(texto);
        g_clear_error(&e);
      }
      g_object_unref(t);
    }
  }
  const gint filhos = atspi_accessible_get_child_count(a, &e);
  g_clear_error(&e);
  for (gint i = 0; i < filhos; ++i) {
    AtspiAccessible* f = atspi_accessible_get_child_at_index(a, i, &e);
    g_clear_error(&e);
    if (!f) continue;
    No filho;
    if (Le(f, filho, false)) n.filhos.push_back(std::move(filho));
    g_object_unref(f);
  }
  return true;
}

} // namespace

const Barramentos& Inicia() {
  Servicos& s = Estado();
  std::lock_guard t(Trava());
  if (s.mesa) return s.enderecos;
  if (!s.linha.joinable()) s.linha = std::thread([&s] { RodaServicos(s); });
  {
    std::unique_lock g(s.m);
    s.cv.wait(g, [&] { return s.prontos; });
    if (!s.erro.empty()) throw Falha(s.erro);
  }
  // The library finds its bus by this variable, at its start.
  ::setenv("AT_SPI_BUS_ADDRESS", s.enderecos.acessibilidade.c_str(), 1);
  if (atspi_init() > 1) throw Falha("the accessibility library did not start");
  // Its connection is served here, by this thread or another under the
  // same lock, never by a main loop of the test's.
  s.contexto = g_main_context_new();
  atspi_set_main_context(s.contexto);
  s.mesa = atspi_get_desktop(0);
  // Nothing kept from one look to the next: every look asks the program.
  atspi_accessible_set_cache_mask(s.mesa, ATSPI_CACHE_NONE);
  return s.enderecos;
}

std::vector<No> Janelas(pid_t pid) {
  Inicia();
  Servicos& s = Estado();
  std::lock_guard t(Trava());
  while (g_main_context_iteration(s.contexto, FALSE)) {
  }
  std::vector<No> r;
  GError* e = nullptr;
  const gint apps = atspi_accessible_get_child_count(s.mesa, &e);
  g_clear_error(&e);
  for (gint i = 0; i < apps; ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(s.mesa, i, &e);
    g_clear_error(&e);
    if (!app) continue;
    const guint deQuem = atspi_accessible_get_process_id(app, &e);
    g_clear_error(&e);
    if (static_cast<pid_t>(deQuem) == pid) {
      atspi_accessible_set_cache_mask(app, ATSPI_CACHE_NONE);
      const gint janelas = atspi_accessible_get_child_count(app, &e);
      g_clear_error(&e);
      for (gint j = 0; j < janelas; ++j) {
        AtspiAccessible* w = atspi_accessible_get_child_at_index(app, j, &e);
        g_clear_error(&e);
        if (!w) continue;
        No n;
        if (Le(w, n, true)) r.push_back(std::move(n));
        g_object_unref(w);
      }
    }
    g_object_unref(app);
  }
  return r;
}

} // namespace acessibilidade

} // namespace fora
