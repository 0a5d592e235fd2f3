#pragma once
// Tables described in a plain script and filled from tab-separated data
// files, so that shipped tables are made at build time from files in the
// repository (and a fuller official list can replace a data file as is).
//
//   table NAME [keep]
//     field NAME SIZE | field NAME bool
//     index NAME primary|secondary|nocase FIELD;FIELD...
//     data FILE
//
// Data files are UTF-8, one row per line, the first line naming the fields;
// lines starting with "#" are comments. Their texts must fit the programs'
// code page (CP1252), as every text of a table does.
#include "platform/table/Database.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform::table {

struct ScriptTable {
  std::string name;
  bool keep = false; // holds user data: made only when missing, never replaced
  TableStructure structure;
  std::string dataFile; // relative to the data folder; empty for none
};

// Throws TableError naming the file and line of a fault.
std::vector<ScriptTable> readTableScript(const std::filesystem::path& script);

// Loads every row of a data file into an existing table in one transaction;
// returns the number of rows. A field name the table lacks, a value longer
// than its field, a character outside CP1252 or a duplicate key throws.
long long loadTableData(const Database& database, const std::string& table, const std::filesystem::path& dataFile);

// Makes the tables of a script in the database folder: replaced and filled,
// except "keep" tables that already exist.
void buildTables(const Database& database, const std::vector<ScriptTable>& tables,
                 const std::filesystem::path& dataFolder);

} // namespace platform::table
