#include "support/fora/BarramentoSessao.h"

#include "support/fora/PastaTemporaria.h"
#include "support/fora/Processo.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <thread>

namespace fora {

using namespace std::chrono_literals;

namespace {

constexpr const char* kPorta = "org.a11y.Bus";
constexpr const char* kEstado = "org.a11y.Status";

// The door's answers: the accessibility bus's address, and a status that
// asks nobody to turn accessibility on (a program is told to by its own
// environment).
DBusHandlerResult Atende(DBusConnection* c, DBusMessage* m, void* dado) {
  const std::string& endereco = *static_cast<const std::string*>(dado);
  if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  DBusMessage* r = nullptr;
  if (dbus_message_is_method_call(m, kPorta, "GetAddress")) {
    r = dbus_message_new_method_return(m);
    const char* a = endereco.c_str();
    dbus_message_append_args(r, DBUS_TYPE_STRING, &a, DBUS_TYPE_INVALID);
  } else if (dbus_message_is_method_call(m, DBUS_INTERFACE_PROPERTIES, "Get")) {
    r = dbus_message_new_method_return(m);
    DBusMessageIter i, v;
    dbus_message_iter_init_append(r, &i);
    dbus_message_iter_open_container(&i, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &v);
    dbus_bool_t falso = FALSE;
    dbus_message_iter_append_basic(&v, DBUS_TYPE_BOOLEAN, &falso);
    dbus_message_iter_close_container(&i, &v);
  } else if (dbus_message_is_method_call(m, DBUS_INTERFACE_PROPERTIES, "GetAll")) {
    r = dbus_message_new_method_return(m);
    DBusMessageIter i, d;
    dbus_message_iter_init_append(r, &i);
    dbus_message_iter_open_container(&i, DBUS_TYPE_ARRAY, "{sv}", &d);
    for (const char* nome : {"IsEnabled", "ScreenReaderEnabled"}) {
      DBusMessageIter e, v;
      dbus_message_iter_open_container(&d, DBUS_TYPE_DICT_ENTRY, nullptr, &e);
      dbus_message_iter_append_basic(&e, DBUS_TYPE_STRING, &nome);
      dbus_message_iter_open_container(&e, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &v);
      dbus_bool_t falso = FALSE;
      dbus_message_iter_append_basic(&v, DBUS_TYPE_BOOLEAN, &falso);
      dbus_message_iter_close_container(&e, &v);
      dbus_message_iter_close_container(&d, &e);
    }
    dbus_message_iter_close_container(&i, &d);
  } else if (dbus_message_get_destination(m) && std::strcmp(dbus_message_get_destination(m), kPorta) == 0) {
    r = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "not served by the rig");
  } else {
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  }
  dbus_connection_send(c, r, nullptr);
  dbus_message_unref(r);
  return DBUS_HANDLER_RESULT_HANDLED;
}

int AbrePid(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

} // namespace

// The door, served by a thread of its own on a connection of its own.
struct BarramentoSessao::Porta {
  Porta(const std::string& sessao, std::string acessibilidade) : endereco(std::move(acessibilidade)) {
    std::promise<std::string> pronto;
    auto erro = pronto.get_future();
    linha = std::thread([this, sessao, p = std::move(pronto)]() mutable { Serve(sessao, p); });
    const std::string e = erro.get();
    if (!e.empty()) {
      linha.join();
      throw Falha(e);
    }
  }
  ~Porta() {
    parar = true;
    linha.join();
  }

  void Serve(const std::string& sessao, std::promise<std::string>& pronto) {
    DBusError erro;
    dbus_error_init(&erro);
    DBusConnection* c = dbus_connection_open_private(sessao.c_str(), &erro);
    if (!c || !dbus_bus_register(c, &erro) ||
        dbus_bus_request_name(c, kPorta, DBUS_NAME_FLAG_DO_NOT_QUEUE, &erro) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      pronto.set_value(std::string("the session bus's accessibility door: ") +
                       (dbus_error_is_set(&erro) ? erro.message : "the name is taken"));
      dbus_error_free(&erro);
      if (c) {
        dbus_connection_close(c);
        dbus_connection_unref(c);
      }
      return;
    }
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    dbus_connection_add_filter(c, Atende, &endereco, nullptr);
    pronto.set_value("");
    // Until the rig lets it go, or the bus goes with the display.
    while (!parar && dbus_connection_read_write_dispatch(c, 200)) {
    }
    dbus_connection_close(c);
    dbus_connection_unref(c);
  }

  std::string endereco;
  std::atomic<bool> parar{false};
  std::thread linha;
};

BarramentoSessao::BarramentoSessao(const std::string& tela, const std::string& acessibilidade) {
  PastaTemporaria pasta("fora-sessao");
  Processo::Inicio i;
  i.argumentos = {"dbus-launch", "--sh-syntax", "--exit-with-x11"};
  i.ambiente.Poe("DISPLAY", tela).Tira("DBUS_SESSION_BUS_ADDRESS").Tira("AT_SPI_BUS_ADDRESS");
  i.saida = pasta / "saida.txt";
  // The bus and its watch of the display leave dbus-launch behind: they
  // end with the display, not with the test.
  i.sinalAoFimDeQuemIniciou = 0;
  Processo launch(i);
  const auto fim = launch.EsperaFim(120s);
  std::ifstream f(i.saida);
  std::stringstream texto;
  texto << f.rdbuf();
  if (!fim || *fim != Fim{}) throw Falha("dbus-launch did not start a session bus: " + texto.str());
  std::smatch m;
  const std::string t = texto.str();
  if (!std::regex_search(t, m, std::regex("DBUS_SESSION_BUS_ADDRESS='([^']*)'")))
    throw Falha("dbus-launch named no bus: " + t);
  endereco_ = m[1];
  if (std::regex_search(t, m, std::regex("DBUS_SESSION_BUS_PID=([0-9]+)"))) {
    pid_ = std::stoi(m[1]);
    pidfd_ = AbrePid(pid_);
  }
  if (!acessibilidade.empty()) porta_ = std::make_unique<Porta>(endereco_, acessibilidade);
}

BarramentoSessao::~BarramentoSessao() {
  porta_.reset();
  if (pidfd_ < 0) return;
  // Through the descriptor held since its start: never a process that took
  // its number after it went with the display.
  ::syscall(SYS_pidfd_send_signal, pidfd_, SIGTERM, nullptr, 0);
  pollfd p{pidfd_, POLLIN, 0};
  ::poll(&p, 1, 30000);
  ::close(pidfd_);
}

} // namespace fora
