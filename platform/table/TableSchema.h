#pragma once
// The schema inside a table file: reading it back as a TableStructure, and
// checking it first. A file may come from outside (a restore, a copy, a bad
// disk), so a schema the layer would not have written (an index on an
// expression or a column that is no field, a foreign collation, a field type
// the layer does not know, triggers, views, other tables) is refused as a
// damaged table before any cursor relies on it.
#include "platform/table/TableTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::table {

class Connection;

namespace detail {

// Makes sure the table inside a file carries the canonical name (a file
// copied under another name keeps its old inner name) and returns that name.
std::string adoptInnerName(Connection& connection, std::string_view schema, const std::string& canonical);

// A folded column of the file and the field it folds.
struct FoldedColumn {
  std::string column;
  std::string field;
};

// The checked structure of the table; a damaged one throws TableError with
// SQLite's code for a damaged file. `folded` receives the folded columns.
TableStructure readStructure(Connection& connection, const std::string& table, std::string_view schema = "main",
                             std::vector<FoldedColumn>* folded = nullptr);

// Sets every folded column of the table to its field folded again (after
// writes that did not go through a cursor); returns the rows changed.
long long refoldColumns(Connection& connection, const std::string& table, const std::vector<FoldedColumn>& folded,
                        std::string_view schema = "main");

// CREATE TABLE of a structure (with the folded columns its case-insensitive
// indexes key on).
std::string createTableSql(const std::string& table, const TableStructure& structure);

// Creates an index, adding the folded columns it needs.
void createIndex(Connection& connection, const std::string& table, const IndexDef& index);

// Throws TableError (SQLITE_CORRUPT) naming the table.
[[noreturn]] void throwDamaged(const std::string& table, const std::string& why);

} // namespace detail

} // namespace platform::table
