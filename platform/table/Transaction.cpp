/*
 * Runs SQL over several table files through one connection, so that they commit or roll back
 * together. The constructor opens the first table's file as main, attaches the others, checks each
 * structure and only then begins. From there active_ tells whether commit() or rollback() still
 * has work to do.
 */
#include "platform/table/Transaction.h"

#include "platform/table/TableSchema.h"

#include <sqlite3.h>

namespace platform::table {

namespace {

void bindAll(Statement& statement, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) statement.bindCp1252(static_cast<int>(i + 1), values[i]);
}

} // namespace

Transaction::Transaction(const Database& database, const std::vector<std::string>& tables, Mode mode) {
  if (tables.empty()) throw TableError("A transaction needs at least one table");
  std::vector<std::string> names;
  for (const auto& t : tables) {
    names.push_back(Database::canonicalName(t));
    if (!database.tableExists(names.back()))
      throw TableNotFound("Table does not exist: " + database.tableFile(names.back()).string());
  }
  // The main database must be a file: SQLite commits attached files as one
  // only then.
  connection_ = std::make_unique<Connection>(database.tableFile(names[0]), false);
  detail::adoptInnerName(*connection_, "main", names[0]);
  folded_.push_back({"main", names[0], {}});
  detail::readStructure(*connection_, names[0], "main", &folded_.back().columns);
  for (size_t i = 1; i < names.size(); ++i) {
    // Schemas are numbered by position: the second table becomes "t2", the third "t3".
    std::string schema = "t" + std::to_string(i + 1);
    auto attach = connection_->prepare("ATTACH DATABASE ? AS " + schema);
    attach.bindText(1, database.tableFile(names[i]).string());
    attach.step();
    attach = Statement();
    detail::adoptInnerName(*connection_, schema, names[i]);
    folded_.push_back({schema, names[i], {}});
    detail::readStructure(*connection_, names[i], schema, &folded_.back().columns);
  }
  // Comes after every ATTACH, since BEGIN IMMEDIATE locks the databases attached at that moment.
  connection_->exec(mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
  active_ = true;
}

// No exception may leave a destructor: during unwinding it would end the program.
Transaction::~Transaction() {
  if (!active_) return;
  try {
    rollback();
  } catch (...) {
    // The connection closes below; SQLite rolls back what it still holds.
  }
}

long long Transaction::exec(std::string_view sql, const std::vector<std::string>& values) {
  auto statement = connection_->prepare(sql);
  bindAll(statement, values);
  while (statement.step()) {
  }
  // Read before the refolding below, whose own updates would replace the count.
  long long changed = sqlite3_changes64(connection_->handle());
  statement = Statement();
  // Rows written by the statement get their folded columns like a cursor's.
  for (const auto& f : folded_)
    if (!f.columns.empty()) detail::refoldColumns(*connection_, f.table, f.columns, f.schema);
  return changed;
}

std::string Transaction::scalar(std::string_view sql, const std::vector<std::string>& values) {
  auto statement = connection_->prepare(sql);
  bindAll(statement, values);
  if (!statement.step() || statement.columnCount() == 0) return {};
  return statement.columnCp1252(0);
}

void Transaction::commit() {
  if (!active_) throw TableError("No transaction under way");
  // If COMMIT throws, active_ stays true and the destructor still rolls back.
  connection_->exec("COMMIT");
  active_ = false;
}

void Transaction::rollback() {
  if (!active_) return;
  active_ = false;
  // SQLite ends the transaction itself after some errors, and a ROLLBACK without one would fail.
  if (connection_->inTransaction()) connection_->exec("ROLLBACK");
}

} // namespace platform::table
