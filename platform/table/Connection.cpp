/*
 * Wraps SQLite handles so that they are released by their owners and failed calls surface as
 * exceptions. A Connection opens and configures the database, then prepares Statements, which are
 * bound, stepped and read column by column; failures to prepare, step or execute pass through
 * throwEngineError, which picks the exception type. Program text is converted between CP1252 and
 * UTF-8 on the way in and out. The free functions at the end quote names, map field types to
 * declared SQL types and build folded keys.
 */
#include "platform/table/Connection.h"

#include "platform/text/Cp1252.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>

namespace platform::table {

namespace {

void foldFunction(sqlite3_context* context, int, sqlite3_value** values) {
  // NULL stays NULL, so that a missing value is not folded into an empty text.
  if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
  std::string folded =
      foldedKey(platform::utf8ToCp1252(std::string_view(text ? text : "", static_cast<size_t>(sqlite3_value_bytes(values[0])))));
  // SQLITE_TRANSIENT makes SQLite copy the bytes, as the local string is gone once this returns.
  sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

[[noreturn]] void throwEngineError(sqlite3* db, int rc, std::string_view what) {
  std::string message = std::string(what);
  if (db) {
    message += ": ";
    message += platform::utf8ToCp1252(sqlite3_errmsg(db));
  }
  // The low byte of an extended code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff gives
  // 5, SQLITE_BUSY. Key violations are told from other constraint failures only by the full code,
  // so that test uses rc itself.
  int primary = rc & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    throw TableBusy("Table is busy. " + message, rc);
  if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
    throw KeyViolation("Key violation. " + message, rc);
  throw TableError(message, rc);
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) {
    // A constructor that throws gets no destructor call, so the handle is finalized here.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throwEngineError(db, rc, "SQL error in \"" + platform::utf8ToCp1252(sql) + "\"");
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The source is left without a handle, so that only one of the two finalizes it; finalizing null
// does nothing.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = other.stmt_;
    other.stmt_ = nullptr;
  }
  return *this;
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps the bound values; clearing them makes a parameter not bound again NULL
  // instead of its value from the previous run.
  sqlite3_clear_bindings(stmt_);
}

void Statement::bindText(int index, std::string_view text) {
  // SQLite copies the bytes here too, which lets bindCp1252 pass a temporary. Parameter indexes
  // count from 1, column indexes from 0.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::bindCp1252(int index, std::string_view cp1252) { bindText(index, platform::cp1252ToUtf8(cp1252)); }

void Statement::bindInt(int index, long long value) { sqlite3_bind_int64(stmt_, index, value); }

void Statement::bindNull(int index) { sqlite3_bind_null(stmt_, index); }

void Statement::bindValue(int index, const std::optional<std::string>& value) {
  if (value)
    bindText(index, *value);
  else
    bindNull(index);
}

bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The extended code tells a unique-key failure apart.
  int extended = sqlite3_extended_errcode(db_);
  // The reset ends the failed run, so that the statement does not stay active while the exception
  // travels.
  sqlite3_reset(stmt_);
  throwEngineError(db_, extended ? extended : rc, "Engine error");
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int column) const {
  const char* name = sqlite3_column_name(stmt_, column);
  return name ? name : "";
}

bool Statement::columnIsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string Statement::columnText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // NULL reads as an empty text, like a blank one; columnIsNull tells them apart.
  if (!text) return {};
  // The length is asked after the text, since sqlite3_column_text may convert the value and so
  // change its byte count.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string Statement::columnCp1252(int column) const { return platform::utf8ToCp1252(columnText(column)); }

long long Statement::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

std::string Statement::parameterName(int index) const {
  // A plain "?" parameter has no name and gives an empty string; other names include their prefix,
  // as in ":id".
  const char* name = sqlite3_bind_parameter_name(stmt_, index);
  return name ? name : "";
}

Connection::Connection(const std::filesystem::path& file, bool create) {
  // NOMUTEX leaves out SQLite's own locking of the connection: two threads must not use it at the
  // same time.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (create || file.empty()) flags |= SQLITE_OPEN_CREATE;
  std::string name = file.empty() ? std::string(":memory:") : file.string();
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; it holds the message, so it is
    // read before the handle is closed.
    std::string message = "Cannot open " + name + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    if (rc == SQLITE_CANTOPEN) throw TableNotFound(message, rc);
    throw TableError(message, rc);
  }
  sqlite3_extended_result_codes(db_, 1);
  // A locked table is retried for up to 500 ms before the call fails as busy.
  sqlite3_busy_timeout(db_, 500);
  // Table files may come from outside (a restore, a copy): their schema may
  // neither alter the engine's own tables nor run functions with side effects.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Fills and checks folded columns; never part of a table file's schema.
  sqlite3_create_function_v2(db_, kFoldFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                             foldFunction, nullptr, nullptr, nullptr);
  // Local SQL of the programs writes text constants in double quotes.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
  // SQLite's LIKE ignores the case of ASCII letters unless told otherwise.
  exec("PRAGMA case_sensitive_like = ON");
}

// With statements still unfinalized, close_v2 defers the actual closing until the last of them is
// finalized.
Connection::~Connection() { sqlite3_close_v2(db_); }

// Runs one or several statements separated by semicolons, stopping at the first that fails; those
// before it keep their effect unless a transaction is rolled back.
void Connection::exec(std::string_view sql) {
  std::string text(sql);
  char* error = nullptr;
  int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : "engine error";
    sqlite3_free(error);
    int extended = sqlite3_extended_errcode(db_);
    // The message already holds the engine's text, so no handle is passed that would append it a
    // second time.
    throwEngineError(nullptr, extended ? extended : rc, message + " (" + text + ")");
  }
}

long long Connection::lastRowId() const { return sqlite3_last_insert_rowid(db_); }

// Autocommit is off from BEGIN until COMMIT or ROLLBACK.
bool Connection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::string quoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    // A quote inside the name is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string declaredType(const FieldDef& field) {
  if (field.type == FieldType::Boolean) return "BOOLEAN";
  return "TEXT(" + std::to_string(field.size) + ")";
}

FieldDef fieldFromDeclared(const std::string& name, const std::string& declared) {
  FieldDef field;
  field.name = name;
  std::string upper;
  for (char c : declared) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.rfind("BOOL", 0) == 0 || upper == "LOGICAL") {
    field.type = FieldType::Boolean;
    return field;
  }
  auto open = upper.find('(');
  // atoi stops at the closing parenthesis, so "TEXT(20)" gives 20; without a parenthesis the size
  // keeps its FieldDef default.
  if (open != std::string::npos) field.size = std::atoi(upper.c_str() + open + 1);
  return field;
}

std::string foldedColumn(std::string_view field) { return std::string(field) + "_upper"; }

// Upper-casing comes before the conversion because it works on CP1252 bytes. foldFunction folds
// stored texts through this same function, so both yield equal keys for equal text.
std::string foldedKey(std::string_view cp1252) { return platform::cp1252ToUtf8(platform::cp1252UpperText(cp1252)); }

} // namespace platform::table
