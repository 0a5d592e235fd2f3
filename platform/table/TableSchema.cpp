/*
 * Reads, checks and writes the layout of a table file through SQL on a given connection. Reading
 * goes from the schema's object list to the columns and then the indexes, and the first thing that
 * does not fit ends it through throwDamaged. Text fields under a case-insensitive index have a
 * second, folded column beside them; reading hides these columns from the structure and reports
 * them separately, while the writing functions create and fill them. adoptInnerName belongs before
 * readStructure, which accepts the table only under the exact name it is given.
 */
#include "platform/table/TableSchema.h"

#include "platform/table/Connection.h"

#include <sqlite3.h>

#include <map>

namespace platform::table::detail {

namespace {

// False also for a name the structure does not have, so callers need no separate check before
// asking.
bool isTextField(const TableStructure& structure, std::string_view name) {
  const FieldDef* field = structure.field(name);
  return field && field->type == FieldType::Text;
}

// Names that SQLite reads as the row id: a field so named would hide it.
bool rowIdName(std::string_view name) { return sameName(name, "rowid") || sameName(name, "oid") || sameName(name, "_rowid_"); }

// Booleans, and texts (declared as the layer or the programs' local SQL
// declare them: TEXT(n), CHARACTER(n), VARCHAR(n)...).
bool knownType(const std::string& declared) {
  // Only ASCII letters are raised, so the result does not depend on the locale. "varchar(20)"
  // becomes "VARCHAR(20)" and passes because it contains CHAR; "INTEGER" matches nothing and is
  // refused.
  std::string upper;
  for (char c : declared) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (upper.rfind("BOOL", 0) == 0 || upper == "LOGICAL") return true;
  return upper.find("CHAR") != std::string::npos || upper.find("TEXT") != std::string::npos;
}

} // namespace

// Never returns: the checks below go on to use what they tested without an else branch.
// SQLITE_CORRUPT gives these refusals the same code as damage found by the engine itself.
void throwDamaged(const std::string& table, const std::string& why) {
  throw TableError("Damaged table " + table + ": " + why, SQLITE_CORRUPT);
}

// An exact match wins even when the schema holds other tables. Without one, the sole table is
// renamed to the canonical name; with none or several there is no telling which is meant, so it
// throws.
std::string adoptInnerName(Connection& connection, std::string_view schema, const std::string& canonical) {
  auto statement = connection.prepare("SELECT name FROM " + quoteName(schema) +
                                      ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
  std::vector<std::string> names;
  while (statement.step()) names.push_back(statement.columnText(0));
  // Finalizes the query before the ALTER below, which cannot change the schema while a read of it
  // is still open.
  statement = Statement();
  for (const auto& n : names)
    if (n == canonical) return canonical;
  if (names.size() != 1) throw TableError("Not a table file: " + canonical);
  connection.exec("ALTER TABLE " + quoteName(schema) + "." + quoteName(names.front()) + " RENAME TO " +
                  quoteName(canonical));
  return canonical;
}

// Fields come back in column order without their folded columns. `folded` may be null; otherwise
// it is emptied first and receives one pair per folded column. A throw can leave it partly filled.
TableStructure readStructure(Connection& connection, const std::string& table, std::string_view schema,
                             std::vector<FoldedColumn>* folded) {
  const std::string prefix = "PRAGMA " + quoteName(schema) + ".";

  // Nothing but the table and its indexes (and the engine's own tables).
  if (folded) folded->clear();
  bool tableFound = false;
  {
    // Views and triggers fail here as well as second tables, since only the table, its indexes and
    // sqlite_ tables get through.
    auto objects = connection.prepare("SELECT type, name, tbl_name FROM " + quoteName(schema) + ".sqlite_master");
    while (objects.step()) {
      std::string type = objects.columnText(0), name = objects.columnText(1), owner = objects.columnText(2);
      if (type == "table" && name == table)
        tableFound = true;
      else if (type == "table" && name.rfind("sqlite_", 0) == 0)
        continue;
      else if (type != "index" || !sameName(owner, table))
        throwDamaged(table, "unexpected " + type + " " + name);
    }
  }
  if (!tableFound) throwDamaged(table, "no table of that name");

  // Fields, and the folded columns that must each belong to a text field.
  struct Column {
    std::string name, declared;
    bool primaryKey;
  };
  std::vector<Column> columns;
  {
    auto info = connection.prepare(prefix + "table_xinfo(" + quoteName(table) + ")");
    while (info.step()) {
      Column column{info.columnText(1), info.columnText(2), info.columnInt(5) != 0};
      // The last column of table_xinfo is 0 for an ordinary column and non-zero for hidden and
      // generated ones.
      if (info.columnInt(6) != 0) throwDamaged(table, "generated or hidden column " + column.name);
      if (column.primaryKey) throwDamaged(table, "column " + column.name + " in a primary key");
      if (column.name.empty() || rowIdName(column.name)) throwDamaged(table, "column named " + column.name);
      columns.push_back(column);
    }
  }
  // Finds the field a column folds, or null for a column that is a field itself. The differing
  // declared type keeps one folded column from passing as the source of another. All columns must
  // be loaded first, as a folded column may stand anywhere in the table.
  auto foldsField = [&](const Column& column) -> const Column* {
    if (!sameName(column.declared, kFoldedType)) return nullptr;
    for (const auto& other : columns)
      if (foldedColumn(other.name) == column.name && other.declared != column.declared) return &other;
    return nullptr;
  };
  TableStructure structure;
  std::map<std::string, std::string> foldedOf; // folded column -> its field
  for (const auto& column : columns) {
    if (foldsField(column)) continue;
    if (!knownType(column.declared)) throwDamaged(table, "field " + column.name + " of type " + column.declared);
    structure.fields.push_back(fieldFromDeclared(column.name, column.declared));
  }
  if (structure.fields.empty()) throwDamaged(table, "no fields");
  for (const auto& column : columns) {
    const Column* of = foldsField(column);
    if (!of) continue;
    const FieldDef* field = structure.field(of->name);
    // A folded column whose source is a Boolean ends here.
    if (!field || field->type != FieldType::Text) throwDamaged(table, "column " + column.name);
    foldedOf[column.name] = field->name;
    if (folded) folded->push_back({column.name, field->name});
  }

  // Indexes made by CREATE INDEX on fields or folded columns, in ascending
  // order and SQLite's own binary collation.
  std::vector<std::pair<std::string, bool>> list;
  {
    auto indexes = connection.prepare(prefix + "index_list(" + quoteName(table) + ")");
    while (indexes.step()) {
      std::string name = indexes.columnText(1);
      // Origin "c" means made by CREATE INDEX; indexes implied by UNIQUE or PRIMARY KEY
      // constraints have another origin. Column 4 is set for a partial index, which would leave
      // rows out of a walk.
      if (indexes.columnText(3) != "c" || indexes.columnInt(4) != 0) throwDamaged(table, "index " + name);
      list.emplace_back(name, indexes.columnInt(2) != 0);
    }
  }
  // SQLite lists the newest index first, so going backwards restores the order of creation.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    IndexDef index;
    index.name = it->first;
    // Uniqueness is the only mark of a primary index in the file, matching the CREATE UNIQUE INDEX
    // that addIndex issues for one.
    index.primary = it->second;
    int plain = 0, viaFolded = 0;
    auto info = connection.prepare(prefix + "index_xinfo(" + quoteName(index.name) + ")");
    while (info.step()) {
      if (info.columnInt(5) == 0) {
        // A non-key entry other than the row id (-1) does not occur in an index of an ordinary
        // row-id table.
        if (info.columnInt(1) != -1) throwDamaged(table, "index " + index.name);
        continue; // the row id that every index carries
      }
      std::string column = info.columnText(2);
      // A negative column number in a key entry stands for the row id or an expression, neither of
      // which maps to a field.
      if (info.columnInt(1) < 0 || info.columnIsNull(2) || info.columnInt(3) != 0 || info.columnText(4) != "BINARY")
        throwDamaged(table, "index " + index.name + " on an expression, out of order or with a foreign collation");
      // The index is reported by field name, so callers see the field and not the folded column
      // that really carries the key.
      if (auto f = foldedOf.find(column); f != foldedOf.end()) {
        index.fields.push_back(f->second);
        ++viaFolded;
      } else if (const FieldDef* field = structure.field(column)) {
        index.fields.push_back(field->name);
        if (field->type == FieldType::Text) ++plain;
      } else {
        throwDamaged(table, "index " + index.name + " on " + column);
      }
    }
    if (index.fields.empty()) throwDamaged(table, "index " + index.name + " without fields");
    // Case-insensitive indexes key every text field through its folded column.
    if (viaFolded > 0 && plain > 0) throwDamaged(table, "index " + index.name + " folds only some fields");
    index.caseInsensitive = viaFolded > 0;
    structure.indexes.push_back(index);
  }
  return structure;
}

// Recomputes each folded column from its field and returns the number of values corrected; a row
// with two stale folded columns counts twice. The connection must have the fold function
// registered.
long long refoldColumns(Connection& connection, const std::string& table, const std::vector<FoldedColumn>& folded,
                        std::string_view schema) {
  long long changed = 0;
  for (const auto& f : folded) {
    std::string fold = std::string(kFoldFunction) + "(" + quoteName(f.field) + ")";
    // IS NOT also catches a NULL on either side, where <> would skip the row. Rows already right
    // are not rewritten.
    connection.exec("UPDATE " + quoteName(schema) + "." + quoteName(table) + " SET " + quoteName(f.column) + " = " +
                    fold + " WHERE " + quoteName(f.column) + " IS NOT " + fold);
    // Must be read right after each UPDATE, as it covers only the latest one.
    changed += sqlite3_changes64(connection.handle());
  }
  return changed;
}

// Builds the statement without running it. The folded columns that the indexes need follow the
// fields, so a later createIndex finds them present and has no column to add. The indexes
// themselves are not part of the text.
std::string createTableSql(const std::string& table, const TableStructure& structure) {
  std::string sql = "CREATE TABLE " + quoteName(table) + " (";
  bool first = true;
  for (const auto& field : structure.fields) {
    if (rowIdName(field.name)) throw TableError("A field cannot be named " + field.name);
    if (!first) sql += ", ";
    first = false;
    sql += quoteName(field.name) + " " + declaredType(field);
    // Blank texts are empty strings, so that keys compare blanks as equal.
    if (field.type == FieldType::Text) sql += " NOT NULL DEFAULT ''";
  }
  std::vector<std::string> folded;
  for (const auto& index : structure.indexes) {
    if (!index.caseInsensitive) continue;
    for (const auto& name : index.fields) {
      // Booleans have no folded column. A name that is no field is passed over here too, and
      // addIndex throws for it.
      if (!isTextField(structure, name)) continue;
      const FieldDef* field = structure.field(name);
      // Two case-insensitive indexes on the same field share one folded column.
      bool seen = false;
      for (const auto& f : folded) seen = seen || sameName(f, field->name);
      if (seen) continue;
      folded.push_back(field->name);
      sql += ", " + quoteName(foldedColumn(field->name)) + " " + kFoldedType + " NOT NULL DEFAULT ''";
    }
  }
  return sql + ")";
}

namespace {

// Makes any missing folded columns, then the index. It can fail after altering the table, so it
// relies on the savepoint its caller holds.
void addIndex(Connection& connection, const std::string& table, const TableStructure& structure,
              const IndexDef& index) {
  std::string sql = index.primary ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
  sql += quoteName(index.name) + " ON " + quoteName(table) + " (";
  // Read from the table itself, because the structure leaves folded columns out.
  std::vector<std::string> present;
  {
    auto info = connection.prepare("PRAGMA table_xinfo(" + quoteName(table) + ")");
    while (info.step()) present.push_back(info.columnText(1));
  }
  bool firstColumn = true;
  for (const auto& name : index.fields) {
    const FieldDef* field = structure.field(name);
    if (!field) throw TableError("Field not found: " + name + " in " + table);
    std::string column = field->name;
    if (index.caseInsensitive && field->type == FieldType::Text) {
      column = foldedColumn(field->name);
      // A folded column shared with another index is already there.
      bool there = false;
      for (const auto& p : present) there = there || p == column;
      if (!there) {
        // Existing rows start with a blank folded value, which the UPDATE fills before the index
        // is built. A unique index would otherwise see those blanks as duplicates.
        connection.exec("ALTER TABLE " + quoteName(table) + " ADD COLUMN " + quoteName(column) + " " + kFoldedType +
                        " NOT NULL DEFAULT ''");
        connection.exec("UPDATE " + quoteName(table) + " SET " + quoteName(column) + " = " + kFoldFunction + "(" +
                        quoteName(field->name) + ")");
        present.push_back(column);
      }
    }
    sql += (firstColumn ? "" : ", ") + quoteName(column);
    firstColumn = false;
  }
  connection.exec(sql + ")");
}

} // namespace

// The structure is read, and a damaged table refused, before anything is changed. Existing rows
// that break a unique index make the creation fail and undo the added columns as well.
void createIndex(Connection& connection, const std::string& table, const IndexDef& index) {
  if (index.fields.empty()) throw TableError("Index without fields: " + index.name);
  TableStructure structure = readStructure(connection, table);
  // The folded columns and the index come together or not at all.
  connection.exec("SAVEPOINT add_index");
  try {
    addIndex(connection, table, structure, index);
  } catch (...) {
    connection.exec("ROLLBACK TO add_index");
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so it still has to be
    // released.
    connection.exec("RELEASE add_index");
    throw;
  }
  connection.exec("RELEASE add_index");
}

} // namespace platform::table::detail
