#pragma once
// The engine's service manager, used in-process: validation of a database
// file, backup to a file and restore from it, and the write mode. Each call
// attaches, runs the service to its end and detaches. Throws Error.

#include <string>

namespace platform::fb {

class Services {
public:
  explicit Services(std::string userName = "SYSDBA", std::string password = {});

  // Validates the database (full validation: records and pages). Answers the
  // engine's report; an empty text means nothing was found.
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
