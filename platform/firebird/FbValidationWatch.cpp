/*
 * Judges from periodic samples of a child process whether it may go on, checking its own time, its
 * memory, its activity within each stretch of time and its total elapsed time.
 */
#include "platform/firebird/FbValidationWatch.h"

#include <algorithm>

namespace platform::fb::detail {

ChildSample lookAt(const ChildProcess& child) {
  ChildSample s;
  s.at = std::chrono::steady_clock::now();
  s.processorTime = child.cpuTime();
  s.ownTime = child.userTime();
  s.progressing = child.progressing();
  s.residentBytes = child.residentBytes();
  return s;
}

// The stretch is at least 1 ms, so a zero limit cannot make it empty; bound_ is computed from
// stretch_, which must therefore be declared before it.
ValidationWatch::ValidationWatch(std::chrono::milliseconds limit, const ChildSample& first)
    : limit_(limit),
      stretch_(std::max(limit, std::chrono::milliseconds(1))),
      bound_(kBoundStretches * stretch_),
      start_(first.at),
      stretchStart_(first.at),
      stretchProcessor_(first.processorTime) {}

ValidationWatch::Verdict ValidationWatch::judge(const ChildSample& now) {
  if (now.ownTime >= limit_) return Verdict::PastLimit;
  if (now.residentBytes > kMemoryLimitBytes) return Verdict::PastMemory;
  // One progressing sample is enough to clear the whole stretch.
  stretchProgress_ = stretchProgress_ || now.progressing;
  if (const auto inStretch = now.at - stretchStart_; inStretch >= stretch_) {
    // Stuck needs both: no progress seen, and processor use below 1/kStuckShare of the time that
    // really passed.
    if (!stretchProgress_ && (now.processorTime - stretchProcessor_) * kStuckShare < inStretch) return Verdict::Stuck;
    stretchStart_ = now.at;
    stretchProcessor_ = now.processorTime;
    stretchProgress_ = false;
  }
  if (now.at - start_ >= bound_) return Verdict::PastBound;
  return Verdict::Going;
}

} // namespace platform::fb::detail
