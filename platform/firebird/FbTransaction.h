#pragma once
// A transaction on one database, with parameter lines such as
// "read_committed", "rec_version" and "nowait" (none: the engine's default,
// a concurrency transaction that waits on conflicts).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::fb {

class Database;
class Statement;

class Transaction {
public:
  explicit Transaction(Database* database = nullptr, std::vector<std::string> params = {});
  ~Transaction();  // rolls back quietly when still active
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void setDatabase(Database* database);
  Database* database() const { return database_; }
  void setParams(std::vector<std::string> params) { params_ = std::move(params); }
  const std::vector<std::string>& params() const { return params_; }

  bool active() const { return handle_ != 0; }
  // All throw Error on failure. start() on an active transaction does nothing.
  void start();
  void commit();
  void commitRetaining();
  void rollback();
  void rollbackRetaining();

  // Changes whenever the transaction ends (commit or rollback, not the
  // retaining kinds), so that datasets opened in it know their cursor is gone.
  std::uint64_t generation() const { return generation_; }

  // For the layer: the engine's handle, and the database telling it that the
  // connection goes away.
  unsigned int* handle() { return &handle_; }
  // Ends it for its connection's end. Answers the engine's handle when the
  // engine could not end it (a file it can no longer write), 0 otherwise;
  // either way this object is done with it. asAsked is cleared when it was
  // not ended the way asked (a commit that failed and was rolled back).
  unsigned int endForDisconnect(bool commit, bool& asAsked);
  void forgetDatabase();
  // Statements running in this transaction are told when it goes away, so
  // that none keeps a dangling reference to it or to its database.
  void addStatement(Statement* s);
  void removeStatement(Statement* s);

private:
  void ended();
  // The database's file, for the errors of its steps (empty without one).
  const std::string& databaseFile() const;

  Database* database_ = nullptr;
  std::vector<std::string> params_;
  std::vector<Statement*> statements_;
  unsigned int handle_ = 0;
  std::uint64_t generation_ = 0;
};

} // namespace platform::fb
