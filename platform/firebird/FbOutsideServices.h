#pragma once
// The engine's services on a database file, run in a child process of their
// own (the program fbservice, laid beside the layer's library like
// fbverify). Two reasons: a damaged file, the one a repair is for, can hang
// or crash the engine, and then only the child goes down; and stopping the
// work ends the child, whereas a service detached in this process goes on
// writing its files in the background until it is done.
//
// The file must not be attached in this process while a service runs on it:
// the child refuses a file that another process has open, with the message
// of FileInUse (FbFileLock.h), and one it cannot write with that of
// FileNotWritable; one that a connection of this process whose end was
// refused still holds is refused here (FileHeldHere).

#include "platform/firebird/FbServices.h"

#include <string>
#include <vector>

namespace platform::fb {

enum class ServiceEnd { Done, Stopped };

class OutsideServices {
public:
  explicit OutsideServices(std::string userName = "SYSDBA", std::string password = {});

  // Each call hands every line of the service's output to output.line as it
  // comes and asks output.stop after each batch of lines that came together
  // (so that a window may show them together) and about every 20 ms while
  // none comes (a caller on the user-interface thread keeps its windows
  // alive there); true ends the child at once and answers Stopped.
  // A failure of the service throws Error with the engine's message, on the
  // database worked on, and a refusal of the file keeps its kind
  // (Error::refusal); a child that could not be started or ended abnormally
  // throws Error saying so (CP1252).

  // Validation that mends what it finds (ignoring checksums); the report of
  // what it found comes as output lines.
  ServiceEnd mend(const std::string& database, const ServiceOutput& output);
  // Full validation, ignoring checksums; the report as output lines.
  ServiceEnd validate(const std::string& database, const ServiceOutput& output);
  // Verbose backup and restore.
  ServiceEnd backup(const std::string& database, const std::string& backupFile, const ServiceOutput& output);
  ServiceEnd restore(const std::string& backupFile, const std::string& database, const RestoreOptions& options,
                     const ServiceOutput& output);

private:
  // database: the file the service works on (the one written by a restore).
  ServiceEnd run(const std::string& database, const std::vector<std::string>& arguments,
                 const ServiceOutput& output);

  std::string userName_;
  std::string password_;
};

// Name of the service program, found beside the program's executable or
// beside this library, and its exit codes.
inline constexpr const char* kServiceProgram = "fbservice";
namespace serviceProgram {
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;
// The failure was a refusal of the file (FileRefusal): its kind.
inline constexpr int kInUse = 3;
inline constexpr int kNotWritable = 4;
inline constexpr int kHeldHere = 5;
inline constexpr int kEngineFolderFull = 6;
} // namespace serviceProgram

} // namespace platform::fb
