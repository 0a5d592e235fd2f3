#pragma once
// Keeps two engines off one database file. Each process of ours (the
// programs and the layer's helper children) runs an engine of its own, and
// the children keep the engine's lock files in folders of their own; only
// the engine's default mode refuses a file that another engine has open, and
// that mode is the machine's engine configuration, not ours. So every
// process of ours holds a lock of its own on a database file while its
// engine has the file open, and an engine of ours opens no file that another
// process holds. The lock is tied to an open file of this process: it goes
// when the file is closed or the process ends, however it ends, and it is
// taken without waiting, so that a holder that never goes (a killed child
// held by the kernel) means a refusal, never a hang.

#include "platform/firebird/FbError.h"

#include <sys/types.h>

#include <string>

namespace platform::fb {

// The file is held by another process: another program, another run of
// ours, or one of our helper children still at work on it. The text is the
// program's message (CP1252).
class FileInUse : public Error {
public:
  explicit FileInUse(const std::string& fileName);
};

// The file cannot be written (read-only, immutable, on a read-only file
// system): no engine of ours works on it. The text names the file.
class FileNotWritable : public Error {
public:
  explicit FileNotWritable(const std::string& fileName);
};

// A connection of this process whose end the engine refused still holds the
// file (see endLeftConnections in FbDatabase.h): nothing else may have it
// until that connection ends, at the latest with the process.
class FileHeldHere : public Error {
public:
  explicit FileHeldHere(const std::string& fileName);
};

// Called from a handler of e, a failure on fileName: an engine's refusal
// that is no fault of the file (Error::refusal) is thrown again as the
// program's own message for it; any other failure is thrown on as it came.
[[noreturn]] void rethrowForFile(const Error& e, const std::string& fileName);

namespace detail {

// This process's hold on one database file. Holds taken on one file in one
// process (several connections, a service on a connected file) share one
// lock, which goes with the last of them.
class FileLock {
public:
  FileLock() = default;
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;

  // Takes the lock on the file, or joins this process's hold on it. Throws
  // FileInUse when another process holds it, FileNotWritable when this
  // process may not write it. A file that is missing is not locked: the
  // engine answers for it.
  static FileLock take(const std::string& fileName);
  // The same hold for a process that moves or copies the file with no
  // engine of its own on it: it keeps every other process off the file as
  // take does, but a normal close (FbNormalClose.h) made or kept under it
  // still counts.
  static FileLock takeWithoutEngine(const std::string& fileName);
  void release();
  bool held() const { return held_; }
  // Held, and on that file (whatever name reaches it).
  bool heldOn(const std::string& fileName) const;
  // The file held (when held).
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }

private:
  static FileLock take(const std::string& fileName, bool engine);

  bool held_ = false;
  bool engine_ = true;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// True when a process other than this one holds the lock on the file.
bool heldElsewhere(const std::string& fileName);
// True when an engine of this process (a connection, a service) holds it.
bool engineHoldsHere(const std::string& fileName);

} // namespace detail

} // namespace platform::fb
