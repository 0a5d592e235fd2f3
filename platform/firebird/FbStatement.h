#pragma once
// A prepared SQL statement of one transaction: parameters by name (":NAME")
// or by position ("?"), execution, and a forward cursor over its rows. The
// dataset and stored-procedure classes are built on it.

#include "platform/firebird/FbValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::fb {

class Transaction;

class Statement {
public:
  explicit Statement(Transaction* transaction = nullptr);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void setTransaction(Transaction* transaction);
  Transaction* transaction() const { return transaction_; }

  // Replaces the text; forgets the preparation and the parameter values.
  void setSql(const std::string& sql);
  const std::string& sql() const { return sql_; }

  // Prepares on the transaction's database (starting the transaction when
  // needed). Throws Error.
  void prepare();
  // True while prepared on the current connection of the database.
  bool prepared() const;
  void unprepare();

  // Parameters as they appear in the text; a named one may appear twice.
  int paramCount() const { return static_cast<int>(paramNames_.size()); }
  const std::string& paramName(int index) const { return paramNames_.at(static_cast<size_t>(index)); }
  bool hasParam(const std::string& name) const;
  // Setting by name sets every place of that name; an unknown name throws.
  void setParam(const std::string& name, Value value);
  void setParam(int index, Value value);
  const Value& param(const std::string& name) const;
  const Value& param(int index) const { return params_.at(static_cast<size_t>(index)); }
  void clearParams();

  // Whether the statement returns rows through a cursor.
  bool returnsRows();
  // Runs a statement without a cursor; an EXECUTE PROCEDURE's outputs come
  // back as one row. Throws Error.
  std::vector<Value> execute();

  // Opens the cursor of a select; fetch() gives the next row, false at end.
  void openCursor();
  bool fetch(std::vector<Value>& row);
  void closeCursor();
  // True while the cursor was opened in the transaction's current step on the
  // current connection (a commit or a reconnection ends it).
  bool cursorOpen() const;

  const std::vector<std::string>& columnNames();

  // Told by the transaction: it, or its database, is being destroyed.
  void transactionGone();
  void databaseGone();

private:
  struct Impl;
  // The file of the database the statement was prepared on, for its errors.
  const std::string& databaseFile() const;
  void ensurePrepared();
  void bindParams();
  void readRow(std::vector<Value>& row);
  static void setInteger(Value& r, std::int64_t x, int scale);

  Transaction* transaction_ = nullptr;
  std::string sql_;            // as given
  std::string engineSql_;      // with "?" in place of the names
  std::vector<std::string> paramNames_;  // upper case; "" for "?"
  std::vector<Value> params_;
  std::unique_ptr<Impl> impl_;
};

// Upper-case name for comparisons of column and parameter names.
std::string upperName(const std::string& name);

} // namespace platform::fb
