#pragma once
// Internal: how the guard for database files from outside (FbOutsideDatabase.h)
// judges its validation child, apart from how it looks at it, so that its
// decisions follow from what it sees, at whatever pace a machine runs. Only
// the layer's own sources and its tests include this.

#include "platform/firebird/FbChildProcess.h"
#include "platform/firebird/FbOutsideDatabase.h"

#include <chrono>
#include <functional>
#include <string>

namespace platform::fb::detail {

// One look at the validation child.
struct ChildSample {
  std::chrono::steady_clock::time_point at;   // the wall clock
  std::chrono::nanoseconds processorTime{};   // all its threads, its own code and the system's work for it
  std::chrono::nanoseconds ownTime{};         // the part spent in its own code
  bool progressing = false;                   // a thread running, waiting for a processor or for the disk
  long long residentBytes = 0;                // memory it holds
};

// The system's clock and what /proc says of the child.
ChildSample lookAt(const ChildProcess& child);
using ChildLook = std::function<ChildSample(const ChildProcess&)>;

// The limit counts the processor time the validation spent in its own code:
// one that goes round in circles burns it, while a machine too busy to run
// the child (more runnable threads than cores) or a disk too busy to feed it
// only delays it, and the system's share of the time grows with that load.
// A child that, over a whole stretch as long as its limit, got less than a
// hundredth of one processor and was never seen running, ready to run or
// waiting for the disk is stuck (stopped, or asleep waiting for something
// that does not come). Whatever it is seen doing, a child still there after
// many times its limit in wall time is given up: a starved one is let go
// on for that long, one held for ever in the kernel by a drive that does
// not answer is not.
class ValidationWatch {
public:
  enum class Verdict {
    Going,       // wait on
    PastLimit,   // its own processor time reached the limit
    PastMemory,  // it holds more memory than a sound validation ever needs
    Stuck,       // a whole stretch with almost no processor time, never seen making its way
    PastBound,   // the bound in wall time passed
  };
  static constexpr int kBoundStretches = 20;
  static constexpr int kStuckShare = 100;  // one hundredth
  // The validation of a sound file needs far less; a damaged counter can
  // make the engine allocate without end.
  static constexpr long long kMemoryLimitBytes = 1536ll * 1024 * 1024;

  // first: the look taken as the child started.
  ValidationWatch(std::chrono::milliseconds limit, const ChildSample& first);
  Verdict judge(const ChildSample& now);
  std::chrono::nanoseconds bound() const { return bound_; }

private:
  std::chrono::nanoseconds limit_;
  std::chrono::nanoseconds stretch_;
  std::chrono::nanoseconds bound_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point stretchStart_;
  std::chrono::nanoseconds stretchProcessor_;
  bool stretchProgress_ = false;
};

// verifyOutsideDatabase with the looks at the child taken by look, once as
// the child starts and then about every 20 ms, each after the question to
// stop.
OutsideDatabaseCheck verifyOutsideDatabase(const std::string& path, std::chrono::milliseconds timeout,
                                           const std::function<bool()>& stop, const ChildLook& look);

} // namespace platform::fb::detail
