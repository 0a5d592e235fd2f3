#include "support/fora/BarramentoSessao.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

namespace fora {

using namespace std::chrono_literals;

namespace {

int AbrePid(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// Asks the accessibility bus launcher for its bus's address, once it is on
// the session bus.
std::string EnderecoAcessibilidade(const std::string& sessao, std::chrono::seconds limite) {
  static std::once_flag linhas;
  std::call_once(linhas, [] { dbus_threads_init_default(); });
  DBusError erro;
  dbus_error_init(&erro);
  DBusConnection* c = dbus_connection_open_private(sessao.c_str(), &erro);
  if (!c) {
    const std::string e = erro.message ? erro.message : "?";
    dbus_error_free(&erro);
    throw Falha("cannot reach the display's session bus: " + e);
  }
  dbus_connection_set_exit_on_disconnect(c, FALSE);
  std::string endereco;
  if (dbus_bus_register(c, &erro)) {
    const auto ate = std::chrono::steady_clock::now() + limite;
    while (endereco.empty() && std::chrono::steady_clock::now() < ate) {
      DBusMessage* m = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
      // Never a second launcher of the bus's own starting: ours is the one.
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

} // namespace

BarramentoSessao::BarramentoSessao(const std::string& tela, const std::filesystem::path& pasta) {
  std::filesystem::create_directories(pasta);
  std::filesystem::permissions(pasta, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  Processo::Inicio i;
  i.argumentos = {"dbus-launch", "--sh-syntax", "--exit-with-x11"};
  i.ambiente.Poe("DISPLAY", tela)
      .Poe("XDG_RUNTIME_DIR", pasta.string())
      .Tira("DBUS_SESSION_BUS_ADDRESS")
      .Tira("AT_SPI_BUS_ADDRESS");
  i.saida = pasta / "dbus-launch.txt";
  // The bus and its watch of the display leave dbus-launch behind: they
  // end with the display.
  i.sinalAoFimDeQuemIniciou = 0;
  Processo launch(i);
  const auto fim = launch.EsperaFim(120s);
  std::ifstream f(i.saida);
  std::stringstream texto;
  texto << f.rdbuf();
  const std::string t = texto.str();
  if (!fim || *fim != Fim{}) throw Falha("dbus-launch did not start a session bus: " + t);
  std::smatch m;
  if (!std::regex_search(t, m, std::regex("DBUS_SESSION_BUS_ADDRESS='([^']*)'")))
    throw Falha("dbus-launch named no bus: " + t);
  endereco_ = m[1];
  if (std::regex_search(t, m, std::regex("DBUS_SESSION_BUS_PID=([0-9]+)"))) pidfd_ = AbrePid(std::stoi(m[1]));
  // The desktop's accessibility bus, as a session starts it.
  Processo::Inicio l;
  l.argumentos = {"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"};
  l.ambiente.Poe("DBUS_SESSION_BUS_ADDRESS", endereco_)
      .Poe("DISPLAY", tela)
      .Poe("XDG_RUNTIME_DIR", pasta.string())
      .Tira("AT_SPI_BUS_ADDRESS");
  l.saida = pasta / "acessibilidade.txt";
  // Told to end, it ends the bus it started; killed, it would leave it.
  l.sinalAoFimDeQuemIniciou = SIGTERM;
  lancador_.Inicia(l);
  acessibilidade_ = EnderecoAcessibilidade(endereco_, 120s);
  if (acessibilidade_.empty()) throw Falha("the display's accessibility bus did not start");
}

BarramentoSessao::~BarramentoSessao() {
  if (lancador_.Iniciado()) {
    lancador_.Sinal(SIGTERM);
    if (!lancador_.EsperaFim(30s)) lancador_.Mata();
  }
  if (pidfd_ < 0) return;
  // Through the descriptor held since its start: never a process that took
  // its number after it went with the display.
  ::syscall(SYS_pidfd_send_signal, pidfd_, SIGTERM, nullptr, 0);
  pollfd p{pidfd_, POLLIN, 0};
  ::poll(&p, 1, 30000);
  ::close(pidfd_);
}

} // namespace fora
