#pragma once
// The engine's service manager, used in-process: validation of a database
// file, backup to a file and restore from it, and the write mode. Each call
// attaches, runs the service to its end and detaches. Throws Error.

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

class Services {
public:
  explicit Services(std::string userName = "SYSDBA", std::string password = {});

  // Validates the database (full validation: records and pages), reading
  // only: nothing found is mended. Answers the engine's report; an empty
  // text means nothing was found.
  std::string validate(const std::string& database);
  // Backs the database up into backupFile; answers the engine's log.
  std::string backup(const std::string& database, const std::string& backupFile);
  // Restores backupFile into database, replacing an existing file when
  // replace is set; answers the engine's log.
  std::string restore(const std::string& backupFile, const std::string& database, bool replace);
  // Synchronous (forced) or asynchronous writes.
  void setForcedWrites(const std::string& database, bool synchronous);

private:
  std::string run(const std::string& request);

  std::string userName_;
  std::string password_;
};

} // namespace platform::fb
