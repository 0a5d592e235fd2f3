#pragma once
// Replacing a table file under the running program. A connection keeps
// reading the file it opened, not one renamed over it, and its writes would
// go to the old file: every cursor of the process on the table is closed
// first and opened again on the new file afterwards.
#include "platform/table/Database.h"
#include "platform/table/Table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::table {

class ClosedCursors {
public:
  // Closes every open cursor of these tables (names as the programs write
  // them) of the database's folder, whichever database object opened them.
  ClosedCursors(const Database& database, const std::vector<std::string>& tables);
  // Opens them again unless reopen() ran; failures are dropped here.
  ~ClosedCursors();
  ClosedCursors(const ClosedCursors&) = delete;
  ClosedCursors& operator=(const ClosedCursors&) = delete;

  // Opens each cursor again in its mode, on its index and range, at its first
  // row; a cursor destroyed meanwhile is skipped. An index the new file lacks
  // leaves the cursor on the primary index. Throws the first failure to open
  // once every cursor was tried.
  void reopen();
  size_t count() const { return closed_.size(); }

private:
  struct Closed {
    Table* table;
    std::uint64_t serial;
    OpenMode mode;
    IndexDef index;
    std::vector<std::string> range;
  };
  std::vector<Closed> closed_;
  bool reopened_ = false;
};

namespace detail {
// Every cursor is known from construction to destruction; the serial tells a
// cursor from a later one at the same address.
void registerCursor(Table* table);
void unregisterCursor(Table* table);
} // namespace detail

} // namespace platform::table
