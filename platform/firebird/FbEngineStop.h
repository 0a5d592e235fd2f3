#pragma once
// Stopping the engine when the process must end within a bound: the
// engine's shutdown can wait without end (it was seen spinning for ever
// when the process was ended under it), so it runs on a thread of its own
// and is given up on when it takes longer than the bound; the caller then
// ends the process without it (its connections closed before).

#include <chrono>

namespace platform::fb {

// True when the engine stopped within the limit.
bool shutdownEngineWithin(std::chrono::milliseconds limit);

} // namespace platform::fb
