/*
 * Parses a table script into definitions, then creates the tables and fills them from
 * tab-separated UTF-8 files. Parsing touches no database: buildTables takes the parsed list in
 * order, creates each table and hands its data file, if it names one, to loadTableData. Both
 * readers count lines as they go, so that a malformed line throws TableError with file and line
 * number.
 */
#include "platform/table/TableScript.h"

#include "platform/text/Cp1252.h"
#include "platform/table/Table.h"

#include <fstream>
#include <sstream>

namespace platform::table {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Empty cells are kept, unlike in words(): "A", tab, tab, "B" gives three cells, and a tab at the
// end adds an empty last one. The result therefore has one cell more than the line has tabs, and
// never none.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

} // namespace

std::vector<ScriptTable> readTableScript(const fs::path& script) {
  std::ifstream in(script);
  if (!in) throw TableError("Cannot read " + script.string());
  std::vector<ScriptTable> tables;
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    throw TableError(script.string() + ":" + std::to_string(number) + ": " + why);
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto w = words(line);
    // Only a first word starting with "#" makes a comment; further along the line it is an
    // ordinary word and counts in the size checks below.
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "table") {
      if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "keep")) fail("table NAME [keep]");
      ScriptTable table;
      table.name = w[1];
      table.keep = w.size() == 3;
      tables.push_back(table);
      continue;
    }
    if (tables.empty()) fail("\"" + w[0] + "\" before any table");
    // Fetched anew for every line, since a push_back for the next table may move the elements and
    // leave an older reference dangling.
    auto& table = tables.back();
    if (w[0] == "field") {
      if (w.size() != 3) fail("field NAME SIZE|bool");
      FieldDef field;
      field.name = w[1];
      if (w[2] == "bool") {
        field.type = FieldType::Boolean;
      } else {
        // atoi gives 0 for text that does not start with a number, which the range check then
        // refuses.
        field.size = std::atoi(w[2].c_str());
        if (field.size <= 0 || field.size > 255) fail("bad field size " + w[2]);
      }
      if (table.structure.field(field.name)) fail("field " + field.name + " twice");
      table.structure.fields.push_back(field);
    } else if (w[0] == "index") {
      if (w.size() != 4) fail("index NAME primary|secondary|nocase FIELDS");
      IndexDef index;
      index.name = w[1];
      index.primary = w[2] == "primary";
      index.caseInsensitive = w[2] == "nocase";
      if (!index.primary && !index.caseInsensitive && w[2] != "secondary") fail("bad index kind " + w[2]);
      index.fields = splitFieldList(w[3]);
      // Fields are looked up among those read so far, so an index line must follow the field lines
      // it names.
      for (const auto& f : index.fields)
        if (!table.structure.field(f)) fail("index on unknown field " + f);
      table.structure.indexes.push_back(index);
    } else if (w[0] == "data") {
      if (w.size() != 2) fail("data FILE");
      table.dataFile = w[1];
    } else {
      fail("unknown word " + w[0]);
    }
  }
  return tables;
}

long long loadTableData(const Database& database, const std::string& tableName, const fs::path& dataFile) {
  std::ifstream in(dataFile, std::ios::binary);
  if (!in) throw TableError("Cannot read " + dataFile.string());
  Table table(database, tableName);
  table.open(OpenMode::Exclusive);
  table.setIndexName("");
  std::vector<int> columns;
  std::string line;
  int number = 0;
  long long rows = 0;
  auto fail = [&](const std::string& why) {
    throw TableError(dataFile.string() + ":" + std::to_string(number) + ": " + why);
  };
  table.startTransaction();
  while (std::getline(in, line)) {
    ++number;
    // The file is opened in binary mode, so the CR of a CRLF line end is still here and would
    // otherwise join the last cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto cells = splitTabs(line);
    // No columns yet means the header is still to come. Its order sets the order of the cells,
    // which may differ from the order of the fields in the table.
    if (columns.empty()) {
      for (const auto& name : cells) {
        int index = table.fieldIndex(name);
        if (index < 0) fail("no field " + name + " in " + tableName);
        columns.push_back(index);
      }
      continue;
    }
    if (cells.size() != columns.size()) fail("expected " + std::to_string(columns.size()) + " values");
    table.insert();
    for (size_t i = 0; i < cells.size(); ++i) {
      bool ok = true;
      // Converted before the length check, because a field's size counts CP1252 characters: "é" is
      // two bytes in UTF-8 but takes one place of the field.
      std::string text = platform::utf8ToCp1252(cells[i], &ok);
      if (!ok) fail("character outside CP1252 in \"" + cells[i] + "\"");
      auto field = table.field(columns[i]);
      if (field.type() == FieldType::Text && text.size() > static_cast<size_t>(field.size()))
        fail(field.name() + " longer than " + std::to_string(field.size()) + ": \"" + cells[i] + "\"");
      field.setAsString(text);
    }
    // Rethrown through fail() to add the line number; the caller gets a plain TableError, no
    // longer a KeyViolation.
    try {
      table.post();
    } catch (const KeyViolation&) {
      fail("duplicate key");
    }
    ++rows;
  }
  table.commit();
  return rows;
}

void buildTables(const Database& database, const std::vector<ScriptTable>& tables, const fs::path& dataFolder) {
  for (const auto& table : tables) {
    // An existing "keep" table skips its data file too, so no row is loaded twice.
    if (table.keep && database.tableExists(table.name)) continue;
    database.createTable(table.name, table.structure);
    if (!table.dataFile.empty()) loadTableData(database, table.name, dataFolder / table.dataFile);
  }
}

} // namespace platform::table
