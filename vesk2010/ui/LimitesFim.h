#pragma once
// How long the program's end may take, in seconds, once it can no longer
// end the normal way: the bounds both programs share, and the engine's.

#include "platform/end/ProcessEnd.h"

namespace vesk::LimitesFim {

// The display went (a logout): the declaration is closed keeping what was
// typed, the databases are closed and the engine stopped within this
// while from the loss; the process ends then in any case.
constexpr unsigned SemTela = platform::endBounds::noDisplay;
// Of that while, the engine's stop, once the databases are closed.
constexpr unsigned Motor = 5;
// A request to end that comes while the program ends, or a second one
// before the first was taken: the end goes on at most this while more.
constexpr unsigned Insistencia = platform::endBounds::insistence;
// The engine's stop at the end of main and the libraries' exit handlers
// after it; the exit handlers alone when the program is made to call exit.
constexpr unsigned Saida = 10;

} // namespace vesk::LimitesFim
