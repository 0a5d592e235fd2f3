#pragma once
// Structures and errors of the table layer. A table is one SQLite file in a
// folder; its fields are texts of a fixed number of characters (CP1252 in the
// programs, UTF-8 in the file) or Booleans, its indexes are named, primary
// (unique) or secondary, optionally case-insensitive.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::table {

enum class FieldType { Text, Boolean };

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Text;
  int size = 0; // characters of a text field; 0 for a Boolean
};

struct IndexDef {
  std::string name;
  std::vector<std::string> fields;
  bool primary = false;          // unique key; a second row with the same key is a key violation
  bool caseInsensitive = false;  // compares CP1252 letters without regard to case
};

struct TableStructure {
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;

  // Field or index by name (case-insensitive); null when absent.
  const FieldDef* field(std::string_view name) const;
  const IndexDef* index(std::string_view name) const;
  const IndexDef* primaryIndex() const;
};

// "A;B;C" -> {"A","B","C"}; blanks around names are dropped.
std::vector<std::string> splitFieldList(std::string_view list);
std::string joinFieldList(const std::vector<std::string>& fields);
bool sameName(std::string_view a, std::string_view b);

// Any failure of the engine or of a table operation. `code` is the SQLite
// result code, or 0 for a failure of the layer itself.
class TableError : public std::runtime_error {
public:
  TableError(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

private:
  int code_;
};

// A post that would give two rows the same primary key.
class KeyViolation : public TableError {
public:
  using TableError::TableError;
};

// The table is held exclusively by someone else. The text holds "Table is busy".
class TableBusy : public TableError {
public:
  using TableError::TableError;
};

// The table file does not exist.
class TableNotFound : public TableError {
public:
  using TableError::TableError;
};

} // namespace platform::table
