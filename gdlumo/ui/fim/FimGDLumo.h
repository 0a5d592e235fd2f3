#pragma once
// The program's end from outside: SIGTERM (a logout, a shutdown, a service
// manager), SIGHUP, SIGINT, and the display gone. Keep first, then ask:
// - what every open window holds of the clerk's typing is first written
//   into the pending-forms record (FormulariosPendentes.h), on the disk;
// - then each data-entry form stores it through its own checks, and the
//   record forgets what was stored;
// - a check that refuses, a box or a pick window already up over a form,
//   and typing no record can keep (a file's name in a wizard) keep the
//   program up for the clerk, with a box that says the program was asked
//   to close and what it waits for; once the window it waits for goes, the
//   end goes on. Whatever comes meanwhile (a second signal, SIGKILL, a
//   power loss) loses nothing the record holds: the next start offers it
//   back, naming the window.
// With no display no one can answer: the forms store what they can, the
// record keeps the rest, and the program says on its error output what it
// stored, kept and could not keep, then ends within a bound.

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QWidget;

namespace platform {
class EndRequests;
class HeldEndSignals;
} // namespace platform

namespace gdlumo {

class IFormularioNoFim;

class TFimGDLumo : public QObject {
  Q_OBJECT
public:
  TFimGDLumo();
  ~TFimGDLumo() override;

  // Listens to the end signals; those held back since the application was
  // made (retidos, when given) are let go to it.
  void Escuta(platform::HeldEndSignals* retidos);

  // An end requested from outside.
  void Pedido();
  // Every window ended its part: the event loops are being left.
  bool Encerrar() const { return encerrar_; }
  // The display went.
  [[noreturn]] void SemTela();
  // The program ends by the clerk's hand (the main window closed), not by
  // an end from outside: nothing this run kept stays in the record.
  void FimNormal();

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void Pede(bool deFora);
  // This run's part of the record made what the windows hold now; false
  // when it could not be written.
  bool MantemDigitado();
  // The end waits for these windows to go, then goes on.
  void Aguarda(const std::vector<QWidget*>& janelas);
  void ParaDeAguardar();
  void Retoma();
  // The clerk chose to go on working: the end is given up.
  void Desiste();
  // Shown windows whose typing no record keeps.
  std::vector<QWidget*> JanelasNaoGuardadas() const;
  // The modal window on top, as the clerk last saw it.
  QWidget* Modal() const;

  std::unique_ptr<platform::EndRequests> pedidos_;
  bool encerrar_ = false;
  bool guardando_ = false;
  bool aguardando_ = false;
  bool retomando_ = false;
  // The windows shown, as the clerk last saw them: a display that went
  // hides every window, which does not close any.
  std::vector<QPointer<QWidget>> mostradas_;
  std::vector<QPointer<QWidget>> aguardadas_;
};

} // namespace gdlumo
