#pragma once
// The guard for a database file that comes from outside this run of the
// program (opened again after a restart, adopted from the data folder,
// restored from a backup, put back after a repair): the engine runs inside
// the program, and a damaged file can make it hang at attach or crash at the
// first statement. The file's header is checked here, then the engine's own
// validation runs over it in a child process with a time limit, so that a
// hang or a crash ends the child, never the caller.
//
// Call it before the file is attached anywhere in this process (the child
// needs the file to itself): a file that this or another process has open
// is answered InUse (see FbFileLock.h).

#include "platform/firebird/FbHeaderPage.h"

#include <chrono>
#include <functional>
#include <string>

namespace platform::fb {

struct OutsideDatabaseCheck {
  enum class Result {
    Sound,
    Unreadable,    // missing or unreadable
    OtherVersion,  // made by another version of the engine
    Damaged,       // the header, the validation or the engine refused it
    Hung,          // the validation passed its time (or memory) limit
    Crashed,       // the validation ended abnormally
    NotVerified,   // the validation program could not be run, or its
                   // engine had no room for its control files
    Cancelled,     // the caller stopped the wait
    InUse,         // another process or engine has the file open, or a
                   // connection of this one whose end was refused (see
                   // FbFileLock.h)
    NotWritable,   // the file cannot be written (read-only, immutable)
  };
  Result result = Result::NotVerified;
  // What was found, CP1252, to follow the connection message: the header
  // problem, the engine's report or the way the validation ended.
  std::string detail;
  // The file's header page as read here (when it could be read).
  HeaderPage header;
  bool sound() const { return result == Result::Sound; }
};

// Name of the validation program, found beside the program's executable or
// beside this library.
inline constexpr const char* kVerifierProgram = "fbverify";

// stop, when given, is asked about every 20 ms while the validation runs
// (a caller on the user-interface thread keeps its windows alive there:
// platform::dialogs().beginWait() with its Cancel), the first time as soon
// as the child is started; true ends the child and answers Cancelled. A
// child that does not go when ended is left behind after a few seconds,
// never waited for without end.
OutsideDatabaseCheck verifyOutsideDatabase(const std::string& path, std::chrono::milliseconds timeout,
                                           const std::function<bool()>& stop = {});

// A time limit for a file of this size: a base for the engine's start plus a
// share per megabyte for the validation pass, a slow disk's pace. A sound
// file takes a fraction of it; a damaged one that sends the engine round in
// circles is given up in seconds, not minutes. The limit counts the
// validation's own processor time, so that a busy machine delays a sound
// file without refusing it; a validation that gets almost none over a whole
// stretch as long as the limit, and is never seen running or waiting for the
// disk then, is stuck, not starved, and is given up; and one still there
// after twenty times the limit in wall time is given up whatever it is seen
// doing (a starved one has had its chance, one held in the kernel by a drive
// that does not answer would be waited for without end).
std::chrono::milliseconds verificationTimeFor(const std::string& path);

// Exit codes of the validation program.
namespace verifier {
inline constexpr int kSound = 0;
inline constexpr int kUsage = 2;
inline constexpr int kUnreadable = 10;
inline constexpr int kOtherVersion = 11;
inline constexpr int kDamaged = 12;
inline constexpr int kInUse = 13;
inline constexpr int kNotWritable = 14;
// The engine's lock folder had no room for its control files: nothing was
// judged.
inline constexpr int kEngineFolderFull = 15;
} // namespace verifier

} // namespace platform::fb
