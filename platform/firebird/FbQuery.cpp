/*
 * Runs a statement and, for a select, keeps its rows as a dataset with a current row. open()
 * starts the cursor, or a Prefetch, and takes rows through fetchOne(): a Cached dataset reads them
 * all at once, a Forward one holds a single row that each next() replaces. The moves set current_,
 * bof_ and eof_, and field() reads through currentRow(). The dataset counts as open only while the
 * transaction and the connection are the ones noted at open(). Edits touch the rows in memory and
 * send nothing to the database.
 */
#include "platform/firebird/FbQuery.h"

#include "platform/text/Text.h"
#include "platform/text/Cp1252.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbPrefetch.h"
#include "platform/firebird/FbTransaction.h"

#include <cctype>

namespace platform::fb {

namespace {
// field() returns references, so the null it gives when there is no row has to outlive the call.
const Value kNull;

// Blank names between semicolons are dropped and the rest trimmed and put in upper case: "id;
// ;Name" gives ID and NAME, so locate() expects two values for it.
std::vector<std::string> splitFields(std::string_view fields) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    const std::string_view nome = platform::trim(cur);
    if (!nome.empty()) out.push_back(upperName(std::string(nome)));
    cur.clear();
  };
  for (char c : fields) {
    if (c == ';') flush();
    else cur += c;
  }
  flush();
  return out;
}

// With partialKey the key has to be the start of the field: "AN" finds "ANA", "ANAB" does not, and
// an empty key matches any text.
bool textMatches(const std::string& field, const std::string& key, const LocateOptions& o) {
  if (o.partialKey) {
    if (field.size() < key.size()) return false;
    const std::string_view head(field.data(), key.size());
    return o.caseInsensitive ? cp1252EqualsNoCase(head, key) : head == key;
  }
  return o.caseInsensitive ? cp1252EqualsNoCase(field, key) : field == key;
}

// A null matches only a null, whatever the options. Two numbers are compared as numbers, even an
// integer with a double; any other pair is compared as text, and only there do partialKey and
// caseInsensitive count.
bool matches(const Value& field, const Value& key, const LocateOptions& o) {
  if (key.isNull() || field.isNull()) return key.isNull() && field.isNull();
  const bool fieldNumber = field.kind() == Value::Kind::Integer || field.kind() == Value::Kind::Double;
  const bool keyNumber = key.kind() == Value::Kind::Integer || key.kind() == Value::Kind::Double;
  if (fieldNumber && keyNumber) return Value::sameNumber(field, key);
  return textMatches(field.asString(), key.asString(), o);
}
} // namespace

Query::Query(Transaction* transaction, Mode mode) : statement_(transaction), mode_(mode) {}

Query::~Query() { close(); }

void Query::setTransaction(Transaction* transaction) {
  close();
  statement_.setTransaction(transaction);
}

// close() decides by mode_ whether there is a cursor to close, so it has to run before mode_
// changes.
void Query::setMode(Mode mode) {
  close();
  mode_ = mode;
}

void Query::setSql(const std::string& sql) {
  close();
  statement_.setSql(sql);
}

void Query::setSql(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) {
    if (!text.empty()) text += "\n";
    text += l;
  }
  setSql(text);
}

std::vector<Value> Query::execute() {
  close();
  return statement_.execute();
}

// A transaction ended and started again is active once more; only its generation number, compared
// with the one noted at open(), tells that these rows belong to an earlier step. The same goes for
// a connection closed and opened again.
bool Query::stale() const {
  // The cached rows are still in memory, but a dataset whose transaction or
  // connection ended is closed for its users, as the cursor behind it is.
  const Transaction* t = statement_.transaction();
  if (!t || !t->active() || t->generation() != openTransactionStep_) return true;
  const Database* db = t->database();
  return !db || !db->connected() || db->generation() != openConnection_;
}

bool Query::isOpen() const { return open_ && !stale(); }

