#pragma once
// One SQLite connection and its prepared statements, as the table layer uses
// them: CP1252 bytes travel as they are, blank texts are empty strings, and
// the case-insensitive collation of our indexes is registered on every
// connection (index files cannot be used without it).
#include "platform/table/TableTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::table {

// Name of the collation of case-insensitive indexes.
inline constexpr const char* kNoCaseCollation = "CP1252NOCASE";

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
  void bindText(int index, std::string_view text);
  void bindInt(int index, long long value);
  void bindNull(int index);
  void bindValue(int index, const std::optional<std::string>& value);
  // Steps once: true with a row, false when done; errors throw.
  bool step();
  int columnCount() const;
  std::string columnName(int column) const;
  bool columnIsNull(int column) const;
  std::string columnText(int column) const;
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

} // namespace platform::table
