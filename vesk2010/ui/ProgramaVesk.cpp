#include "vesk2010/ui/ProgramaVesk.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/files/MadeNames.h"
#include "platform/end/EvenAtEnd.h"
#include "platform/windows/ForegroundRequest.h"
#include "platform/end/ProcessEnd.h"
#include "platform/processes/SingleInstance.h"
#include "platform/text/Translations.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbEngineStop.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/banco/DadosRetidos.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/LimitesFim.h"
#include "vesk2010/ui/TVesk2010.h"

#include <QSocketNotifier>

#include <atomic>
#include <chrono>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>

namespace vesk {

namespace {

constexpr const char* kNomeInstancia = "Vesk 2010";

// Written by the signal handler, read by the event loop.
int canalSinal[2] = {-1, -1};

// Requests to end the handler took, and whether the program ends already.
std::atomic<int> pedidosFim = 0;
std::atomic<bool> fimEmCurso = false;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
// The open declaration is being closed as the program ends.
bool encerrandoSessao = false;
// The end waits for the clerk's answer about data no place took: ending
// then would lose them.
std::atomic<bool> esperaResposta = false;

void aoSinal(int) {
  const char c = 1;
  (void)!::write(canalSinal[1], &c, 1);
  // One that comes while the program ends, or a second one before the first
  // was taken: the end may be stuck where no one reads the channel any
  // more. It gets a bounded while more; not while the end waits for the
  // clerk.
  if ((fimEmCurso || pedidosFim.fetch_add(1) >= 1) && !esperaResposta) platform::boundEnd(LimitesFim::Insistencia);
}

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// A box of the end, shown even though the end was requested: the clerk
// must know it. Its answer.
int CaixaDoFim(const std::string& texto, std::uint16_t botoes, const QStringList& legendas = {},
               std::uint16_t padrao = 0) {
  platform::MessageRequest r;
  r.text = platform::cp1252ToQString(texto);
  r.type = platform::DialogType::Error;
  r.buttons = botoes;
  r.buttonCaptions = legendas;
  r.defaultButton = padrao;
  const platform::EvenAtEnd mesmoNoFim;
  esperaResposta = true;
  platform::liftEndBound();
  const int resposta = platform::dialogs().message(r);
  esperaResposta = false;
  return resposta;
}

// Data of removed declaration files that no place took exist only while
// the program runs: it does not end before a place takes them or the clerk
// chooses to end without them, and each answer tries again. Where data
// went that no record names is told here too.
void GuardaDadosNoFim() {
  while (HaDadosRetidos()) {
    const int resposta = CaixaDoFim(
        MensagemDadosRetidos() +
            cp("\nO programa está sendo encerrado. Se ele for encerrado agora, a declaração será perdida. Libere "
               "espaço ou permita a gravação em uma dessas pastas e escolha \"Tentar de novo\"; para encerrar o "
               "programa sem os dados, escolha \"Encerrar e perder a declaração\"."),
        platform::Button::Retry | platform::Button::Ignore,
        {QString::fromUtf8("&Tentar de novo"), QString::fromUtf8("&Encerrar e perder a declaração")},
        platform::Button::Retry);
    if (resposta == platform::Result::Ignore) {
      DescartaDadosRetidos();
      break;
    }
    // No one can answer (the display went): nothing more can be done.
    if (resposta != platform::Result::Retry) break;
    for (const TArquivoRecuperado& r : TentaDadosRetidos()) CaixaDoFim(r.Mensagem(), platform::Button::Ok);
  }
  for (const std::string& aviso : AvisosDoFim()) CaixaDoFim(aviso, platform::Button::Ok);
}

// The signals that end the program from outside.
sigset_t SinaisDeFim() {
  sigset_t sinais;
  sigemptyset(&sinais);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&sinais, s);
  return sinais;
}

std::unique_ptr<platform::InstanceGuard>& guarda() {
  static std::unique_ptr<platform::InstanceGuard> g;
  return g;
}

} // namespace

TSinaisRetidos::TSinaisRetidos() {
  const sigset_t sinais = SinaisDeFim();
  retidos_ = ::pthread_sigmask(SIG_BLOCK, &sinais, &original_) == 0;
}

TSinaisRetidos::~TSinaisRetidos() { Libera(); }