void Query::open() {
  close();
  Transaction* t = statement_.transaction();
  if (!t) throw Error(utf8ToCp1252("A consulta não tem transação."));
  // The reader has a connection of its own, so it gets the SQL text and copies of the parameters.
  // When start() answers null, prefetch_ stays empty and the usual cursor below is opened instead.
  if (readAhead_ && mode_ == Mode::Forward) {
    if (!statement_.prepared()) statement_.prepare();
    t->start();  // the dataset lives as long as its own transaction step, as usual
    std::vector<Value> params;
    for (int i = 0; i < statement_.paramCount(); ++i) params.push_back(statement_.param(i));
    prefetch_ = Prefetch::start(*t->database(), statement_.sql(), params);
  }
  try {
    if (!prefetch_) statement_.openCursor();
  } catch (Error& e) {
    e.setDuringRead();
    throw;
  }
  openTransactionStep_ = t->generation();
  openConnection_ = t->database()->generation();
  columns_.clear();
  for (const std::string& c : statement_.columnNames()) columns_.push_back(upperName(c));
  open_ = true;
  exhausted_ = false;
  rows_.clear();
  // Cached rows no longer need the cursor once all are read, so it is closed here; a Forward one
  // stays open for next(), with just the first row fetched.
  if (mode_ == Mode::Cached) {
    while (fetchOne()) {
    }
    statement_.closeCursor();
  } else {
    fetchOne();
  }
  current_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
}

// False means the end, and exhausted_ then keeps later calls from fetching again, after an error
// too. An error in the middle of overwriting the kept row drops it, since it may be half changed;
// at a normal end rows_ keeps its row, so the last one can still be read with eof_ set.
bool Query::fetchOne() {
  if (exhausted_) return false;
  // A forward cursor keeps one row: each fetch overwrites it in place.
  const bool reuse = mode_ == Mode::Forward && rows_.size() == 1;
  std::vector<Value> fresh;
  std::vector<Value>& row = reuse ? rows_.front() : fresh;
  bool got = false;
  try {
    got = prefetch_ ? prefetch_->next(row) : statement_.fetch(row);
  } catch (Error& e) {
    exhausted_ = true;
    if (reuse) rows_.clear();
    e.setDuringRead();
    throw;
  } catch (...) {
    exhausted_ = true;
    if (reuse) rows_.clear();
    throw;
  }
  if (!got) {
    exhausted_ = true;
    prefetch_.reset();  // its connection is not needed any more
    return false;
  }
  if (!reuse) {
    if (mode_ == Mode::Forward) rows_.clear();
    rows_.push_back(std::move(fresh));
  }
  return true;
}

// Resetting prefetch_ stops its reader thread and waits for it. columns_ is kept, so fieldIndex()
// still finds the names of the last select.
void Query::close() {
  if (open_ && mode_ == Mode::Forward) statement_.closeCursor();
  prefetch_.reset();
  open_ = false;
  rows_.clear();
  current_ = -1;
  bof_ = true;
  eof_ = true;
  exhausted_ = false;
}

bool Query::isEmpty() const { return !isOpen() || rows_.empty(); }

bool Query::bof() const { return isOpen() ? bof_ : true; }

bool Query::eof() const { return isOpen() ? eof_ : true; }

void Query::first() {
  if (!isOpen()) return;
  // In Forward mode current_ counts the rows passed. Past the first one the select must run again,
  // and may bring other rows; still on it, the row is in memory and resetting the flags is enough,
  // even after next() met the end of a one-row result.
  if (mode_ == Mode::Forward && current_ > 0) {
    open();  // a forward cursor starts again from the top
    return;
  }
  if (mode_ == Mode::Forward && !rows_.empty()) {
    bof_ = true;
    eof_ = false;
    return;
  }
  current_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
}

void Query::next() {
  if (!isOpen()) return;
  if (rows_.empty()) {
    bof_ = eof_ = true;
    return;
  }
  if (mode_ == Mode::Forward) {
    if (fetchOne()) {
      ++current_;
      bof_ = false;
    } else {
      eof_ = true;
      bof_ = false;
    }
    return;
  }
  // At the last row the position stays and only eof_ changes: with three rows, next() at index 2
  // leaves current_ at 2, and a prior() after it goes to 1.
  if (current_ + 1 < static_cast<int>(rows_.size())) {
    ++current_;
    eof_ = false;
  } else {
    eof_ = true;
  }
  bof_ = false;
}

void Query::prior() {
  if (!isOpen()) return;
  if (mode_ == Mode::Forward) throw Error(utf8ToCp1252("Operação não permitida num conjunto unidirecional."));
  if (rows_.empty()) {
    bof_ = eof_ = true;
    return;
  }
  if (current_ > 0) {
    --current_;
    bof_ = false;
  } else {
    bof_ = true;
  }
  eof_ = false;
}

// Forward mode has to read all the remaining rows to reach the last. eof_ is set although the last
// row is current and readable, so a loop that tests eof() first would skip it.
void Query::last() {
  if (!isOpen()) return;
  if (mode_ == Mode::Forward) {
    while (fetchOne()) ++current_;
  } else if (!rows_.empty()) {
    current_ = static_cast<int>(rows_.size()) - 1;
  }
  eof_ = true;
  bof_ = rows_.empty();
}

