#pragma once
// How the program comes up: the single-instance check (a second start brings
// the first window to the front and ends), a drive for the program folder
// when none holds it, the picture list and the main window with its creation
// steps, the optional presentation, the window shown and enabled, the
// opening sequence, and the message loop.

#include "platform/end/EndSignals.h"
#include "platform/windows/Application.h"

#include <QApplication>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class InstanceGuard;
}

namespace vesk {

class TDmGeral;
class TVesk2010;

// The application object. The signals that end the program are held back
// before Qt starts a thread of its own (the guard is a base made before
// QApplication), so that none of its threads nor the database engine's can
// take them: the program takes them in its own thread once it listens for
// them (TProgramaVesk::Inicia). Every exception that leaves an event handler
// goes to the main window's exception event. It counts nested event
// handlers (platform::Application).
class TAplicacaoVesk : private platform::HeldEndSignals, public platform::Application {
public:
  TAplicacaoVesk(int& argc, char** argv);
  bool notify(QObject* receptor, QEvent* evento) override;
  platform::HeldEndSignals& SinaisRetidos() { return *this; }
};

// True when another copy runs (it is asked to come to the front); the first
// copy keeps its guard until it ends, however it ends.
bool ExisteInstanciaAnterior();
// Gives the guard back (tests start the program several times).
void LiberaInstancia();

// The end's last work, once the program is over and before main returns
// (nothing of the program runs at exit): the databases are closed and the
// engine stopped, within a bounded while, since the engine's stop waits
// without end on a connection it could not end.
void EncerraBancos();

class TProgramaVesk;

// A failure that escaped the program (from its start, its loop or its end):
// told in a box when a display is there (on the error output otherwise),
// then the program ends as any end does (TProgramaVesk::Encerra). The exit
// status.
int FalhaEscapou(TProgramaVesk& programa, std::exception_ptr falha);

// The presentation window: shown only when the player it needs is installed;
// there is none on this platform, so the start goes on without it.
void MostraApresentacao(const QString& versao);

class TProgramaVesk {
public:
  TProgramaVesk();
  ~TProgramaVesk();
  TProgramaVesk(const TProgramaVesk&) = delete;
  TProgramaVesk& operator=(const TProgramaVesk&) = delete;

  // Steps up to the main window shown. nullopt: up and running; otherwise
  // the exit code of a start that ended (second copy, refused date format).
  // The end signals are held back while the databases open (from the
  // application's making when it is a TAplicacaoVesk, from here in this
  // thread otherwise) and the mask found is back however the start ends.
  // One that comes while a box of the start waits for the clerk is taken
  // there: the box gives way, answering nothing, the start stops and the
  // program ends (exit code 0) once it listens for the end signals.
  std::optional<int> Inicia();
  // The opening sequence unless the control database is unusable.
  void AbreDialogoInicial();
  // Inicia, the opening sequence (not when the end came during the start),
  // then the message loop; then the end (Encerra). An end requested from
  // inside (platform::endProgram: a failure the program cannot go on after)
  // ends it the same way, whenever it comes, with the status given.
  int Executa();
  // The end's work, however the program ends (its loop over, the end
  // requested from outside or from inside, a failure that escaped, the
  // display gone): a declaration still open is closed, keeping what was
  // being typed; then data of a declaration file removed while open that no
  // place took keep the program up: a box says that ending now loses them
  // and tries again at each answer, until a place takes them or the clerk
  // chooses to end without them. With no one to answer (the display went),
  // every place is tried once without asking, and where the data went is
  // recorded.
  void Encerra();

  TVesk2010* principal() const { return principal_.get(); }
  // Gives the main window the commands served by the layers above the
  // windows (wizards, reports) as soon as it exists.
  std::function<void(TVesk2010&)> LigaComandos;
  // A request to end from outside (SIGTERM when the session ends, SIGINT,
  // SIGHUP) leaves every event loop, open dialogs included, and the program
  // ends as after its last window. The database engine's own handlers
  // would only stop the engine and leave the program running.
  void EscutaEncerramento();
  bool EncerramentoPedido() const { return encerrar_; }

private:
  // Every event loop is left, open boxes included; loops started later
  // return at once.
  void PedeEncerramento();

  platform::HeldEndSignals* retidos_ = nullptr;  // while Inicia runs
  std::unique_ptr<platform::EndRequests> pedidos_;
  bool encerrar_ = false;
  bool encerrado_ = false;
  std::unique_ptr<TDmGeral> dmGeral_;
  std::unique_ptr<TVesk2010> principal_;
};

} // namespace vesk
