/*
 * Takes the process's open cursors off a set of table files and puts them back later. Cursors are
 * entered in one process-wide registry under a serial number. The constructor picks the open ones
 * that match by table name and folder, notes their state and closes them; reopen(), called
 * directly or from the destructor, restores those whose serial still matches.
 */
#include "platform/table/ClosedCursors.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace platform::table {

namespace fs = std::filesystem;

namespace {

struct Registry {
  std::mutex mutex;
  std::map<Table*, std::uint64_t> cursors;
  // Starts at 1, so that 0 can stand for a cursor that is not registered.
  std::uint64_t next = 1;
};

Registry& registry() {
  static Registry r;
  return r;
}

bool sameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  // equivalent() fails when the paths do not exist, for instance; their resolved spellings are
  // compared then.
  return ec ? fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec) : same;
}

std::uint64_t serialOf(Table* table) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.cursors.find(table);
  return it == r.cursors.end() ? 0 : it->second;
}

} // namespace

namespace detail {

void registerCursor(Table* table) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.cursors[table] = r.next++;
}

void unregisterCursor(Table* table) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.cursors.erase(table);
}

} // namespace detail

ClosedCursors::ClosedCursors(const Database& database, const std::vector<std::string>& tables) {
  std::vector<std::string> names;
  for (const auto& t : tables) names.push_back(Database::canonicalName(t));
  std::vector<std::pair<Table*, std::uint64_t>> open;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& [table, serial] : r.cursors)
      if (table->active()) open.emplace_back(table, serial);
  }
  for (const auto& [table, serial] : open) {
    const std::string name = Database::canonicalName(table->tableName());
    bool wanted = false;
    for (const auto& n : names) wanted = wanted || n == name;
    if (!wanted || !sameFolder(table->database().folder(), database.folder())) continue;
    closed_.push_back({table, serial, table->mode_, table->currentIndex_, table->range_});
    table->close();
  }
}

ClosedCursors::~ClosedCursors() {
  if (reopened_) return;
  try {
    reopen();
  } catch (...) {
    // A cursor that cannot be opened again stays closed; its user opens it.
  }
}

void ClosedCursors::reopen() {
  // Set before the work, so that the destructor does not try again after a throw from here.
  reopened_ = true;
  std::exception_ptr first;
  for (const Closed& c : closed_) {
    // A new cursor at a reused address has a higher serial, say 7 instead of 3, and a destroyed
    // one yields 0; both are skipped.
    if (serialOf(c.table) != c.serial) continue;
    try {
      c.table->open(c.mode);
    } catch (...) {
      if (!first) first = std::current_exception();
      continue;
    }
    try {
      if (!c.index.name.empty()) c.table->setIndexName(c.index.name);
      else if (!c.index.fields.empty()) c.table->setIndexFieldNames(joinFieldList(c.index.fields));
      if (!c.range.empty()) c.table->setRange(c.range);
    } catch (const TableError&) {
      c.table->setIndexName("");
    }
  }
  if (first) std::rethrow_exception(first);
}

} // namespace platform::table
