#pragma once
// The application object of the program. Every exception that leaves an
// event handler comes to the exception event (the main window installs
// GDLUMOExcecaoGeral there); a silent abort ends only the action that raised
// it. Its events pass the keyboard rules both programs share
// (platform::Application).

#include "platform/end/EndSignals.h"
#include "platform/windows/Application.h"

#include <exception>
#include <functional>

namespace gdlumo {

using EventoExcecao = std::function<void(std::exception_ptr)>;

// The application's exception event; an empty function restores the default
// (TrataExcecao).
void DefineEventoExcecao(EventoExcecao evento);

// What happens to an exception that left an event handler: a silent abort is
// dropped, anything else goes to the exception event.
void EncaminhaExcecao(std::exception_ptr excecao);

// The signals that end the program from outside are held back from before
// QApplication starts a thread of its own (the guard is a base made first),
// so that the program takes them in its own thread once it listens for
// them (TProgramaGDLumo::Inicia).
class TAplicacaoGDLumo : private platform::HeldEndSignals, public platform::Application {
public:
  TAplicacaoGDLumo(int& argc, char** argv);
  bool notify(QObject* receptor, QEvent* evento) override;
  platform::HeldEndSignals& SinaisRetidos() { return *this; }
};

} // namespace gdlumo
