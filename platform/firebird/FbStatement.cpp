/*
 * Carries SQL with named parameters to the engine and brings rows back as values. Setting the text
 * rewrites each name to a question mark and keeps the names in order; preparing creates the
 * engine's handle and the descriptors and buffers for columns and parameters. Running binds the
 * values, then either executes once or opens a cursor that is fetched row by row, and both ways
 * read through the same row conversion. Generation numbers of connection and transaction tell
 * whether a handle or cursor is still alive, so a dead one is dropped without calling the engine
 * and the statement is prepared again on next use.
 */
#include "platform/firebird/FbStatement.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Text.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatus.h"
#include "platform/firebird/FbTransaction.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform::fb {

namespace {

constexpr short kWin1252 = 53;  // the engine's id of the WIN1252 character set
// Binary text: readRow keeps its trailing blanks, since they may be data.
constexpr short kOctets = 1;

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// A dollar sign may stand inside a name but not begin one, so ":RDB$ID" is a parameter and ":$ID"
// is not.
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Replaces ":NAME" by "?" outside quotes and comments; collects the names.
std::string parseParams(const std::string& sql, std::vector<std::string>& names) {
  std::string out;
  out.reserve(sql.size());
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    // The letter must not end a longer word. In q'[it's :X]' the inner quote does not close the
    // literal, and :X is copied as plain text.
    if ((c == 'q' || c == 'Q') && i + 2 < sql.size() && sql[i + 1] == '\'' && (i == 0 || !identChar(sql[i - 1]))) {
      // q'<x>...<x>' with its own delimiter (paired for brackets).
      const char open = sql[i + 2];
      const char close = open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}' : open == '<' ? '>' : open;
      size_t j = i + 3;
      while (j + 1 < sql.size() && !(sql[j] == close && sql[j + 1] == '\'')) ++j;
      // An unterminated literal runs to the end of the text; the engine then gets it unchanged and
      // judges it.
      const size_t end = j + 1 < sql.size() ? j + 2 : sql.size();
      out.append(sql, i, end - i);
      i = end;
    } else if (c == '\'' || c == '"') {
      size_t j = i + 1;
      while (j < sql.size()) {
        if (sql[j] == c) {
          // A doubled quote is part of the literal: 'it''s :X' is one literal and holds no
          // parameter.
          if (j + 1 < sql.size() && sql[j + 1] == c) { j += 2; continue; }
          break;
        }
        ++j;
      }
      const size_t end = j < sql.size() ? j + 1 : j;
      out.append(sql, i, end - i);
      i = end;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      // The engine ends such a comment at either line-end character.
      const size_t end = sql.find_first_of("\r\n", i);
      // The line end itself is left for the next round, which copies it, so the comment stays
      // closed in the engine's text.
      const size_t stop = end == std::string::npos ? sql.size() : end;
      out.append(sql, i, stop - i);
      i = stop;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const size_t end = sql.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? sql.size() : end + 2;
      out.append(sql, i, stop - i);
      i = stop;
    } else if (c == ':' && i + 1 < sql.size() && identStart(sql[i + 1])) {
      size_t j = i + 1;
      while (j < sql.size() && identChar(sql[j])) ++j;
      // A name used twice is listed twice: "A = :id or B = :ID" becomes "A = ? or B = ?" with the
      // names ID and ID. Entry i thus belongs to question mark i.
      names.push_back(upperName(sql.substr(i + 1, j - i - 1)));
      out += '?';
      i = j;
    } else if (c == '?') {
      // A bare question mark gets an empty name to keep the positions in step; its value is set by
      // index.
      names.emplace_back();
      out += '?';
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Room for n variables, at least one, all zeroed. sqln is the room there is; the engine writes the
// number it needs into sqld. The caller releases it with std::free.
XSQLDA* newSqlda(int n) {
  const int count = n < 1 ? 1 : n;
  auto* d = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(count)));
  d->version = SQLDA_VERSION1;
  d->sqln = static_cast<ISC_SHORT>(count);
  return d;
}

