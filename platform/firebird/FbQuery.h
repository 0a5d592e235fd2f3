#pragma once
// A dataset over a select: either a streaming forward-only cursor, or a cached
// dataset that reads every row and moves both ways, with locate. Navigation
// follows the usual dataset rules: after open (and first) the dataset is at
// its beginning; a move past the last row sets "at end" and stays on the last
// row; an empty dataset is at its beginning and at its end at once.
//
// A dataset knows the transaction step it was opened in: when that
// transaction ends (commit or rollback) or the connection goes, the dataset
// counts as closed and is opened afresh, never touching the dead cursor.

#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fb {

class Prefetch;
class Transaction;

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // every text key matches as a prefix
};

class Query {
public:
  enum class Mode { Forward, Cached };

  explicit Query(Transaction* transaction = nullptr, Mode mode = Mode::Cached);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  void setTransaction(Transaction* transaction);
  Transaction* transaction() const { return statement_.transaction(); }
  void setMode(Mode mode);  // closes the dataset
  Mode mode() const { return mode_; }
  // A forward dataset over committed data may read its rows ahead on a
  // thread with a connection of its own (taken at the next open; it reads
  // the usual way when that connection cannot be made). Never for data the
  // transaction itself changed and has not committed: the other connection
  // does not see it.
  void setReadAhead(bool on) { readAhead_ = on; }
  bool readAhead() const { return readAhead_; }

  // The text; several lines are joined by line ends. Closes the dataset.
  void setSql(const std::string& sql);
  void setSql(const std::vector<std::string>& lines);
  const std::string& sql() const { return statement_.sql(); }
  void prepare() { statement_.prepare(); }
  bool prepared() const { return statement_.prepared(); }

  bool hasParam(const std::string& name) const { return statement_.hasParam(name); }
  void setParam(const std::string& name, Value value) { statement_.setParam(name, std::move(value)); }
  void setParam(int index, Value value) { statement_.setParam(index, std::move(value)); }
  const Value& param(const std::string& name) const { return statement_.param(name); }
  int paramCount() const { return statement_.paramCount(); }

  // Runs a statement without rows (DELETE, UPDATE, EXECUTE PROCEDURE...);
  // an EXECUTE PROCEDURE's outputs come back as one row.
  std::vector<Value> execute();

  // Throws Error; the transaction is started when needed.
  void open();
  void close();
  bool isOpen() const;

  bool isEmpty() const;
  bool bof() const;
  bool eof() const;
  void first();
  void next();
  void prior();  // cached mode only
  void last();
  // Rows read so far (all of them in cached mode).
  int recordCount() const { return static_cast<int>(rows_.size()); }
  int recordNumber() const { return current_; }  // 0-based; -1 when empty

  int fieldCount() const { return static_cast<int>(columns_.size()); }
  const std::vector<std::string>& columnNames() const { return columns_; }
  bool hasField(std::string_view name) const;
  int fieldIndex(std::string_view name) const;  // -1 when absent
  // The current row's value; a null value when closed or empty. An unknown
  // column throws Error.
  const Value& field(std::string_view name) const;
  const Value& field(int index) const;
  // The current row's values in column order; nullptr when closed or empty.
  // A loop over many columns of a row asks once instead of once a column.
  const std::vector<Value>* currentRow() const;

  // Fields "A;B;C" equal to the values, searched from the first row; on a
  // match the dataset moves there. Cached mode only.
  bool locate(std::string_view fields, const std::vector<Value>& values, LocateOptions options = {});

  // Edits of the cache that mirror what a procedure stored (never sent to
  // the database). Cached mode only.
  void appendRow();
  void setField(std::string_view name, Value value);
  void setField(int index, Value value);
  void deleteCurrent();

private:
  bool fetchOne();
  bool stale() const;

  Statement statement_;
  Mode mode_;
  bool readAhead_ = false;
  std::unique_ptr<Prefetch> prefetch_;  // while reading ahead
  bool open_ = false;
  std::vector<std::string> columns_;
  std::vector<std::vector<Value>> rows_;  // forward mode keeps the current row only
  int current_ = -1;
  bool bof_ = true;
  bool eof_ = true;
  bool exhausted_ = false;  // forward mode: the cursor has given its last row
  std::uint64_t openTransactionStep_ = 0;
  std::uint64_t openConnection_ = 0;
};

} // namespace platform::fb
