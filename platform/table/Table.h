#pragma once
// A cursor over one table: open shared or exclusive, walk in the order of an
// index, search by whole or partial key, and edit, insert, post and delete
// rows as the data-entry forms and the file loaders do. Fields are read and
// written by name as CP1252 text (stored as UTF-8); a text longer than its
// field's number of characters is cut on assignment, and a blank field reads
// as an empty text. Opening checks the file's structure: a damaged table is
// refused with SQLite's code for a damaged file, before any row is read.
#include "platform/table/Database.h"
#include "platform/table/TableTypes.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::table {

class Connection;
class Statement;
class Table;

enum class OpenMode { Shared, Exclusive };
enum class TableState { Inactive, Browse, Edit, Insert };

// A field of the current row (or of the row being edited).
class Field {
public:
  Field(Table& table, int index) : table_(&table), index_(index) {}
  const std::string& name() const;
  int size() const;
  FieldType type() const;
  std::string asString() const;
  void setAsString(std::string_view value);
  bool asBoolean() const;
  void setAsBoolean(bool value);
  // True for a blank text or an unset Boolean.
  bool isNull() const;
  void clear();

private:
  Table* table_;
  int index_;
};

class Table {
public:
  Table(const Database& database, std::string tableName);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& tableName() const { return tableName_; }
  const Database& database() const { return database_; }

  // Throws TableNotFound when the file is missing, TableBusy when another
  // user holds it exclusively (or, for an exclusive open, has it open at all
  // in a transaction).
  void open(OpenMode mode = OpenMode::Shared);
  void close();
  bool active() const { return state_ != TableState::Inactive; }
  TableState state() const { return state_; }
  const TableStructure& structure() const { return structure_; }

  // Chooses the order of the walk and the key of the searches: an index by
  // name ("" = the primary index, or the order of insertion without one),
  // or by its field list "A;B". Moves to the first row.
  void setIndexName(std::string_view indexName);
  void setIndexFieldNames(std::string_view fieldList);
  const std::string& indexName() const { return currentIndex_.name; }

  void first();
  void last();
  void next();
  void prior();
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool isEmpty();
  long long recordCount();
  // Re-reads the current row (another cursor may have changed it).
  void refresh();

  // Exact search on the first values.size() fields of the current index;
  // on success the first such row in index order becomes current, else the
  // cursor stays where it was.
  bool findKey(const std::vector<std::string>& values);
  // Moves to the first row whose key is at or after the values (a partial
  // text finds the first key that begins with it); to the last row when none.
  void findNearest(const std::vector<std::string>& values);
  // Limits the walk to rows whose leading key fields equal the values.
  void setRange(const std::vector<std::string>& values);
  void cancelRange();

  Field fieldByName(std::string_view name);
  Field field(int index) { return Field(*this, index); }
  int fieldIndex(std::string_view name) const; // -1 when absent
  int fieldCount() const { return static_cast<int>(structure_.fields.size()); }
  // Shorthands of fieldByName(name).asString() and setAsString().
  std::string value(std::string_view name) { return fieldByName(name).asString(); }
  void setValue(std::string_view name, std::string_view value) { fieldByName(name).setAsString(value); }

  void edit();
  void insert();
  void append() { insert(); }
  // Writes the row; a duplicate primary key throws KeyViolation and leaves
  // the row in edit or insert state, so the caller can correct or cancel.
  void post();
  void cancel();
  void remove();
  // Deletes every row (exclusive use expected, as for the work tables).
  void emptyTable();

  // Index changes through this cursor's own connection, so that they work
  // while it holds the table exclusively.
  void addIndex(const IndexDef& index);
  void dropIndex(std::string_view indexName); // no-op when absent

  // Bulk writes: the following posts go into transactions of `rowsPerCommit`
  // rows each, until endBatch() commits the last one. A cursor closed (or
  // destroyed) inside a batch rolls back the rows not yet committed.
  void beginBatch(int rowsPerCommit = 2000);
  void endBatch();

  // Groups the following posts into one transaction.
  void startTransaction();
  void commit();
  void rollback();
  bool inTransaction() const;

private:
  friend class Field;
  friend class ClosedCursors;
  struct Row {
    long long rowId = 0;
    std::vector<std::string> values;
    std::vector<bool> nulls;
    std::vector<std::string> folded; // the folded columns as stored (UTF-8)
    std::vector<std::string> key;    // the key on the current index as stored
  };

  void requireActive() const;
  void chooseIndex(const IndexDef* index);
  // Key field i of the current index goes through its folded column.
  bool keyFolded(size_t i) const;
  std::string keyExpr(size_t i) const;
  void bindKey(Statement& statement, int parameter, size_t i, const std::string& value) const;
  std::string rangeWhere() const;
  void bindRange(Statement& statement, int& next) const;
  // Kinds of positioning query: the first or last row, the row after or
  // before the current one, the first row with a key equal to / at or after
  // the given values.
  enum class Seek { Edge, After, Before, Equal, AtOrAfter };
  Statement& walkStatement(Seek seek, size_t keyCount, bool descending);
  static bool rangeInStatement(Seek seek);
  // `stored`: the key values are as the file holds them (see storedKey),
  // else program text.
  bool fetchOne(Seek seek, const std::vector<std::string>& keyValues, bool stored, bool descending, Row& out);
  // A row's key on the current index as the file holds it, so the next seek
  // starts exactly where the index has the row.
  std::vector<std::string> storedKey(const Row& row) const;
  // A walk moves strictly forwards (backwards): a row out of step with its
  // index would otherwise make it go round for ever.
  void requireStep(const Row& from, const Row& to, bool forwards) const;
  void moveTo(Row&& row);
  void setEmpty();
  bool readRow(long long rowId, Row& out);
  std::string selectList() const;
  void readColumns(Statement& statement, Row& out) const;
  void readStructure();
  const std::string& fieldText(int index) const;
  void setFieldText(int index, std::string_view value, bool isNull);

  const Database& database_;
  std::string tableName_;
  std::string sqlName_;
  std::unique_ptr<Connection> connection_;
  TableStructure structure_;
  IndexDef currentIndex_;
  std::vector<std::string> range_;
  TableState state_ = TableState::Inactive;
  OpenMode mode_ = OpenMode::Shared;
  Row current_;
  bool positioned_ = false;
  Row buffer_;
  bool eof_ = true;
  bool bof_ = true;
  std::unique_ptr<Statement> insertStatement_;
  std::map<std::string, std::unique_ptr<Statement>> sqlCache_; // positioning statements by kind
  std::vector<int> keyColumns_;
  // Folded columns of the file (kept by every write) and the fields they fold.
  std::vector<std::pair<std::string, int>> folded_;
  int batchSize_ = 0;
  int batchPending_ = 0;
};

} // namespace platform::table