bool Query::hasField(std::string_view name) const { return fieldIndex(name) >= 0; }

// When two columns share a name, the first one is found.
int Query::fieldIndex(std::string_view name) const {
  // Column names are kept in upper case; the name asked for is compared
  // letter by letter, without building an upper-case copy.
  auto same = [name](const std::string& column) {
    if (column.size() != name.size()) return false;
    for (size_t k = 0; k < name.size(); ++k)
      if (column[k] != static_cast<char>(std::toupper(static_cast<unsigned char>(name[k])))) return false;
    return true;
  };
  for (size_t i = 0; i < columns_.size(); ++i)
    if (same(columns_[i])) return static_cast<int>(i);
  return -1;
}

const Value& Query::field(std::string_view name) const {
  const int i = fieldIndex(name);
  if (i < 0) {
    // An unknown name gives null on a closed dataset but throws while open_ is set, even if the
    // transaction has ended since.
    if (!open_) return kNull;
    throw Error("Coluna desconhecida: " + std::string(name));
  }
  return field(i);
}

const Value& Query::field(int index) const {
  const std::vector<Value>* row = currentRow();
  if (!row) return kNull;
  if (index < 0 || static_cast<size_t>(index) >= row->size()) throw Error("Coluna fora da lista.");
  return (*row)[static_cast<size_t>(index)];
}

// Forward mode holds one row, so current_ cannot serve as an index there. The row is overwritten
// by the next fetch: a reference taken from field() must not be kept across a move.
const std::vector<Value>* Query::currentRow() const {
  if (!isOpen() || rows_.empty() || current_ < 0) return nullptr;
  return mode_ == Mode::Forward ? &rows_.back() : &rows_[static_cast<size_t>(current_)];
}

// Searches from the first row, wherever the current one is, and takes the first row on which all
// the values match. When none does, the position and the flags stay as they were.
bool Query::locate(std::string_view fields, const std::vector<Value>& values, LocateOptions options) {
  if (mode_ != Mode::Cached) throw Error(utf8ToCp1252("Localização exige um conjunto bidirecional."));
  if (!isOpen()) return false;
  const std::vector<std::string> names = splitFields(fields);
  if (names.size() != values.size()) throw Error(utf8ToCp1252("Localização com número de valores diferente do de campos."));
  std::vector<int> idx;
  for (const std::string& n : names) {
    const int i = fieldIndex(n);
    if (i < 0) throw Error("Coluna desconhecida: " + n);
    idx.push_back(i);
  }
  for (size_t r = 0; r < rows_.size(); ++r) {
    bool all = true;
    for (size_t k = 0; k < idx.size() && all; ++k)
      all = matches(rows_[r][static_cast<size_t>(idx[k])], values[k], options);
    if (all) {
      current_ = static_cast<int>(r);
      bof_ = eof_ = false;
      return true;
    }
  }
  return false;
}

void Query::appendRow() {
  if (mode_ != Mode::Cached || !isOpen()) throw Error("Conjunto fechado ou unidirecional.");
  // One null per column, so that setField() can reach each of them by index.
  rows_.emplace_back(columns_.size(), Value());
  current_ = static_cast<int>(rows_.size()) - 1;
  bof_ = eof_ = false;
}

void Query::setField(std::string_view name, Value value) {
  const int i = fieldIndex(name);
  if (i < 0) throw Error("Coluna desconhecida: " + std::string(name));
  setField(i, std::move(value));
}

void Query::setField(int index, Value value) {
  if (mode_ != Mode::Cached || !isOpen() || rows_.empty()) throw Error(utf8ToCp1252("Não há linha corrente para alterar."));
  auto& row = rows_[static_cast<size_t>(current_)];
  if (index < 0 || static_cast<size_t>(index) >= row.size()) throw Error("Coluna fora da lista.");
  row[static_cast<size_t>(index)] = std::move(value);
}

void Query::deleteCurrent() {
  if (mode_ != Mode::Cached || !isOpen() || rows_.empty()) return;
  rows_.erase(rows_.begin() + current_);
  // The row after the deleted one slides into its index. Deleting the last of three (index 2)
  // steps back to 1; deleting the only row gives -1. eof_ is set only when no row is left, so a
  // loop that deletes as it goes cannot count on eof() after removing the last row.
  if (current_ >= static_cast<int>(rows_.size())) current_ = static_cast<int>(rows_.size()) - 1;
  bof_ = rows_.empty() || current_ == 0;
  eof_ = rows_.empty();
}

} // namespace platform::fb
