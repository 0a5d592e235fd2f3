#pragma once
// How the program comes up: the single-instance check (a second start brings
// the first window to the front and ends), a drive for the program folder
// when none holds it, the picture list and the main window with its creation
// steps, the optional presentation, the window shown and enabled, the
// opening sequence, and the message loop.

#include "platform/windows/Application.h"

#include <QApplication>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace platform {
class InstanceGuard;
}

namespace vesk {

class TDmGeral;
class TVesk2010;

// The signals that end the program from outside (SIGTERM, SIGINT, SIGHUP),
// held back in the thread that makes the guard and in every thread started
// from it while they are held. The mask found comes back at Libera() or
// when the guard goes, whichever comes first.
class TSinaisRetidos {
public:
  TSinaisRetidos();
  ~TSinaisRetidos();
  TSinaisRetidos(const TSinaisRetidos&) = delete;
  TSinaisRetidos& operator=(const TSinaisRetidos&) = delete;

  // In the thread that made the guard: a signal that came meanwhile is
  // taken now, by the handler in place.
  void Libera();
  bool Retidos() const { return retidos_; }

private:
  sigset_t original_;
  bool retidos_ = false;
};

// The application object. The signals that end the program are held back
// before Qt starts a thread of its own (the guard is a base made before
// QApplication), so that none of its threads nor the database engine's can
// take them: the program takes them in its own thread once it listens for
// them (TProgramaVesk::Inicia). Every exception that leaves an event handler
// goes to the main window's exception event. It counts nested event
// handlers (platform::Application).
class TAplicacaoVesk : private TSinaisRetidos, public platform::Application {
public:
  TAplicacaoVesk(int& argc, char** argv);
  bool notify(QObject* receptor, QEvent* evento) override;
  TSinaisRetidos& SinaisRetidos() { return *this; }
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
  // then the message loop. A declaration still open when the loop ends (the
  // end came from outside) is closed after it, keeping what was being typed.
  // Data of a declaration file removed while open that no place took keep
  // the program up after that, whatever ended it: a box says that ending
  // now loses them and tries again at each answer, until a place takes them
  // or the clerk chooses to end without them.
  int Executa();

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
  // While the start holds the end signals back, they are read from a
  // channel of their own, so that a box the start shows does not keep the
  // program from ending.
  void EscutaRetidos();
  void FechaRetidos();
  // Every event loop is left, open boxes included; loops started later
  // return at once.
  void PedeEncerramento();

  TSinaisRetidos* retidos_ = nullptr;  // while Inicia runs
  int canalRetido_ = -1;
  std::unique_ptr<QSocketNotifier> notificadorRetido_;
  std::unique_ptr<QSocketNotifier> notificador_;
  bool encerrar_ = false;
  std::unique_ptr<TDmGeral> dmGeral_;
  std::unique_ptr<TVesk2010> principal_;
};

} // namespace vesk
