#pragma once
// How the process ends when it cannot end the normal way. The window
// system's plug-in ends the process with exit() when its connection breaks
// (the display went: a logout), from wherever the event loop happened to
// be; exit() then runs every exit handler, the database engine's shutdown
// among them, which may never return while connections are still open.
// And a request to end that comes while the program is already ending must
// still end it.

#include <functional>

namespace platform {

// The exit status of a process whose end was cut short or whose display
// went away.
constexpr int kEndCutShort = 1;

// How long a program's end may take, in seconds, once it can no longer end
// the normal way; both programs' ends keep to them.
namespace endBounds {
// The display went (a logout): what was typed is kept, the databases are
// closed, within this while from the loss; the process ends then in any
// case.
constexpr unsigned noDisplay = 20;
// A request to end that comes while the program ends, or a second one
// before the first was taken: the end goes on at most this while more.
constexpr unsigned insistence = 10;
} // namespace endBounds

// At most `seconds` from now the process ends (status kEndCutShort), from a
// signal handler, running no exit handler, unless it ended before. A bound
// set earlier that ends sooner is kept. Safe to call from a signal handler.
void boundEnd(unsigned seconds);

// The bound set by boundEnd taken away: the end waits for the user, who
// is told that ending now would lose data. Safe to call from a signal
// handler.
void liftEndBound();

// The while a process that ends through exit() gives its exit handlers and
// the destructors that follow (boundEnd, armed by boundTheExit just before
// the call to exit, by endProgram among others). Nothing is registered to
// run at exit. Once per process; later calls change nothing.
void boundExit(unsigned seconds);

// Arms the bound set by boundExit, if any: called by code about to end the
// process through exit().
void boundTheExit();

// Work that runs, in the user-interface thread, when the window system's
// connection is lost, before the plug-in ends the process: the program ends
// there what it can (closes its databases) and ends the process itself.
// The windows have let go of the display by then, so that the windows' code
// the work runs reaches no call that would end the process on the broken
// connection; a window shown anew would. The work lets events run only
// through pumpEvents (EventPump.h), which from then on never enters the
// event loop, whatever loop Qt runs: a turn of the loop would read the
// connection again, and the plug-in would end the process there, half-way
// through the work. A second loss reported while the work runs is left to
// the plug-in. An empty function takes the work away.
// The clerk who started the program from a terminal reads why it ends: a
// line on the error output as the loss is reported, unless workTells (the
// work then says itself what it kept, once it knows).
void onDisplayLost(std::function<void()> work, bool workTells = false);

// True once the window system's connection was reported lost to a work:
// the windows being hidden and deactivated then are not the user leaving
// them, and no event of the window system is read any more.
bool displayGone();

} // namespace platform
