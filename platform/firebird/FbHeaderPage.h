#pragma once
// The first page of a database file, read and checked by ourselves before the
// engine sees the file: the engine trusts these fields at attach, and a single
// damaged one (a page-buffer count of millions, a continuation file named in
// the header) can make it grow memory without end or open files elsewhere.

#include <cstdint>
#include <string>

namespace platform::fb {

// The on-disk structure our engine makes (and the only one it is given).
inline constexpr unsigned kOdsMajor = 12;
inline constexpr unsigned kOdsMinor = 0;

struct HeaderPage {
  unsigned pageSize = 0;
  unsigned odsMajor = 0, odsMinor = 0;
  unsigned flags = 0;
  std::uint32_t pageBuffers = 0;
  std::uint32_t oldestTransaction = 0, oldestActive = 0, oldestSnapshot = 0, nextTransaction = 0;
  std::uint32_t pagesPage = 0;  // first pointer page of the page inventory relation
  std::uint64_t fileSize = 0;

  // Synchronous writes: the engine flushes every page it writes to the disk.
  static constexpr unsigned kForcedWritesFlag = 0x2;
  bool forcedWrites() const { return (flags & kForcedWritesFlag) != 0; }
};

struct HeaderCheck {
  enum class Result { Sound, Unreadable, Damaged, OtherVersion };
  Result result = Result::Unreadable;
  std::string problem;  // what is wrong, CP1252; empty when sound
  HeaderPage header;
  bool sound() const { return result == Result::Sound; }
};

// Reads only the file itself; never starts the engine.
HeaderCheck checkHeaderPage(const std::string& path);

} // namespace platform::fb