void TSinaisRetidos::Libera() {
  if (!retidos_) return;
  retidos_ = false;
  ::pthread_sigmask(SIG_SETMASK, &original_, nullptr);
}

TAplicacaoVesk::TAplicacaoVesk(int& argc, char** argv) : platform::Application(argc, argv) {
  // The libraries' exit handlers may wait without end when connections are
  // left open (a library that ends the process from where it is).
  platform::boundExit(LimitesFim::Saida);
}

bool TAplicacaoVesk::notify(QObject* receptor, QEvent* evento) {
  try {
    return platform::Application::notify(receptor, evento);
  } catch (...) {
    TVesk2010::ApplicationEvents1Exception(std::current_exception());
    return true;
  }
}

bool ExisteInstanciaAnterior() {
  if (guarda() && guarda()->held()) return false;
  auto nova = std::make_unique<platform::InstanceGuard>(kNomeInstancia);
  if (nova->held()) {
    guarda() = std::move(nova);
    return false;
  }
  if (nova->failed()) return false;  // no guard: this copy runs as the first
  platform::requestForeground(kNomeInstancia);
  return true;
}

void LiberaInstancia() { guarda().reset(); }

void EncerraBancos() {
  TColecao::FechaConexoes();
  platform::boundEnd(LimitesFim::Saida);
  platform::fb::shutdownEngine();
}

void MostraApresentacao(const QString&) {}

TProgramaVesk::TProgramaVesk() = default;

TProgramaVesk::~TProgramaVesk() {
  platform::onDisplayLost({});
  FechaRetidos();
  if (notificador_) {
    struct sigaction padrao {};
    padrao.sa_handler = SIG_DFL;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &padrao, nullptr);
    notificador_.reset();
    ::close(canalSinal[0]);
    ::close(canalSinal[1]);
    canalSinal[0] = canalSinal[1] = -1;
  }
  principal_.reset();
  DefineDmGeral(nullptr);
  dmGeral_.reset();
  platform::forgetEndRequest();
  pedidosFim = 0;
  fimEmCurso = false;
  DefineFimDoPrograma(false);
}

std::optional<int> TProgramaVesk::Inicia() {
  // The database engine sets handlers of its own for the end signals as the
  // databases open, which would swallow one that came then (stopping the
  // engine, the program left running); ours, set afterwards, take the one
  // held back. Held since the application was made when it is ours: Qt's
  // threads, started then, hold them back too. Otherwise (a program started
  // over a running application) from here, in this thread.
  std::optional<TSinaisRetidos> aqui;
  auto* aplicacao = dynamic_cast<TAplicacaoVesk*>(QCoreApplication::instance());
  retidos_ = aplicacao && aplicacao->SinaisRetidos().Retidos() ? &aplicacao->SinaisRetidos() : &aqui.emplace();
  struct Solta {
    TProgramaVesk& programa;
    ~Solta() {
      programa.FechaRetidos();
      programa.retidos_->Libera();
      programa.retidos_ = nullptr;
    }
  } solta{*this};
  // A box of the start (a question about the data folder, a database that
  // does not open) waits for the clerk: an end requested meanwhile is read
  // while it is held back, and the box gives way at once.
  if (retidos_->Retidos()) EscutaRetidos();
  // The display went (a logout): its plug-in would end the process from
  // wherever the event loop is, and the engine's shutdown run by exit then
  // waits without end while the databases are open. The program ends
  // there itself, as when the end is requested from outside: what was typed
  // is kept and the databases are closed; then the engine is stopped, all
  // within a bound.
  platform::onDisplayLost([this] {
    platform::boundEnd(LimitesFim::SemTela);
    fimEmCurso = true;
    DefineFimDoPrograma(true);
    encerrar_ = true;
    try {
      if (principal_ && !encerrandoSessao) principal_->EncerraSessao();
    } catch (...) {
    }
    try {
      TColecao::FechaConexoes();
    } catch (...) {
    }
    platform::fb::shutdownEngineWithin(std::chrono::seconds(LimitesFim::Motor));
    ::_exit(platform::kEndCutShort);
  });
  if (ExisteInstanciaAnterior()) return 0;
  // What an earlier run killed midway left under names it recorded goes;
  // nothing else, whatever its name.
  std::error_code sobras;
  platform::MadeNames::removeLeftovers(sobras);
  // The compression library and the paths the user sees go through drive
  // letters: a program folder copied where no drive holds it is given one.
  platform::DriveTable::instance().driveForProgram(DiretorioPrograma());
  QApplication::processEvents();
  QApplication::setApplicationName(QStringLiteral("Vesk 2010"));
  platform::usePortuguese();
  dmGeral_ = std::make_unique<TDmGeral>();
  DefineDmGeral(dmGeral_.get());
  principal_ = std::make_unique<TVesk2010>();
  InicioAbortado = false;
  if (LigaComandos) LigaComandos(*principal_);
  // Commands that found the data folder unfit to work on stop the start.
  if (InicioAbortado) return 1;
  principal_->setEnabled(false);
  principal_->FormCreate();
  if (InicioAbortado) return 1;
  // After the databases are open: the engine has set its handlers by then.
  EscutaEncerramento();
  // An end that came while a question of the start waited answered it not:
  // the start stops there.
  if (encerrar_) return 0;
  if (TArquivoIni::LeValor("Apresentacao", "exibe", "1") == "1") MostraApresentacao(QString::fromUtf8("Versão 1.0"));
  QApplication::processEvents();
  principal_->show();
  principal_->setEnabled(true);
  principal_->EscutaSegundaInstancia();
  return std::nullopt;
}

