#pragma once
// Local SQL over the tables of one database folder. Each table named in the
// statement is attached from its own file, so joins across table files work;
// values always travel as parameters (":name"), never pasted into the text.
// The statement may be written as the programs' local SQL writes it: text
// constants in double quotes, "+" joining texts, table names with ".db",
// and "IS NULL" for a blank field.
#include "platform/table/Database.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::table {

class Query {
public:
  explicit Query(const Database& database);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // The statement as lines (joined with line ends), like a query's SQL list.
  void setSql(const std::vector<std::string>& lines);
  void addSql(std::string_view line);
  void clearSql();
  std::string sqlText() const;

  // Distinct parameter names in order of first appearance.
  std::vector<std::string> paramNames() const;
  void setParam(std::string_view name, std::string_view value);
  void setParamInt(std::string_view name, long long value);
  // By position, as the programs' Params[i].
  void setParam(int position, std::string_view value);

  // A table of rows that lives only in the statement's connection, made
  // before each run: long lists of keys travel as rows, not as a chain of
  // OR terms (which soon passes SQLite's limit on expression depth). Its
  // rows are indexed in column order. Its name must be no table of the
  // folder. Values are CP1252 texts; cleared by clearSql().
  void setTempTable(std::string name, std::vector<std::string> columns,
                    std::vector<std::vector<std::string>> rows);

  // Runs a SELECT and keeps its rows; the first row is current.
  void open();
  void close();
  bool active() const { return active_; }
  // Runs any other statement; returns the number of rows changed.
  long long execSql();

  void first() { row_ = 0; }
  void next() {
    if (row_ < rows_.size()) ++row_;
  }
  bool eof() const { return row_ >= rows_.size(); }
  long long recordCount() const { return static_cast<long long>(rows_.size()); }
  const std::vector<std::string>& fieldNames() const { return columns_; }
  bool hasField(std::string_view name) const;
  // Values of the current row by column name (case-insensitive); a blank or
  // null value reads as "" (0 as a number).
  std::string value(std::string_view name) const;
  // The value of column `column` (0-based, in fieldNames() order) of the
  // current row: how the second of two equal names of a join is read. A
  // blank or null value, or a column out of range, reads as "".
  const std::string& valueAt(int column) const;
  long long intValue(std::string_view name) const;
  bool isNull(std::string_view name) const;

private:
  struct Prepared;
  std::string translate(std::vector<std::string>& attachFiles, std::vector<std::string>& attachNames) const;
  long long run(bool select);
  int columnIndex(std::string_view name) const;

  const Database& database_;
  std::vector<std::string> lines_;
  std::map<std::string, std::optional<std::string>> params_; // upper-case name -> value
  std::map<int, std::string> positional_;
  struct TempTable {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
  };
  std::vector<TempTable> tempTables_;
  bool active_ = false;
  std::vector<std::string> columns_;
  std::vector<std::vector<std::optional<std::string>>> rows_;
  size_t row_ = 0;
};

} // namespace platform::table
