#pragma once
// Where a database file an engine of this process has open stands against
// the name it was opened by. A file manager, a synchronising tool or a
// command may remove, move or replace the file while it is open, and the
// engine goes on writing into the file it has open all the same: a removed
// file takes every write and is gone with the last descriptor, a moved one
// takes them where nobody looks for them.

#include <sys/types.h>

#include <string>

namespace platform {
class AtomicFile;
}

namespace platform::fb {

struct FilePlace {
  enum class State {
    AtName,   // the name still leads to the file
    Moved,    // the file has another name now
    Removed,  // the file has no name left: only open descriptors reach it
    Unknown,  // the name cannot be looked up (a folder or drive that does not answer)
  };
  State state = State::AtName;
  // Another file has the name now.
  bool nameTaken = false;
  // Moved: the name the file has now, when it can be known (a file with
  // several names, one of them gone, says none).
  std::string movedTo;
};

// A file held open for reading, whatever becomes of its names: a removed
// file stays readable through it until it is destroyed.
class KeptFile {
public:
  KeptFile() = default;
  ~KeptFile();
  KeptFile(KeptFile&& other) noexcept;
  KeptFile& operator=(KeptFile&& other) noexcept;
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

  // The file one of this process's descriptors has open, opened anew: it
  // shares no lock with that descriptor and outlives it.
  static KeptFile reopen(int descriptor);

  bool valid() const { return fd_ >= 0; }

  // A copy of the file under target, which must not exist, with the file's
  // permissions, through the one writer (platform::AtomicFile): written
  // beside target, unnamed or under a temporary name recorded before it
  // appears, written to the disk, and only then given the name, where none
  // is: target never names a part of it, and a file that took the name
  // meanwhile is left alone. Answers 0 when done, else the system's error
  // number (EEXIST when target is taken); a copy whose name the disk did
  // not take for good is removed again.
  int copyTo(const std::string& target) const;
  // The same over target, which it replaces (a copy this process made
  // earlier, made anew) and whose permissions it keeps. One whose name the
  // disk did not take for good stays, as what replaced target, and the
  // error is answered.
  int copyOver(const std::string& target) const;
  // The file at path read back and compared with this one: 0 when it holds
  // the same bytes, EIO when it does not, else the system's error number.
  int compareWith(const std::string& path) const;

private:
  explicit KeptFile(int fd) : fd_(fd) {}
  int writeInto(platform::AtomicFile& out) const;
  int fd_ = -1;
};

namespace detail {

// One of this process's open descriptors of the file (device, inode), or -1.
int descriptorOf(dev_t device, ino_t inode);

// Where the file (device, inode), which this process has open, stands
// against name.
FilePlace placeOf(const std::string& name, dev_t device, ino_t inode);

} // namespace detail

} // namespace platform::fb
