#pragma once
// A folder of tables under a database name (the programs' alias). Each table
// is one file named after the table in lower case with ".db", found without
// regard to case, so that checking, copying, deleting and backing up a table
// is done on its file as the programs expect.
#include "platform/table/TableTypes.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::table {

class Database {
public:
  Database(std::string name, std::filesystem::path folder);

  const std::string& name() const { return name_; }
  const std::filesystem::path& folder() const { return folder_; }

  // "Bd8emp.DB" and "BD8Emp" both give "bd8emp": the name inside SQL and
  // the base of the file name.
  static std::string canonicalName(std::string_view table);
  // The table's file (an existing one under any case, else the name to create).
  std::filesystem::path tableFile(std::string_view table) const;
  bool tableExists(std::string_view table) const;

  // Creates the table empty with these fields and indexes, replacing a
  // table of that name.
  void createTable(std::string_view table, const TableStructure& structure) const;
  // Removes the table's file when present; false when it could not be removed.
  bool deleteTable(std::string_view table) const;
  // The table's checked structure (a damaged table throws, see verifyTable).
  TableStructure structure(std::string_view table) const;

  // Adds a field at the end (the restore upgrade of old tables).
  void addField(std::string_view table, const FieldDef& field) const;
  void addIndex(std::string_view table, const IndexDef& index) const;
  bool hasIndex(std::string_view table, std::string_view indexName) const;
  // Drops the index when present.
  void dropIndex(std::string_view table, std::string_view indexName) const;

  // Full check of a table file that came from outside (a restore, a copy):
  // its structure and every page and index entry; the folded columns of its
  // case-insensitive indexes are set again from their fields. A damaged table
  // throws TableError with SQLite's code for a damaged file (SQLITE_CORRUPT).
  void verifyTable(std::string_view table) const;

private:
  std::string name_;
  std::filesystem::path folder_;
};

} // namespace platform::table
