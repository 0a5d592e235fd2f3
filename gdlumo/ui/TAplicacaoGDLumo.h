#pragma once
// The application object of the program. Every exception that leaves an
// event handler comes to the exception event (the main window installs
// GDLUMOExcecaoGeral there); a silent abort ends only the action that raised
// it. Its events pass the keyboard rules both programs share
// (platform::Application).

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

class TAplicacaoGDLumo : public platform::Application {
public:
  TAplicacaoGDLumo(int& argc, char** argv);
  bool notify(QObject* receptor, QEvent* evento) override;
};

} // namespace gdlumo
