/*
 * Finds table files in one folder by name and does the work that concerns a whole table: making
 * it, deleting it, changing its fields and indexes, checking it. The object holds just a name and
 * a folder. A schema method makes sure that the file is there, opens a Connection for that call,
 * gets the table's SQL name from adoptInnerName and hands both to the detail functions. Replacing
 * and deleting first probe the file with requireFree. Query and Table use the same name and file
 * lookup, so they agree on which file a name means.
 */
#include "platform/table/Database.h"

#include "platform/files/Paths.h"
#include "platform/table/Connection.h"
#include "platform/table/TableSchema.h"


#include <cctype>

namespace platform::table {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A table file that someone holds (a cursor in exclusive use, a write under
// way) cannot be replaced or removed.
void requireFree(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  try {
    Connection probe(file, false);
    // SQLite grants this lock when no other connection is reading or writing the file, so getting
    // it is the test itself; COMMIT gives it back before the caller touches the file.
    probe.exec("BEGIN EXCLUSIVE");
    probe.exec("COMMIT");
  } catch (const TableBusy&) {
    throw TableBusy("Table is busy: " + file.string());
  } catch (const TableError&) {
    // Not a readable table (a damaged file): nothing holds it.
  }
}

} // namespace

const FieldDef* TableStructure::field(std::string_view name) const {
  for (const auto& f : fields)
    if (sameName(f.name, name)) return &f;
  return nullptr;
}

const IndexDef* TableStructure::index(std::string_view name) const {
  for (const auto& i : indexes)
    if (sameName(i.name, name)) return &i;
  return nullptr;
}

const IndexDef* TableStructure::primaryIndex() const {
  for (const auto& i : indexes)
    if (i.primary) return &i;
  return nullptr;
}

std::vector<std::string> splitFieldList(std::string_view list) {
  std::vector<std::string> out;
  size_t start = 0;
  // start may equal the size after a closing ';'. For "A;" the second turn begins at 2, finds an
  // empty part, drops it and leaves start at 3, which ends the loop.
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view part = list.substr(start, end - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) out.emplace_back(part);
    start = end + 1;
  }
  return out;
}

std::string joinFieldList(const std::vector<std::string>& fields) {
  std::string out;
  for (const auto& f : fields) {
    if (!out.empty()) out += ';';
    out += f;
  }
  return out;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

Database::Database(std::string name, fs::path folder) : name_(std::move(name)), folder_(std::move(folder)) {}

// Lowering comes first so that one test catches ".DB" and ".db": "Data\Bd8Emp.DB" becomes
// "data\bd8emp.db", then "bd8emp.db", then "bd8emp". A name that is just ".db" is too short for
// the cut and stays whole.
std::string Database::canonicalName(std::string_view table) {
  std::string name = lower(table);
  auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".db") == 0) name.resize(name.size() - 3);
  return name;
}

fs::path Database::tableFile(std::string_view table) const {
  return platform::resolveNoCase(folder_ / (canonicalName(table) + ".db"));
}

bool Database::tableExists(std::string_view table) const {
  std::error_code ec;
  return fs::is_regular_file(tableFile(table), ec);
}

void Database::createTable(std::string_view table, const TableStructure& structure) const {
  // Tested before the old file is touched, so a call without fields leaves an existing table as it
  // was.
  if (structure.fields.empty()) throw TableError("A table needs at least one field: " + std::string(table));
  std::string name = canonicalName(table);
  fs::path file = tableFile(table);
  std::error_code ec;
  requireFree(file);
  if (fs::exists(file, ec) && !fs::remove(file, ec))
    throw TableBusy("Table is busy: cannot replace " + file.string());
  // SQLite would take a journal left beside the file for the new table's own and roll its old
  // pages into it.
  fs::remove(fs::path(file.string() + "-journal"), ec);
  Connection connection(folder_ / (name + ".db"), true);
  // Table and indexes are written in one transaction: if an index fails, the exception skips
  // COMMIT and no part of the schema is kept.
  connection.exec("BEGIN");
  connection.exec(detail::createTableSql(name, structure));
  for (const auto& index : structure.indexes) detail::createIndex(connection, name, index);
  connection.exec("COMMIT");
}

// An absent table counts as deleted. A busy one is answered with false instead of an exception,
// and its file and journal stay.
bool Database::deleteTable(std::string_view table) const {
  fs::path file = tableFile(table);
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  try {
    requireFree(file);
  } catch (const TableError&) {
    return false;
  }
  fs::remove(fs::path(file.string() + "-journal"), ec);
  return fs::remove(file, ec);
}

TableStructure Database::structure(std::string_view table) const {
  if (!tableExists(table)) throw TableNotFound("Table does not exist: " + tableFile(table).string());
  Connection connection(tableFile(table), false);
  std::string name = detail::adoptInnerName(connection, "main", canonicalName(table));
  return detail::readStructure(connection, name);
}

void Database::addField(std::string_view table, const FieldDef& field) const {
  if (!tableExists(table)) throw TableNotFound("Table does not exist: " + tableFile(table).string());
  Connection connection(tableFile(table), false);
  std::string name = detail::adoptInnerName(connection, "main", canonicalName(table));
  std::string sql = "ALTER TABLE " + quoteName(name) + " ADD COLUMN " + quoteName(field.name) + " " +
                    declaredType(field);
  // SQLite adds a NOT NULL column only with a default that is not null; the empty text makes the
  // rows already there read as blank.
  if (field.type == FieldType::Text) sql += " NOT NULL DEFAULT ''";
  connection.exec(sql);
}

void Database::addIndex(std::string_view table, const IndexDef& index) const {
  if (!tableExists(table)) throw TableNotFound("Table does not exist: " + tableFile(table).string());
  Connection connection(tableFile(table), false);
  std::string name = detail::adoptInnerName(connection, "main", canonicalName(table));
  detail::createIndex(connection, name, index);
}

bool Database::hasIndex(std::string_view table, std::string_view indexName) const {
  return structure(table).index(indexName) != nullptr;
}

void Database::dropIndex(std::string_view table, std::string_view indexName) const {
  if (!tableExists(table)) throw TableNotFound("Table does not exist: " + tableFile(table).string());
  Connection connection(tableFile(table), false);
  std::string name = detail::adoptInnerName(connection, "main", canonicalName(table));
  // The list is read in full before the first drop, and the index is dropped under its stored
  // spelling, whatever case the caller used.
  for (const auto& index : detail::readStructure(connection, name).indexes)
    if (sameName(index.name, indexName)) connection.exec("DROP INDEX " + quoteName(index.name));
}

void Database::verifyTable(std::string_view table) const {
  if (!tableExists(table)) throw TableNotFound("Table does not exist: " + tableFile(table).string());
  Connection connection(tableFile(table), false);
  std::string name = detail::adoptInnerName(connection, "main", canonicalName(table));
  std::vector<detail::FoldedColumn> folded;
  detail::readStructure(connection, name, "main", &folded);
  // The 1 stops the check at the first problem; a sound file yields the single row "ok". No row
  // leaves the verdict empty, which counts as damage too.
  auto check = connection.prepare("PRAGMA integrity_check(1)");
  std::string verdict = check.step() ? check.columnCp1252(0) : std::string();
  check = Statement();
  if (verdict != "ok") detail::throwDamaged(name, verdict);
  // Rows edited with another tool may leave a folded column behind.
  detail::refoldColumns(connection, name, folded);
}

} // namespace platform::table
