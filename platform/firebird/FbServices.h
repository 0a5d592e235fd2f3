#pragma once
// The engine's service manager, used in-process: validation of a database
// file (with or without mending it), backup to a file and restore from it,
// and the write mode. Each call attaches, runs the service to its end and
// detaches. Throws Error (FileInUse when another process has the file
// open).

#include <functional>
#include <string>

namespace platform::fb {

// What a validation report counts. Errors are damage; warnings are what a
// process that ended in the middle of its writes leaves (pages it had taken
// but not yet linked in, index pages split without their parent entry):
// space lost, nothing read wrong.
struct ValidationFindings {
  long errors = 0;
  long warnings = 0;
  // False when the report holds anything but the summary's counts.
  bool understood = true;
  // The summary's title came without its counts: the engine sometimes hands
  // its report over before the counts are in it, and a second run tells.
  bool titleOnly = false;
  bool damaged() const { return errors > 0 || !understood; }
};
ValidationFindings countValidationFindings(const std::string& report);

// A service's output as it comes: each line (without its end) goes to line;
// stop is asked as lines come (after each here, after each batch that came
// together from a child, OutsideServices) and about once a second while
// none comes, and true ends the reading there.
struct ServiceOutput {
  std::function<void(const std::string& line)> line;
  std::function<bool()> stop;
};

struct RestoreOptions {
  bool replace = false;      // an existing file of that name is replaced
  unsigned pageBuffers = 0;  // kept in the new database's header; 0: the engine's default
};

class Services {
public:
  explicit Services(std::string userName = "SYSDBA", std::string password = {});

  // Validates the database (full validation: records and pages), reading
  // only: nothing found is mended. Answers the engine's report; an empty
  // text means nothing was found.
  std::string validate(const std::string& database);
  // Full validation that also frees the pages nothing refers to and goes on
  // past pages whose checksums are wrong.
  std::string validateIgnoringChecksums(const std::string& database);
  // Validation that mends what it finds: damaged records and pages are
  // marked, so that a backup passes over them. Checksums are ignored.
  // Answers the engine's report.
  std::string mend(const std::string& database);
  // Backs the database up into backupFile; answers the engine's log.
  std::string backup(const std::string& database, const std::string& backupFile);
  // Restores backupFile into database, replacing an existing file when
  // replace is set; answers the engine's log.
  std::string restore(const std::string& backupFile, const std::string& database, bool replace);
  // The same with the engine's verbose output delivered line by line.
  // False when output.stop ended the reading: the service is then detached,
  // but the engine finishes the work in the background of this process; a
  // caller that must stop the work itself runs the service in a process of
  // its own (OutsideServices).
  bool backup(const std::string& database, const std::string& backupFile, const ServiceOutput& output);
  bool restore(const std::string& backupFile, const std::string& database, const RestoreOptions& options,
               const ServiceOutput& output);
  // Synchronous (forced) or asynchronous writes.
  void setForcedWrites(const std::string& database, bool synchronous);

private:
  // The service runs on database, which this process holds meanwhile (see
  // FbFileLock.h): FileInUse when another process or engine has it open,
  // FileNotWritable when it cannot be written, FileHeldHere while a
  // connection of this process whose end was refused holds it.
  std::string run(const std::string& database, const std::string& request);
  bool run(const std::string& database, const std::string& request, const ServiceOutput& output);
  bool serve(const std::string& request, const ServiceOutput& output);

  std::string userName_;
  std::string password_;
};

} // namespace platform::fb
