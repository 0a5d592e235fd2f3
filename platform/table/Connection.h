#pragma once
// One SQLite connection and its prepared statements, as the table layer uses
// them. Table files hold text as UTF-8 and use only SQLite's built-in
// collations, so that any SQLite tool opens them; the program's CP1252 text
// is converted here, at the layer's boundary. Blank texts are empty strings.
#include "platform/table/TableTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::table {

class Statement {
public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool valid() const { return stmt_ != nullptr; }
  void reset();
  // Binds bytes as they are (UTF-8 SQL text, file names).
  void bindText(int index, std::string_view text);
  // Binds program text (CP1252) as the UTF-8 the table files hold.
  void bindCp1252(int index, std::string_view cp1252);
  void bindInt(int index, long long value);
  void bindNull(int index);
  void bindValue(int index, const std::optional<std::string>& value);
  // Steps once: true with a row, false when done; errors throw.
  bool step();
  int columnCount() const;
  std::string columnName(int column) const;
  bool columnIsNull(int column) const;
  std::string columnText(int column) const;
  // A stored text as program text (CP1252); characters the code page lacks
  // and invalid UTF-8 read as "?".
  std::string columnCp1252(int column) const;
  long long columnInt(int column) const;
  int parameterCount() const;
  std::string parameterName(int index) const;
  sqlite3_stmt* handle() const { return stmt_; }

private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
public:
  // Opens a file (create: make it when missing) or, with an empty path, an
  // in-memory database.
  Connection(const std::filesystem::path& file, bool create);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void exec(std::string_view sql);
  Statement prepare(std::string_view sql) { return Statement(db_, sql); }
  sqlite3* handle() const { return db_; }
  long long lastRowId() const;
  bool inTransaction() const;

private:
  sqlite3* db_ = nullptr;
};

// Throws the error of a failed SQLite call, as KeyViolation or TableBusy
// where it is one of those.
[[noreturn]] void throwEngineError(sqlite3* db, int rc, std::string_view what);

// Identifier quoted for SQL.
std::string quoteName(std::string_view name);
// Declared SQL type of a field and back.
std::string declaredType(const FieldDef& field);
FieldDef fieldFromDeclared(const std::string& name, const std::string& declared);

// A case-insensitive index keys a text field through a column of its own
// that holds the field in upper case (CP1252 letters, accented ones
// included), kept by the layer on every write, so that the index needs no
// collation of ours. Its declared type is a bare "TEXT", which no field has.
std::string foldedColumn(std::string_view field);
inline constexpr const char* kFoldedType = "TEXT";
// Program text (CP1252) as the folded column holds it: upper case, UTF-8.
std::string foldedKey(std::string_view cp1252);
// Name of the SQL function of our connections that folds a stored text.
inline constexpr const char* kFoldFunction = "suite_fold";

} // namespace platform::table
