#pragma once
// One connection to a database file through the embedded engine. The
// connection character set is WIN1252: texts in and out are CP1252 bytes.

#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbFilePlace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::fb {

class Transaction;

class Database {
public:
  Database() = default;
  explicit Database(std::string fileName) : fileName_(std::move(fileName)) {}
  ~Database();  // disconnects quietly
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void setFileName(std::string fileName);
  const std::string& fileName() const { return fileName_; }
  // Parameter lines such as "user_name=sysdba" and "password=...".
  void setParams(std::vector<std::string> lines) { params_ = std::move(lines); }
  void clearParams() { params_.clear(); }
  void addParam(std::string line) { params_.push_back(std::move(line)); }
  const std::vector<std::string>& params() const { return params_; }

  // Throws Error when the engine refuses; FileInUse when another process
  // (or another engine) has the file open, FileNotWritable when it cannot
  // be written, FileHeldHere while a connection of this process whose end
  // was refused holds it.
  void connect();
  // Ends the transactions still active on it (committing them, or rolling
  // them back when what they hold must not be kept), then detaches. The
  // caller always says which: a commit by default once kept the work of a
  // database already known to be broken. Never throws; a connection that is
  // already gone is just forgotten. True when a connection was ended here
  // exactly as asked: every transaction ended that way and the engine let
  // the file go.
  enum class EndAction { Commit, Rollback };
  bool disconnect(EndAction action);
  bool connected() const { return handle_ != 0; }
  // Changes whenever the connection is made again, so that prepared
  // statements of an earlier connection are known to be gone.
  std::uint64_t generation() const { return generation_; }

  // Writes every page the engine holds changed for this database to its
  // file, so that no write of the engine's own is pending. Throws Error.
  void writePages();

  // Where the file this connection opened stands now against its name
  // (removed, moved or replaced meanwhile); at its name when not connected.
  FilePlace filePlace() const;
  // The file this connection opened, to be read after the connection ended
  // whatever became of its name; none when not connected.
  KeptFile keepFile() const;

  // Creates an empty database file (page size in bytes).
  static void create(const std::string& fileName, int pageSize = 8192);

  // For the layer's own classes.
  unsigned int* handle() { return &handle_; }
  void attach(Transaction* t);
  void detach(Transaction* t);

private:
  std::string fileName_;
  std::vector<std::string> params_;
  unsigned int handle_ = 0;  // the engine's handle (FB_API_HANDLE)
  std::uint64_t generation_ = 0;
  std::vector<Transaction*> transactions_;
  detail::FileLock fileLock_;  // held while connected
  // The file connected to, as it was found at the connection.
  bool identified_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// Stops the engine's threads before main returns (never at exit), after
// every connection was closed; nothing when no connection was made since.
void shutdownEngine();

// A connection whose end the engine refused (a file it could no longer
// write: its transaction could not be rolled back) still holds its file in
// this process's engine, and another engine cannot check or open it. Such
// connections are ended again here: their transactions rolled back, then
// detached. Done before every connection and every outside check or service
// on a file; those the engine still refuses stay for the next time.
void endLeftConnections();
// True when such a connection still holds the file: the file is refused
// (FileHeldHere) until it is ended.
bool heldByLeftConnection(const std::string& fileName);

} // namespace platform::fb