void TProgramaVesk::EscutaEncerramento() {
  if (notificador_ || ::pipe2(canalSinal, O_CLOEXEC | O_NONBLOCK) != 0) {
    FechaRetidos();
    if (retidos_) retidos_->Libera();
    return;
  }
  notificador_ = std::make_unique<QSocketNotifier>(canalSinal[0], QSocketNotifier::Read);
  QObject::connect(notificador_.get(), &QSocketNotifier::activated, notificador_.get(), [this] {
    char c;
    while (::read(canalSinal[0], &c, 1) > 0) {
    }
    PedeEncerramento();
  });
  struct sigaction acao {};
  acao.sa_handler = aoSinal;
  sigemptyset(&acao.sa_mask);
  acao.sa_flags = SA_RESTART;
  pedidosFim = 0;
  fimEmCurso = encerrar_;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &acao, nullptr);
  // A signal that comes between the two stays pending and goes to the
  // handler just set.
  FechaRetidos();
  if (retidos_) retidos_->Libera();
}

void TProgramaVesk::EscutaRetidos() {
  const sigset_t sinais = SinaisDeFim();
  canalRetido_ = ::signalfd(-1, &sinais, SFD_NONBLOCK | SFD_CLOEXEC);
  if (canalRetido_ < 0) return;
  notificadorRetido_ = std::make_unique<QSocketNotifier>(canalRetido_, QSocketNotifier::Read);
  QObject::connect(notificadorRetido_.get(), &QSocketNotifier::activated, notificadorRetido_.get(), [this] {
    signalfd_siginfo sinal;
    int lidos = 0;
    while (::read(canalRetido_, &sinal, sizeof sinal) > 0) ++lidos;
    // As in the handler: one more while the program ends is bounded.
    if (fimEmCurso || pedidosFim.fetch_add(lidos) + lidos >= 2) platform::boundEnd(LimitesFim::Insistencia);
    PedeEncerramento();
  });
}

void TProgramaVesk::FechaRetidos() {
  notificadorRetido_.reset();
  if (canalRetido_ >= 0) ::close(canalRetido_);
  canalRetido_ = -1;
}

void TProgramaVesk::PedeEncerramento() {
  fimEmCurso = true;
  encerrar_ = true;
  platform::requestEnd();
}

void TProgramaVesk::AbreDialogoInicial() {
  if (!TColecao::BancoControleInutilizavel()) principal_->AbrirDialogoInicial();
}

int TProgramaVesk::Executa() {
  if (auto fim = Inicia()) return *fim;
  if (!encerrar_) AbreDialogoInicial();
  // An end requested while a dialog was open leaves later loops at once.
  const int status = encerrar_ || !principal_->isVisible() ? 0 : QApplication::exec();
  fimEmCurso = true;
  DefineFimDoPrograma(true);
  // Ended from outside with a declaration still open: what was typed into
  // it is kept.
  {
    struct Encerrando {
      Encerrando() { encerrandoSessao = true; }
      ~Encerrando() { encerrandoSessao = false; }
    } encerrando;
    principal_->EncerraSessao();
  }
  GuardaDadosNoFim();
  return status;
}

} // namespace vesk
