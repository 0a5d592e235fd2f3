/*
 * Wraps event delivery in a catch-all, so an exception goes to a replaceable handler instead of
 * unwinding through Qt's event loop.
 */
#include "gdlumo/ui/TAplicacaoGDLumo.h"

#include "gdlumo/data/ugExcecoes.h"
#include "gdlumo/ui/ConvencoesFormulario.h"

namespace gdlumo {

namespace {

EventoExcecao& evento() {
  static EventoExcecao e;
  return e;
}

} // namespace

void DefineEventoExcecao(EventoExcecao e) { evento() = std::move(e); }

void EncaminhaExcecao(std::exception_ptr excecao) {
  if (!excecao) return;
  try {
    // Rethrown only to learn its type; the pointer keeps the exception alive for the handler
    // below.
    std::rethrow_exception(excecao);
  } catch (const AbortoSilencioso&) {
    return;
  } catch (...) {
  }
  if (evento()) evento()(excecao);
  else TrataExcecao(excecao);
}

TAplicacaoGDLumo::TAplicacaoGDLumo(int& argc, char** argv) : platform::Application(argc, argv) {}

bool TAplicacaoGDLumo::notify(QObject* receptor, QEvent* e) {
  try {
    return platform::Application::notify(receptor, e);
  } catch (...) {
    EncaminhaExcecao(std::current_exception());
    // The delivery was cut short, so the event is reported as not handled.
    return false;
  }
}

} // namespace gdlumo
