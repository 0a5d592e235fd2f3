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

#include "platform/firebird/FbError.h"
#include "vesk2010/model/comum/Erro.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <unistd.h>

namespace vesk {

namespace {

constexpr const char* kNomeInstancia = "Vesk 2010";

// The open declaration is being closed as the program ends.
bool encerrandoSessao = false;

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
  const platform::EndRequests::ClerkAnswers esperaResposta;
  return platform::dialogs().message(r);
}

// Data of removed declaration files that no place took exist only while
// the program runs: it does not end before a place takes them or the clerk
// chooses to end without them, and each answer tries again. Where data
// went that no record names is told here too.
void GuardaDadosNoFim() {
  // No one can answer (the display went): each place is tried once more,
  // and what went where no record names is said where it can be read.
  if (platform::displayGone()) {
    TentaDadosRetidos();
    for (const std::string& aviso : AvisosDoFim()) std::fprintf(stderr, "%s\n", platform::cp1252ToUtf8(aviso).c_str());
    if (HaDadosRetidos()) std::fprintf(stderr, "%s\n", platform::cp1252ToUtf8(MensagemDadosRetidos()).c_str());
    return;
  }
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

std::unique_ptr<platform::InstanceGuard>& guarda() {
  static std::unique_ptr<platform::InstanceGuard> g;
  return g;
}

} // namespace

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
  pedidos_.reset();
  principal_.reset();
  DefineDmGeral(nullptr);
  dmGeral_.reset();
  platform::forgetEndRequest();
  DefineFimDoPrograma(false);
}

std::optional<int> TProgramaVesk::Inicia() {
  // The database engine sets handlers of its own for the end signals as the
  // databases open, which would swallow one that came then (stopping the
  // engine, the program left running); ours, set afterwards, take the one
  // held back. Held since the application was made when it is ours: Qt's
  // threads, started then, hold them back too. Otherwise (a program started
  // over a running application) from here, in this thread.
  std::optional<platform::HeldEndSignals> aqui;
  auto* aplicacao = dynamic_cast<TAplicacaoVesk*>(QCoreApplication::instance());
  retidos_ = aplicacao && aplicacao->SinaisRetidos().held() ? &aplicacao->SinaisRetidos() : &aqui.emplace();
  pedidos_ = std::make_unique<platform::EndRequests>([this] { PedeEncerramento(); }, LimitesFim::Insistencia);
  struct Solta {
    TProgramaVesk& programa;
    ~Solta() {
      if (!programa.pedidos_->listening()) programa.pedidos_->listen(nullptr);
      programa.retidos_->release();
      programa.retidos_ = nullptr;
    }
  } solta{*this};
  // A box of the start (a question about the data folder, a database that
  // does not open) waits for the clerk: an end requested meanwhile is read
  // while it is held back, and the box gives way at once.
  if (retidos_->held()) pedidos_->listenWhileHeld();
  // The display went (a logout): its plug-in would end the process from
  // wherever the event loop is, and the engine's shutdown run by exit then
  // waits without end while the databases are open. The program ends
  // there itself, as any end does (Encerra), with no one to answer a box;
  // then the databases are closed and the engine stopped, all within a
  // bound.
  platform::onDisplayLost([this] {
    platform::boundEnd(LimitesFim::SemTela);
    pedidos_->markEnding();
    encerrar_ = true;
    try {
      Encerra();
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
  // the start stops there; so does a failure it could not go on after.
  if (encerrar_ || platform::endRequested()) return platform::requestedEndStatus().value_or(0);
  if (TArquivoIni::LeValor("Apresentacao", "exibe", "1") == "1") MostraApresentacao(QString::fromUtf8("Versão 1.0"));
  QApplication::processEvents();
  principal_->show();
  principal_->setEnabled(true);
  principal_->EscutaSegundaInstancia();
  return std::nullopt;
}

void TProgramaVesk::EscutaEncerramento() {
  if (pedidos_) pedidos_->listen(retidos_);
}

void TProgramaVesk::PedeEncerramento() {
  encerrar_ = true;
  platform::requestEnd();
}

void TProgramaVesk::AbreDialogoInicial() {
  if (!TColecao::BancoControleInutilizavel()) principal_->AbrirDialogoInicial();
}

int TProgramaVesk::Executa() {
  int status = 0;
  if (auto fim = Inicia()) {
    status = *fim;
  } else {
    if (!encerrar_ && !platform::endRequested()) AbreDialogoInicial();
    // An end requested while a dialog was open (from outside, or a failure
    // the program cannot go on after) leaves later loops at once: the main
    // loop is not entered.
    status = encerrar_ || platform::endRequested() || !principal_->isVisible() ? 0 : QApplication::exec();
  }
  Encerra();
  return platform::requestedEndStatus().value_or(status);
}

void TProgramaVesk::Encerra() {
  if (encerrado_ || encerrandoSessao) return;
  if (pedidos_) pedidos_->markEnding();
  DefineFimDoPrograma(true);
  // A declaration still open (the end came from outside, or from a failure)
  // keeps what was typed into it.
  if (principal_) {
    struct Encerrando {
      Encerrando() { encerrandoSessao = true; }
      ~Encerrando() { encerrandoSessao = false; }
    } encerrando;
    principal_->EncerraSessao();
  }
  GuardaDadosNoFim();
  encerrado_ = true;
}

namespace {

// What a failure says, in the clerk's words where it has some.
QString TextoDaFalha(std::exception_ptr falha) {
  try {
    std::rethrow_exception(falha);
  } catch (const TErro& e) {
    return platform::cp1252ToQString(e.Mensagem());
  } catch (const platform::fb::Error& e) {
    return platform::cp1252ToQString(e.text());
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
  }
  return QString::fromUtf8("Erro não previsto.");
}

} // namespace

int FalhaEscapou(TProgramaVesk& programa, std::exception_ptr falha) {
  QString texto = TextoDaFalha(falha);
  if (!texto.endsWith('.')) texto += '.';
  texto = QString::fromUtf8("Ocorreu um erro que o programa não pôde tratar: ") + texto +
          QString::fromUtf8("\nO programa será fechado.");
  // Said where it can be read: a box while there is a display, the error
  // output when it went.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && !platform::displayGone())
    CaixaDoFim(platform::qstringToCp1252(texto), platform::Button::Ok);
  else
    std::fprintf(stderr, "%s\n", texto.toUtf8().constData());
  try {
    programa.Encerra();
  } catch (...) {
    std::fprintf(stderr, "%s\n", TextoDaFalha(std::current_exception()).toUtf8().constData());
  }
  return 1;
}

} // namespace vesk
