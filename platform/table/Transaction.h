#pragma once
// Writes to several tables of one database folder that must land together or
// not at all (an establishment and its links). One connection holds every
// table's file, the first as its main database and the others attached, so
// that SQLite commits them as one (through its super-journal); the write
// locks of every file are taken when the transaction begins, before anything
// changes. A transaction not committed is rolled back when the object goes,
// whatever ended it. Statements are SQLite's own SQL on the canonical table
// names ("bd8emp"); values travel as "?" parameters, program text (CP1252).
#include "platform/table/Connection.h"
#include "platform/table/Database.h"
#include "platform/table/TableSchema.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::table {

class Transaction {
public:
  // Write: the write locks of every file are taken at once. Read: a
  // consistent view of the files for one or more SELECTs, which others may
  // read meanwhile; it takes no write lock.
  enum class Mode { Write, Read };

  // Throws TableNotFound for a missing table, TableBusy when another user
  // holds one of the files.
  Transaction(const Database& database, const std::vector<std::string>& tables, Mode mode = Mode::Write);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // A statement of the transaction; bind with bindCp1252.
  Statement prepare(std::string_view sql) { return connection_->prepare(sql); }
  // Runs a statement with its values; returns the rows it changed. Statements
  // run through prepare() leave the folded columns of case-insensitive
  // indexes to the caller: use exec for writes to such fields.
  long long exec(std::string_view sql, const std::vector<std::string>& values = {});
  // The first column of the first row of a SELECT, as program text ("" when
  // no row).
  std::string scalar(std::string_view sql, const std::vector<std::string>& values = {});

  void commit();
  void rollback();
  bool active() const { return active_; }

private:
  struct Folded {
    std::string schema;
    std::string table;
    std::vector<detail::FoldedColumn> columns;
  };
  std::unique_ptr<Connection> connection_;
  std::vector<Folded> folded_; // refolded after each exec
  bool active_ = false;
};

} // namespace platform::table