// std::tm counts years from 1900 and months from 0: a tm_year of 124 and a tm_mon of 2 are March
// 2024.
DateTime fromTm(const std::tm& t) {
  return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::tm toTm(const DateTime& d) {
  std::tm t{};
  t.tm_year = d.year - 1900;
  t.tm_mon = d.month - 1;
  t.tm_mday = d.day;
  t.tm_hour = d.hour;
  t.tm_min = d.minute;
  t.tm_sec = d.second;
  return t;
}

} // namespace

std::string upperName(const std::string& name) {
  std::string r = name;
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// The value is x times ten to the power of scale: 1990 with scale -2 is 19.90. Clearing the text
// matters because row slots are reused.
void Statement::setInteger(Value& r, std::int64_t x, int scale) {
  r.kind_ = Value::Kind::Integer;
  r.int_ = x;
  r.scale_ = scale;
  r.text_.clear();
}

// The descriptors point into the buffers and null flags kept here, so those vectors must not be
// resized without setting the pointers again.
struct Statement::Impl {
  isc_stmt_handle handle = 0;
  std::uint64_t dbGeneration = 0;
  Database* database = nullptr;
  XSQLDA* in = nullptr;
  XSQLDA* out = nullptr;
  // What the engine declared for each parameter. bindParams overwrites the descriptor, and a later
  // null still needs the declared type.
  std::vector<short> inDeclaredType, inDeclaredSubtype, inDeclaredLength, inDeclaredScale;
  std::vector<std::vector<char>> inBuffers, outBuffers;
  std::vector<short> inNull, outNull;
  std::vector<std::string> columns;
  int statementType = 0;
  bool cursor = false;
  // The transaction and connection the cursor was opened in; a difference from the present ones
  // means the cursor is dead.
  std::uint64_t cursorTrGeneration = 0;
  std::uint64_t cursorDbGeneration = 0;

  ~Impl() {
    // Frees memory only. The engine's handle is dropped by unprepare, which the destructor of
    // Statement calls first.
    std::free(in);
    std::free(out);
  }
};

const std::string& Statement::databaseFile() const {
  static const std::string none;
  return impl_->database ? impl_->database->fileName() : none;
}

Statement::Statement(Transaction* transaction) : impl_(std::make_unique<Impl>()) { setTransaction(transaction); }

Statement::~Statement() {
  unprepare();
  if (transaction_) transaction_->removeStatement(this);
}

void Statement::setTransaction(Transaction* transaction) {
  // Setting the same transaction again keeps the prepared handle and an open cursor.
  if (transaction_ == transaction) return;
  unprepare();
  if (transaction_) transaction_->removeStatement(this);
  transaction_ = transaction;
  if (transaction_) transaction_->addStatement(this);
}

// Unlike setTransaction, this does not call removeStatement on the transaction. Text and parameter
// values stay, so the statement can be given another one.
void Statement::transactionGone() {
  unprepare();
  transaction_ = nullptr;
}

void Statement::databaseGone() {
  // Its handles went with the connection.
  impl_->handle = 0;
  // With the handle at zero and no database, prepared() is false and the next use prepares afresh.
  // Text and values are kept.
  impl_->cursor = false;
  impl_->database = nullptr;
}

void Statement::setSql(const std::string& sql) {
  unprepare();
  sql_ = sql;
  paramNames_.clear();
  engineSql_ = parseParams(sql_, paramNames_);
  // Keeps params_ as long as paramNames_, each value null until set. Values of the earlier text
  // are lost.
  params_.assign(paramNames_.size(), Value());
}

// A nonzero handle is not enough: it must come from the current connection, not one before a
// reconnect, and the transaction must still belong to that same database.
bool Statement::prepared() const {
  return impl_->handle != 0 && impl_->database && impl_->database->connected() &&
         impl_->dbGeneration == impl_->database->generation() && transaction_ &&
         transaction_->database() == impl_->database;
}

// May be called in any state. The text, names and parameter values survive, which lets prepare
// start by calling it.
void Statement::unprepare() {
  if (impl_->handle != 0) {
    // A handle of a connection that is gone was freed with it: never touch it.
    if (impl_->database && impl_->database->connected() && impl_->dbGeneration == impl_->database->generation()) {
      ISC_STATUS_ARRAY status{};
      isc_dsql_free_statement(status, &impl_->handle, DSQL_drop);
    }
    impl_->handle = 0;
  }
  impl_->cursor = false;
  impl_->database = nullptr;
  impl_->columns.clear();
}

void Statement::prepare() {
  unprepare();
  if (!transaction_ || !transaction_->database()) throw Error(utf8ToCp1252("A consulta não tem transação ou banco de dados."));
  Database* db = transaction_->database();
  if (!db->connected()) throw Error(utf8ToCp1252("O banco de dados não está conectado."));
  // Preparing needs a live transaction handle, so even asking for column names starts the
  // transaction.
  transaction_->start();
  Impl& m = *impl_;
  ISC_STATUS_ARRAY status{};
  isc_dsql_allocate_statement(status, db->handle(), &m.handle);
  detail::check(status, db->fileName());
  // Recorded as soon as the handle exists, because unprepare drops a handle only when it knows the
  // connection it belongs to.
  m.database = db;
  m.dbGeneration = db->generation();

  std::free(m.out);
  // One column is tried first. A select of five reports sqld 5 against sqln 1, and the descriptor
  // is then made again with five places and described once more.
  m.out = newSqlda(1);
  isc_dsql_prepare(status, transaction_->handle(), &m.handle, 0, engineSql_.c_str(), SQL_DIALECT_V6, m.out);
  if (detail::failed(status)) {
    // The error is taken from the status first; then the handle is dropped, so the statement does
    // not pass for prepared.
    Error e = detail::errorFrom(status, db->fileName());
    unprepare();
    throw e;
  }
  if (m.out->sqld > m.out->sqln) {
    const int n = m.out->sqld;
    std::free(m.out);
    m.out = newSqlda(n);
    isc_dsql_describe(status, &m.handle, SQL_DIALECT_V6, m.out);
    detail::check(status, databaseFile());
  }
  const int nOut = m.out->sqld;
  m.outBuffers.assign(static_cast<size_t>(nOut), {});
  m.outNull.assign(static_cast<size_t>(nOut), 0);
  m.columns.clear();
  for (int i = 0; i < nOut; ++i) {
    XSQLVAR& v = m.out->sqlvar[i];
    size_t size = static_cast<size_t>(v.sqllen);
    // A varying text carries a two-byte length before its characters, which sqllen leaves out:
    // sqllen 20 gives a buffer of 23 bytes with the spare one.
    if ((v.sqltype & ~1) == SQL_VARYING) size += 2;
    m.outBuffers[static_cast<size_t>(i)].assign(size + 1, 0);
    // The engine writes fetched values straight through these pointers, so the buffers must stay
    // where they are until the next prepare.
    v.sqldata = m.outBuffers[static_cast<size_t>(i)].data();
    v.sqlind = &m.outNull[static_cast<size_t>(i)];
    // The name is not null-terminated; its length comes separately.
    m.columns.emplace_back(v.aliasname, static_cast<size_t>(v.aliasname_length));
  }

  std::free(m.in);
  // The names found in the text give the expected room, so a second description is needed only
  // when the engine counts more.
  m.in = newSqlda(static_cast<int>(paramNames_.size()));
  isc_dsql_describe_bind(status, &m.handle, SQL_DIALECT_V6, m.in);
  detail::check(status, databaseFile());
  if (m.in->sqld > m.in->sqln) {
    const int n = m.in->sqld;
    std::free(m.in);
    m.in = newSqlda(n);
    isc_dsql_describe_bind(status, &m.handle, SQL_DIALECT_V6, m.in);
    detail::check(status, databaseFile());
  }
  const int nIn = m.in->sqld;
  if (nIn != static_cast<int>(paramNames_.size())) {
    // Values would go to the wrong places: the text holds something that
    // looks like a parameter to one side only.
    const int ours = static_cast<int>(paramNames_.size());
    unprepare();
    throw Error("A consulta tem " + std::to_string(ours) + utf8ToCp1252(" parâmetro(s), mas o banco de dados espera ") +
                std::to_string(nIn) + ": " + sql_);
  }
  m.inDeclaredType.assign(static_cast<size_t>(nIn), 0);
  m.inDeclaredSubtype.assign(static_cast<size_t>(nIn), 0);
  m.inDeclaredLength.assign(static_cast<size_t>(nIn), 0);
  m.inDeclaredScale.assign(static_cast<size_t>(nIn), 0);
  for (int i = 0; i < nIn; ++i) {
    const auto k = static_cast<size_t>(i);
    // The lowest bit of sqltype only says whether null is allowed; without it the type compares
    // directly with the constants.
    m.inDeclaredType[k] = static_cast<short>(m.in->sqlvar[i].sqltype & ~1);
    m.inDeclaredSubtype[k] = m.in->sqlvar[i].sqlsubtype;
    m.inDeclaredLength[k] = m.in->sqlvar[i].sqllen;
    m.inDeclaredScale[k] = m.in->sqlvar[i].sqlscale;
  }
  m.inBuffers.assign(static_cast<size_t>(nIn), {});
  m.inNull.assign(static_cast<size_t>(nIn), 0);

  char item = isc_info_sql_stmt_type;
  char info[16]{};
  isc_dsql_sql_info(status, &m.handle, 1, &item, sizeof info, info);
  detail::check(status, databaseFile());
  if (info[0] == isc_info_sql_stmt_type) {
    // The answer is the item, a two-byte length and the value, lowest byte first: after the item,
    // 4 0 1 0 0 0 reads as length 4 and value 1.
    const short len = static_cast<short>(isc_vax_integer(info + 1, 2));
    m.statementType = static_cast<int>(isc_vax_integer(info + 3, len));
  }
}

void Statement::ensurePrepared() {
  if (!prepared()) prepare();
}

bool Statement::hasParam(const std::string& name) const {
  const std::string n = upperName(name);
  for (const auto& p : paramNames_)
    if (p == n) return true;
  return false;
}

void Statement::setParam(const std::string& name, Value value) {
  const std::string n = upperName(name);
  bool found = false;
  for (size_t i = 0; i < paramNames_.size(); ++i) {
    if (paramNames_[i] == n) {
      // Copied rather than moved, because the same name may fill several places.
      params_[i] = value;
      found = true;
    }
  }
  if (!found) throw Error(utf8ToCp1252("Parâmetro desconhecido: ") + name);
}

// The index is 0-based and counts places, not names: for "A = :id or B = :ID", index 1 sets only
// the second.
void Statement::setParam(int index, Value value) {
  if (index < 0 || static_cast<size_t>(index) >= params_.size())
    throw Error(utf8ToCp1252("Parâmetro fora da lista: ") + std::to_string(index));
  params_[static_cast<size_t>(index)] = std::move(value);
}

// For a repeated name the first place answers, even if a later one was set differently by index.
const Value& Statement::param(const std::string& name) const {
  const std::string n = upperName(name);
  for (size_t i = 0; i < paramNames_.size(); ++i)
    if (paramNames_[i] == n) return params_[i];
  throw Error(utf8ToCp1252("Parâmetro desconhecido: ") + name);
}

void Statement::clearParams() { params_.assign(params_.size(), Value()); }

// Prepares when needed, so it can throw and can start the transaction. EXECUTE PROCEDURE counts as
// without rows even when it has outputs.
bool Statement::returnsRows() {
  ensurePrepared();
  return impl_->statementType == isc_info_sql_stmt_select ||
         impl_->statementType == isc_info_sql_stmt_select_for_upd;
}

// Each value goes to the engine in its own type; the engine converts it to
// the declared type of the parameter (and refuses what cannot be converted).
void Statement::bindParams() {
  Impl& m = *impl_;
  // prepare has made sure that sqld equals the number of values, so the index is valid in params_.
  for (int i = 0; i < m.in->sqld; ++i) {
    XSQLVAR& v = m.in->sqlvar[i];
    const size_t k = static_cast<size_t>(i);
    const Value& p = params_[k];
    std::vector<char>& buf = m.inBuffers[k];
    v.sqlind = &m.inNull[k];
    // The descriptor is reused between runs; a scale left by an earlier number would otherwise
    // stick to the next value.
    v.sqlscale = 0;
    switch (p.kind()) {
    case Value::Kind::Null:
      // A null goes in the declared type, as described by the engine.
      v.sqltype = static_cast<short>(m.inDeclaredType[k] | 1);
      v.sqlsubtype = m.inDeclaredSubtype[k];
      v.sqllen = m.inDeclaredLength[k];
      v.sqlscale = m.inDeclaredScale[k];
      // Two bytes more than the length leave room for the prefix of a varying text.
      buf.assign(static_cast<size_t>(v.sqllen > 0 ? v.sqllen : 1) + 2, 0);
      m.inNull[k] = -1;
      break;
    case Value::Kind::Integer: {
      // The exact mantissa with its scale: the engine rescales it to the
      // declared type without passing through a double.
      v.sqltype = SQL_INT64 | 1;
      v.sqllen = 8;
      // 19.90 goes as 1990 with sqlscale -2. A positive scale is resolved first, so that only zero
      // or negative scales reach the engine.
      const std::int64_t x = p.scale() > 0 ? p.asScaled(0) : p.mantissa();
      if (p.scale() < 0) v.sqlscale = static_cast<short>(p.scale());
      buf.assign(8, 0);
      std::memcpy(buf.data(), &x, 8);
      m.inNull[k] = 0;
      break;
    }
    case Value::Kind::Double: {
      v.sqltype = SQL_DOUBLE | 1;
      v.sqllen = 8;
      const double x = p.asDouble();
      buf.assign(8, 0);
      std::memcpy(buf.data(), &x, 8);
      m.inNull[k] = 0;
      break;
    }
    case Value::Kind::Text: {
      const std::string s = p.asString();
      // sqllen is a short, so the length must stay within its range.
      if (s.size() > 32765) throw Error(utf8ToCp1252("Texto longo demais para um parâmetro."));
      v.sqltype = SQL_TEXT | 1;
      const short declared = m.inDeclaredType[k];
      // Only for text types is the declared subtype a character set; for others it means something
      // else, so WIN1252 is used. The next line does the same for text declared without a
      // character set.
      v.sqlsubtype = (declared == SQL_TEXT || declared == SQL_VARYING) ? m.inDeclaredSubtype[k] : kWin1252;
      if (v.sqlsubtype == 0) v.sqlsubtype = kWin1252;
      v.sqllen = static_cast<short>(s.size());
      buf.assign(s.size() + 1, 0);
      std::memcpy(buf.data(), s.data(), s.size());
      m.inNull[k] = 0;
      break;
    }
    case Value::Kind::Date: {
      v.sqltype = SQL_TYPE_DATE | 1;
      v.sqllen = sizeof(ISC_DATE);
      // The encoders take a std::tm, so date, time and timestamp share this path and differ in the
      // engine type and the encoder.
      std::tm t = toTm(p.asDateTime());
      ISC_DATE d{};
      isc_encode_sql_date(&t, &d);
      buf.assign(sizeof d, 0);
      std::memcpy(buf.data(), &d, sizeof d);
      m.inNull[k] = 0;
      break;
    }
    case Value::Kind::Time: {
      v.sqltype = SQL_TYPE_TIME | 1;
      v.sqllen = sizeof(ISC_TIME);
      std::tm t = toTm(p.asDateTime());
      ISC_TIME d{};
      isc_encode_sql_time(&t, &d);
      buf.assign(sizeof d, 0);
      std::memcpy(buf.data(), &d, sizeof d);
      m.inNull[k] = 0;
      break;
    }
    case Value::Kind::Timestamp: {
      v.sqltype = SQL_TIMESTAMP | 1;
      v.sqllen = sizeof(ISC_TIMESTAMP);
      std::tm t = toTm(p.asDateTime());
      ISC_TIMESTAMP d{};
      isc_encode_timestamp(&t, &d);
      buf.assign(sizeof d, 0);
      std::memcpy(buf.data(), &d, sizeof d);
      m.inNull[k] = 0;
      break;
    }
    }
    // Set last, because each assign above may have moved the buffer.
    v.sqldata = buf.data();
  }
}

std::vector<Value> Statement::execute() {
  ensurePrepared();
  // A statement can stay prepared after its transaction ended, so a running one is ensured again
  // before its handle is used.
  transaction_->start();
  bindParams();
  Impl& m = *impl_;
  ISC_STATUS_ARRAY status{};
  // The output descriptor is passed only for a procedure with outputs; for anything else the
  // returned row is empty.
  const bool hasOutput = m.statementType == isc_info_sql_stmt_exec_procedure && m.out->sqld > 0;
  isc_dsql_execute2(status, transaction_->handle(), &m.handle, SQL_DIALECT_V6, m.in, hasOutput ? m.out : nullptr);
  detail::check(status, databaseFile());
  std::vector<Value> row;
  if (hasOutput) readRow(row);
  return row;
}

void Statement::openCursor() {
  ensurePrepared();
  // The engine refuses to execute a statement whose cursor is still open, so reopening closes the
  // old one first.
  closeCursor();
  transaction_->start();
  bindParams();
  Impl& m = *impl_;
  ISC_STATUS_ARRAY status{};
  isc_dsql_execute(status, transaction_->handle(), &m.handle, SQL_DIALECT_V6, m.in);
  detail::check(status, databaseFile());
  m.cursor = true;
  // These numbers let cursorOpen() recognise a cursor of an ended transaction even when a new one
  // is active on the same object.
  m.cursorTrGeneration = transaction_->generation();
  m.cursorDbGeneration = m.database->generation();
}

bool Statement::cursorOpen() const {
  const Impl& m = *impl_;
  // The order protects the last test: prepared() has shown that the database pointer is set before
  // it is followed.
  return m.cursor && transaction_ && prepared() && transaction_->active() && m.cursorTrGeneration == transaction_->generation() &&
         m.cursorDbGeneration == m.database->generation();
}

bool Statement::fetch(std::vector<Value>& row) {
  if (!cursorOpen()) return false;
  Impl& m = *impl_;  // cursorOpen() vouches for the transaction and database
  ISC_STATUS_ARRAY status{};
  const ISC_STATUS rc = isc_dsql_fetch(status, &m.handle, SQL_DIALECT_V6, m.out);
  // The engine answers 100 after the last row. False therefore means either no more rows or no
  // open cursor; errors are thrown.
  if (rc == 100) return false;
  detail::check(status, databaseFile());
  readRow(row);
  return true;
}

void Statement::closeCursor() {
  Impl& m = *impl_;
  if (!m.cursor) return;
  // The engine closes a cursor by itself when its transaction ends; closing
  // it again would only report that.
  if (cursorOpen()) {
    ISC_STATUS_ARRAY status{};
    // DSQL_close ends only the cursor and keeps the prepared statement, where DSQL_drop in
    // unprepare gives up both.
    isc_dsql_free_statement(status, &m.handle, DSQL_close);
  }
  m.cursor = false;
}

const std::vector<std::string>& Statement::columnNames() {
  ensurePrepared();
  return impl_->columns;
}

void Statement::readRow(std::vector<Value>& row) {
  Impl& m = *impl_;
  const int n = m.out->sqld;
  // Values are overwritten in place: a forward cursor reads every row into
  // the same vector, and its texts keep their buffers.
  row.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const XSQLVAR& v = m.out->sqlvar[i];
    Value& r = row[static_cast<size_t>(i)];
    // The indicator counts only when the lowest type bit is set; a negative one then means null.
    if ((v.sqltype & 1) && *v.sqlind < 0) {
      r.kind_ = Value::Kind::Null;
      r.text_.clear();
      continue;
    }
    const char* data = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_TEXT: {
      std::string_view t(data, static_cast<size_t>(v.sqllen));
      // A fixed-length text comes padded with blanks to its full length: "AB" in five places
      // arrives as "AB   " and is cut back. Varying texts below keep their blanks.
      if (v.sqlsubtype != kOctets) t = platform::trimRight(t);
      r.kind_ = Value::Kind::Text;
      r.text_.assign(t);
      break;
    }
    case SQL_VARYING: {
      short len = 0;
      // The actual length stands in the first two bytes; bytes behind it may be left from an
      // earlier, longer row.
      std::memcpy(&len, data, 2);
      r.kind_ = Value::Kind::Text;
      r.text_.assign(data + 2, static_cast<size_t>(len));
      break;
    }
    case SQL_SHORT: {
      short x = 0;
      std::memcpy(&x, data, sizeof x);
      // The column's scale goes along, so decimals stay exact: 1990 with scale -2 is 19.90. The
      // wider integers below work alike.
      setInteger(r, x, v.sqlscale);
      break;
    }
    case SQL_LONG: {
      ISC_LONG x = 0;
      std::memcpy(&x, data, sizeof x);
      setInteger(r, x, v.sqlscale);
      break;
    }
    case SQL_INT64: {
      ISC_INT64 x = 0;
      std::memcpy(&x, data, sizeof x);
      setInteger(r, x, v.sqlscale);
      break;
    }
    case SQL_FLOAT: {
      float x = 0;
      std::memcpy(&x, data, sizeof x);
      r = Value::real(x);
      break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      double x = 0;
      std::memcpy(&x, data, sizeof x);
      r = Value::real(x);
      break;
    }
    case SQL_BOOLEAN: {
      unsigned char x = 0;
      std::memcpy(&x, data, 1);
      // Booleans become the integers 1 and 0, so callers see no kind of their own for them.
      r = Value::integer(x ? 1 : 0);
      break;
    }
    case SQL_TYPE_DATE: {
      ISC_DATE d{};
      std::memcpy(&d, data, sizeof d);
      std::tm t{};
      isc_decode_sql_date(&d, &t);
      const DateTime dt = fromTm(t);
      r = Value::date(dt.year, dt.month, dt.day);
      break;
    }
    case SQL_TYPE_TIME: {
      ISC_TIME d{};
      std::memcpy(&d, data, sizeof d);
      std::tm t{};
      isc_decode_sql_time(&d, &t);
      // std::tm has whole seconds, so fractions of a second are dropped, here and for timestamps.
      r = Value::time(t.tm_hour, t.tm_min, t.tm_sec);
      break;
    }
    case SQL_TIMESTAMP: {
      ISC_TIMESTAMP d{};
      std::memcpy(&d, data, sizeof d);
      std::tm t{};
      isc_decode_timestamp(&d, &t);
      r = Value::timestamp(fromTm(t));
      break;
    }
    case SQL_BLOB: {
      ISC_QUAD id{};
      // The row holds only the blob's id. The content is read at once, while the transaction that
      // can open it is still active.
      std::memcpy(&id, data, sizeof id);
      ISC_STATUS_ARRAY status{};
      isc_blob_handle blob = 0;
      isc_open_blob2(status, m.database->handle(), transaction_->handle(), &blob, &id, 0, nullptr);
      detail::check(status, databaseFile());
      std::string content;
      char segment[8192];
      unsigned short got = 0;
      for (;;) {
        const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof segment, segment);
        // isc_segment means the segment was larger than the buffer and more follows: one of 20000
        // bytes comes as 8192, 8192 and 3616.
        if (rc == 0 || status[1] == isc_segment) {
          content.append(segment, got);
          continue;
        }
        break;
      }
      // Closing uses a status of its own, because the reading's status still has to tell the
      // normal end, isc_segstr_eof, from a failure. The blob is closed before that failure is
      // thrown.
      ISC_STATUS_ARRAY closeStatus{};
      isc_close_blob(closeStatus, &blob);
      if (status[1] != isc_segstr_eof) detail::check(status, databaseFile());
      r = Value::text(content);
      break;
    }
    default:
      throw Error(utf8ToCp1252("Tipo de coluna não suportado na coluna ") + m.columns[static_cast<size_t>(i)]);
    }
  }
}

} // namespace platform::fb
