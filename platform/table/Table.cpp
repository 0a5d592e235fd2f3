/*
 * A cursor over one table file, with Field as a light view that reads and writes through it. Table
 * keeps a connection, the current row, an edit buffer and a state that goes from Inactive to
 * Browse and on to Edit or Insert. No result set stays open: a move runs a statement with LIMIT 1
 * that seeks from the current row's key and rowid in the order of the chosen index. Edits collect
 * in buffer_ and reach the file in post(), which the moving methods call when an edit is pending.
 * A range narrows what the moves and recordCount() see.
 */
#include "platform/table/Table.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Text.h"
#include "platform/table/ClosedCursors.h"
#include "platform/table/Connection.h"
#include "platform/table/TableSchema.h"

namespace platform::table {

// ---- Field ----

const std::string& Field::name() const { return table_->structure_.fields[static_cast<size_t>(index_)].name; }
int Field::size() const { return table_->structure_.fields[static_cast<size_t>(index_)].size; }
FieldType Field::type() const { return table_->structure_.fields[static_cast<size_t>(index_)].type; }

// A boolean is held as "1" or "0" and shown as "True" or "False"; a blank one stays "".
std::string Field::asString() const {
  const std::string& text = table_->fieldText(index_);
  if (type() == FieldType::Boolean && !text.empty()) return text == "1" ? "True" : "False";
  return text;
}

void Field::setAsString(std::string_view value) {
  if (type() == FieldType::Boolean) {
    // An empty text makes a boolean null, not false.
    if (value.empty()) {
      clear();
      return;
    }
    setAsBoolean(platform::isTrueText(value));
    return;
  }
  // Fields have a fixed width: a longer text is cut.
  if (size() > 0 && value.size() > static_cast<size_t>(size())) value = value.substr(0, static_cast<size_t>(size()));
  table_->setFieldText(index_, value, false);
}

bool Field::asBoolean() const {
  const std::string& text = table_->fieldText(index_);
  if (type() == FieldType::Boolean) return text == "1";
  return platform::isTrueText(text);
}

void Field::setAsBoolean(bool value) { table_->setFieldText(index_, value ? "1" : "0", false); }

bool Field::isNull() const { return table_->fieldText(index_).empty(); }

void Field::clear() { table_->setFieldText(index_, "", true); }

// ---- Table ----

Table::Table(const Database& database, std::string tableName)
    : database_(database), tableName_(std::move(tableName)), sqlName_(Database::canonicalName(tableName_)) {
  // The registry is given this pointer, so the destructor takes it back before anything else.
  detail::registerCursor(this);
}

Table::~Table() {
  detail::unregisterCursor(this);
  try {
    close();
  } catch (...) {
    // Closing only rolls back; nothing is left to report.
  }
}

void Table::requireActive() const {
  if (state_ == TableState::Inactive) throw TableError("Cannot perform this operation on a closed dataset: " + tableName_);
}

// Does nothing on an open table, even when another mode is asked for. The connection stays local
// until the lock is held and the inner name settled, so a failure up to there leaves the table
// closed.
void Table::open(OpenMode mode) {
  if (active()) return;
  if (!database_.tableExists(tableName_))
    throw TableNotFound("Table does not exist: " + database_.tableFile(tableName_).string());
  auto connection = std::make_unique<Connection>(database_.tableFile(tableName_), false);
  if (mode == OpenMode::Exclusive) {
    // Hold the file's write lock for as long as the cursor is open.
    connection->exec("PRAGMA locking_mode = EXCLUSIVE");
    connection->exec("BEGIN EXCLUSIVE");
    connection->exec("COMMIT");
  }
  detail::adoptInnerName(*connection, "main", sqlName_);
  connection_ = std::move(connection);
  try {
    readStructure();
  } catch (...) {
    connection_.reset();
    throw;
  }
  // Must come before chooseIndex, which ends in first() and would find the table closed.
  state_ = TableState::Browse;
  mode_ = mode;
  range_.clear();
  insertStatement_.reset();
  chooseIndex(structure_.primaryIndex());
}

// structure_ has to be filled first, because fieldIndex searches it. A folded_ entry pairs the
// name of a folded column with the index of the field it is derived from.
void Table::readStructure() {
  std::vector<detail::FoldedColumn> folded;
  structure_ = detail::readStructure(*connection_, sqlName_, "main", &folded);
  folded_.clear();
  for (const auto& f : folded) folded_.emplace_back(f.column, fieldIndex(f.field));
  // The select list and the insert statement name the folded columns.
  sqlCache_.clear();
  insertStatement_.reset();
}

// A transaction or batch still open is rolled back and a pending edit is dropped, so work to be
// kept needs post() and endBatch() or commit() before.
void Table::close() {
  if (!active()) return;
  // The statements go before their connection, since SQLite does not finish closing a connection
  // that still has prepared statements.
  insertStatement_.reset();
  sqlCache_.clear();
  batchSize_ = batchPending_ = 0;
  if (connection_->inTransaction()) connection_->exec("ROLLBACK");
  connection_.reset();
  state_ = TableState::Inactive;
  positioned_ = false;
  eof_ = bof_ = true;
}

// Takes a copy, because the pointer may lead into structure_, which readStructure replaces, or to
// a local of setIndexFieldNames. Null gives an empty key, and the rows then walk in rowid order.
// The range and the cached statements were made for the old key, so both are cleared before
// first() runs.
void Table::chooseIndex(const IndexDef* index) {
  currentIndex_ = index ? *index : IndexDef{};
  keyColumns_.clear();
  for (const auto& name : currentIndex_.fields) {
    int column = fieldIndex(name);
    if (column < 0) throw TableError("Field not found: " + name + " in " + tableName_);
    keyColumns_.push_back(column);
  }
  range_.clear();
  sqlCache_.clear();
  first();
}

void Table::setIndexName(std::string_view indexName) {
  requireActive();
  if (indexName.empty()) {
    chooseIndex(structure_.primaryIndex());
    return;
  }
  const IndexDef* index = structure_.index(indexName);
  if (!index) throw TableError("Index not found: " + std::string(indexName) + " in " + tableName_);
  chooseIndex(index);
}

void Table::setIndexFieldNames(std::string_view fieldList) {
  requireActive();
  auto fields = splitFieldList(fieldList);
  if (fields.empty()) {
    chooseIndex(structure_.primaryIndex());
    return;
  }
  // An index is taken when it has just these fields in this order: "A;B" matches neither an index
  // on B;A nor one on A;B;C.
  for (const auto& index : structure_.indexes) {
    if (index.fields.size() != fields.size()) continue;
    bool same = true;
    for (size_t i = 0; i < fields.size(); ++i) same = same && sameName(index.fields[i], fields[i]);
    if (same) {
      chooseIndex(&index);
      return;
    }
  }
  // No index on exactly these fields: walk in their order all the same.
  IndexDef ad;
  ad.fields = fields;
  // Checked here because chooseIndex replaces the current index before it looks for the fields.
  for (const auto& f : fields)
    if (!structure_.field(f)) throw TableError("Field not found: " + f + " in " + tableName_);
  chooseIndex(&ad);
}

// Text fields alone are folded, so an index that ignores case can mix folded and plain key parts.
// keyExpr, bindKey and storedKey ask here too, which keeps a column and the value compared with it
// in the same form.
bool Table::keyFolded(size_t i) const {
  if (!currentIndex_.caseInsensitive) return false;
  const FieldDef* field = structure_.field(currentIndex_.fields[i]);
  return field && field->type == FieldType::Text;
}

std::vector<std::string> Table::storedKey(const Row& row) const {
  if (row.key.size() == keyColumns_.size()) return row.key;
  // A row read before the index changed: its key as the layer writes it.
  std::vector<std::string> key;
  for (size_t i = 0; i < keyColumns_.size(); ++i) {
    const std::string& value = row.values[static_cast<size_t>(keyColumns_[i])];
    key.push_back(keyFolded(i) ? foldedKey(value) : platform::cp1252ToUtf8(value));
  }
  return key;
}

// Rows are ordered by key, then by rowid. From key "a" with rowid 5 a step forwards may reach "a"
// with rowid 7, but not "a" with rowid 5 or 3. Without this test a damaged index could send next()
// or prior() round in circles.
void Table::requireStep(const Row& from, const Row& to, bool forwards) const {
  auto a = storedKey(from), b = storedKey(to);
  bool ahead = a < b || (a == b && from.rowId < to.rowId);
  bool behind = b < a || (a == b && to.rowId < from.rowId);
  if (forwards ? !ahead : !behind)
    detail::throwDamaged(sqlName_, "index " + (currentIndex_.name.empty() ? std::string("order") : currentIndex_.name) +
                                       " out of step with its rows");
}

std::string Table::keyExpr(size_t i) const {
  return quoteName(keyFolded(i) ? foldedColumn(currentIndex_.fields[i]) : currentIndex_.fields[i]);
}

void Table::bindKey(Statement& statement, int parameter, size_t i, const std::string& value) const {
  if (keyFolded(i))
    statement.bindText(parameter, foldedKey(value));
  else
    statement.bindCp1252(parameter, value);
}

// Starts from "1", which is true, so that terms can be added with AND and an empty range lets all
// rows through.
std::string Table::rangeWhere() const {
  std::string where = "1";
  for (size_t i = 0; i < range_.size(); ++i) where += " AND " + keyExpr(i) + " = ?";
  return where;
}

// Moves `next` on by one for each value, so the caller can go on binding behind the range.
void Table::bindRange(Statement& statement, int& next) const {
  for (size_t i = 0; i < range_.size(); ++i) bindKey(statement, next++, i, range_[i]);
}

// readColumns depends on this order: rowid in column 0, the n fields in columns 1 to n, the folded
// columns from n + 1 on.
std::string Table::selectList() const {
  std::string list = "rowid";
  for (const auto& field : structure_.fields) list += ", " + quoteName(field.name);
  for (const auto& f : folded_) list += ", " + quoteName(f.first);
  return list;
}

void Table::readColumns(Statement& statement, Row& out) const {
  out.rowId = statement.columnInt(0);
  size_t n = structure_.fields.size();
  out.values.assign(n, std::string());
  out.nulls.assign(n, false);
  for (size_t i = 0; i < n; ++i) {
    int column = static_cast<int>(i) + 1;
    if (statement.columnIsNull(column)) {
      out.nulls[i] = true;
      continue;
    }
    out.values[i] = structure_.fields[i].type == FieldType::Boolean
                        ? (statement.columnInt(column) ? "1" : "0")
                        : statement.columnCp1252(column);
  }
  out.folded.assign(folded_.size(), std::string());
  for (size_t k = 0; k < folded_.size(); ++k) out.folded[k] = statement.columnText(static_cast<int>(n + k) + 1);
  // The key as stored, not as read back into the code page: a text the code
  // page lacks must not move the next seek.
  out.key.clear();
  // A folded key part is taken from its folded column, a boolean in its "1" or "0" form, and other
  // parts from the field's own stored text.
  for (size_t i = 0; i < keyColumns_.size(); ++i) {
    auto column = static_cast<size_t>(keyColumns_[i]);
    std::string stored = structure_.fields[column].type == FieldType::Boolean ? out.values[column]
                                                                               : statement.columnText(static_cast<int>(column) + 1);
    if (keyFolded(i))
      for (size_t k = 0; k < folded_.size(); ++k)
        if (folded_[k].second == keyColumns_[i]) stored = out.folded[k];
    out.key.push_back(std::move(stored));
  }
}

namespace {
// Two expressions a and b with ">" give "(a, b) > (?, ?)". SQLite compares such rows from left to
// right, so b counts where a is equal.
std::string rowValueCompare(const std::vector<std::string>& exprs, const char* op) {
  std::string left = "(", right = "(";
  for (size_t i = 0; i < exprs.size(); ++i) {
    left += (i ? ", " : "") + exprs[i];
    right += i ? ", ?" : "?";
  }
  return left + ") " + op + " " + right + ")";
}
} // namespace

// walkStatement and fetchOne both ask this, so the range terms in the text match the range values
// bound.
bool Table::rangeInStatement(Seek seek) { return seek == Seek::Edge || seek == Seek::Equal; }

Statement& Table::walkStatement(Seek seek, size_t keyCount, bool descending) {
  // The cache key leaves out the index, the range and the column list, so whatever changes one of
  // these must clear sqlCache_.
  std::string cacheKey = std::to_string(static_cast<int>(seek)) + "/" + std::to_string(keyCount) +
                         (descending ? "d" : "a");
  auto found = sqlCache_.find(cacheKey);
  if (found != sqlCache_.end()) return *found->second;
  std::vector<std::string> exprs;
  for (size_t i = 0; i < keyCount; ++i) exprs.push_back(keyExpr(i));
  std::string where;
  switch (seek) {
  case Seek::Edge:
    break;
  case Seek::After:
  case Seek::Before:
    // The rowid breaks ties, so a walk goes through rows with equal keys one by one instead of
    // jumping over them.
    exprs.push_back("rowid");
    where = rowValueCompare(exprs, seek == Seek::After ? ">" : "<");
    break;
  case Seek::Equal:
    for (size_t i = 0; i < exprs.size(); ++i) where += (i ? " AND " : "") + exprs[i] + " = ?";
    break;
  case Seek::AtOrAfter:
    where = rowValueCompare(exprs, ">=");
    break;
  }
  std::string order;
  // The rowid turns round together with the key, which makes prior() visit the rows in the exact
  // reverse of next().
  for (size_t i = 0; i < currentIndex_.fields.size(); ++i) order += keyExpr(i) + (descending ? " DESC, " : ", ");
  order += descending ? "rowid DESC" : "rowid";
  // A range in the same statement as a key comparison would make the engine
  // scan the range on every step; those seeks check the range afterwards.
  std::string sql = "SELECT " + selectList() + " FROM " + quoteName(sqlName_) + " WHERE " +
                    (rangeInStatement(seek) ? rangeWhere() : std::string("1"));
  if (!where.empty()) sql += " AND " + where;
  sql += " ORDER BY " + order + " LIMIT 1";
  // Walks run the same few statements over and over: keep them prepared.
  auto statement = std::make_unique<Statement>(connection_->prepare(sql));
  return *sqlCache_.emplace(cacheKey, std::move(statement)).first->second;
}

// Parameters are bound in the order in which walkStatement writes them: range, key values, rowid.
// `stored` tells that the key values come from storedKey and are bound as they are; values from a
// caller go through bindKey to be folded or converted.
bool Table::fetchOne(Seek seek, const std::vector<std::string>& keyValues, bool stored, bool descending, Row& out) {
  size_t keyCount = seek == Seek::Equal || seek == Seek::AtOrAfter ? keyValues.size()
                    : seek == Seek::Edge                           ? 0
                                                                   : currentIndex_.fields.size();
  Statement& statement = walkStatement(seek, keyCount, descending);
  statement.reset();
  int next = 1;
  if (rangeInStatement(seek)) bindRange(statement, next);
  for (size_t i = 0; i < keyValues.size(); ++i) {
    if (stored)
      statement.bindText(next++, keyValues[i]);
    else
      bindKey(statement, next++, i, keyValues[i]);
  }
  if (seek == Seek::After || seek == Seek::Before) statement.bindInt(next++, current_.rowId);
  bool found = statement.step();
  if (found) readColumns(statement, out);
  // The row has been copied out; the reset ends the read, so a cached statement holds no read lock
  // between moves.
  statement.reset();
  if (found && !rangeInStatement(seek)) {
    // The rows of a range lie together in key order, so a neighbour outside it means that the
    // range has ended. `out` is already filled by then, so callers must go by the result.
    for (size_t i = 0; i < range_.size() && found; ++i) {
      const std::string& value = out.values[static_cast<size_t>(keyColumns_[i])];
      found = currentIndex_.caseInsensitive ? platform::cp1252EqualsNoCase(value, range_[i]) : value == range_[i];
    }
  }
  return found;
}

void Table::moveTo(Row&& row) {
  current_ = std::move(row);
  positioned_ = true;
  eof_ = bof_ = false;
}

void Table::setEmpty() {
  positioned_ = false;
  current_ = Row{};
  eof_ = bof_ = true;
}

void Table::first() {
  requireActive();
  if (state_ != TableState::Browse) post();
  Row row;
  if (fetchOne(Seek::Edge, {}, false, false, row)) {
    moveTo(std::move(row));
    // moveTo clears both flags, so this one has to be set after it.
    bof_ = true;
  } else {
    setEmpty();
  }
}

void Table::last() {
  requireActive();
  if (state_ != TableState::Browse) post();
  Row row;
  if (fetchOne(Seek::Edge, {}, false, true, row)) {
    moveTo(std::move(row));
    eof_ = true;
  } else {
    setEmpty();
  }
}

void Table::next() {
  requireActive();
  if (state_ != TableState::Browse) post();
  if (!positioned_) return;
  Row row;
  if (fetchOne(Seek::After, storedKey(current_), true, false, row)) {
    requireStep(current_, row, true);
    moveTo(std::move(row));
  } else {
    // The current row is kept, so fields go on reading the last row while eof_ is true.
    eof_ = true;
    bof_ = false;
  }
}

void Table::prior() {
  requireActive();
  if (state_ != TableState::Browse) post();
  if (!positioned_) return;
  Row row;
  if (fetchOne(Seek::Before, storedKey(current_), true, true, row)) {
    requireStep(current_, row, false);
    moveTo(std::move(row));
  } else {
    bof_ = true;
    eof_ = false;
  }
}

bool Table::isEmpty() {
  requireActive();
  return recordCount() == 0;
}

// Counts the stored rows of the range; a row still in the buffer is not among them. count(*)
// yields a row even for an empty table.
long long Table::recordCount() {
  requireActive();
  auto statement = connection_->prepare("SELECT count(*) FROM " + quoteName(sqlName_) + " WHERE " + rangeWhere());
  int next = 1;
  bindRange(statement, next);
  statement.step();
  return statement.columnInt(0);
}

bool Table::readRow(long long rowId, Row& out) {
  auto statement =
      connection_->prepare("SELECT " + selectList() + " FROM " + quoteName(sqlName_) + " WHERE rowid = ?");
  statement.bindInt(1, rowId);
  if (!statement.step()) return false;
  readColumns(statement, out);
  return true;
}

void Table::refresh() {
  requireActive();
  if (state_ != TableState::Browse) post();
  Row row;
  if (positioned_ && readRow(current_.rowId, row)) {
    // moveTo clears the flags, so they are carried over it by hand. When the row no longer exists,
    // the cursor goes to the first one instead.
    bool wasEof = eof_, wasBof = bof_;
    moveTo(std::move(row));
    eof_ = wasEof;
    bof_ = wasBof;
  } else {
    first();
  }
}

// Fewer values than key fields search by the leading fields, and the first match in index order is
// taken. A miss returns false and leaves the cursor on the row where it was.
bool Table::findKey(const std::vector<std::string>& values) {
  requireActive();
  if (state_ != TableState::Browse) post();
  if (values.empty() || values.size() > currentIndex_.fields.size())
    throw TableError("Key search with " + std::to_string(values.size()) + " values on " + tableName_);
  Row row;
  if (!fetchOne(Seek::Equal, values, false, false, row)) return false;
  moveTo(std::move(row));
  return true;
}

void Table::findNearest(const std::vector<std::string>& values) {
  requireActive();
  if (state_ != TableState::Browse) post();
  if (values.empty() || values.size() > currentIndex_.fields.size())
    throw TableError("Key search with " + std::to_string(values.size()) + " values on " + tableName_);
  Row row;
  // With the keys "A" and "N", a search for "M" lands on "N"; a search for "Z" finds nothing at or
  // after it and goes to the last row, with eof_ set.
  if (fetchOne(Seek::AtOrAfter, values, false, false, row))
    moveTo(std::move(row));
  else
    last();
}

void Table::setRange(const std::vector<std::string>& values) {
  requireActive();
  if (values.size() > currentIndex_.fields.size()) throw TableError("Range longer than the key of " + tableName_);
  // The values are kept as given and folded when bound. The text of a cached statement holds one
  // term for each range value, so the cache must go as well.
  range_ = values;
  sqlCache_.clear();
  first();
}

void Table::cancelRange() {
  requireActive();
  range_.clear();
  sqlCache_.clear();
  first();
}

int Table::fieldIndex(std::string_view name) const {
  for (size_t i = 0; i < structure_.fields.size(); ++i)
    if (sameName(structure_.fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

Field Table::fieldByName(std::string_view name) {
  requireActive();
  int i = fieldIndex(name);
  if (i < 0) throw TableError(tableName_ + ": Field '" + std::string(name) + "' not found");
  return Field(*this, i);
}

// The reference points into the buffer during an edit and into the current row otherwise, so it is
// good only until the next move, post or cancel.
const std::string& Table::fieldText(int index) const {
  static const std::string blank;
  if (state_ == TableState::Edit || state_ == TableState::Insert) return buffer_.values[static_cast<size_t>(index)];
  if (!positioned_) return blank;
  return current_.values[static_cast<size_t>(index)];
}

void Table::setFieldText(int index, std::string_view value, bool isNull) {
  if (state_ != TableState::Edit && state_ != TableState::Insert)
    throw TableError(tableName_ + ": Dataset not in edit or insert mode");
  buffer_.values[static_cast<size_t>(index)] = std::string(value);
  buffer_.nulls[static_cast<size_t>(index)] = isNull || value.empty();
}

// Without a current row, editing turns into inserting. The buffer is a copy that includes the
// rowid post() needs for its UPDATE, so cancel() has just to drop it.
void Table::edit() {
  requireActive();
  if (state_ != TableState::Browse) return;
  if (!positioned_) {
    insert();
    return;
  }
  buffer_ = current_;
  state_ = TableState::Edit;
}

void Table::insert() {
  requireActive();
  if (state_ != TableState::Browse) post();
  size_t n = structure_.fields.size();
  buffer_ = Row{};
  buffer_.values.assign(n, std::string());
  buffer_.nulls.assign(n, true);
  state_ = TableState::Insert;
}

// state_ changes after the write, so a write that throws leaves the edit pending, to be corrected
// and posted again or cancelled.
void Table::post() {
  requireActive();
  if (state_ == TableState::Browse) return;
  size_t n = structure_.fields.size();
  // Numbers the parameters as both statements list them: the fields from 1 to n, then the folded
  // columns. The UPDATE adds the rowid behind these.
  auto bindAll = [&](Statement& statement) {
    for (size_t i = 0; i < n; ++i) {
      int column = static_cast<int>(i) + 1;
      const auto& field = structure_.fields[i];
      if (field.type == FieldType::Boolean) {
        if (buffer_.values[i].empty())
          statement.bindNull(column);
        else
          statement.bindInt(column, buffer_.values[i] == "1" ? 1 : 0);
      } else {
        // A blank value goes in as an empty text, not as null; Query's translation of IS NULL
        // reckons with that.
        statement.bindCp1252(column, buffer_.values[i]);
      }
    }
    for (size_t k = 0; k < folded_.size(); ++k)
      statement.bindText(static_cast<int>(n + k) + 1, foldedKey(buffer_.values[static_cast<size_t>(folded_[k].second)]));
  };
  const int written = static_cast<int>(n + folded_.size());
  if (state_ == TableState::Insert) {
    if (!insertStatement_) {
      std::string columns, marks;
      for (size_t i = 0; i < n; ++i) {
        columns += (i ? ", " : "") + quoteName(structure_.fields[i].name);
        marks += i ? ", ?" : "?";
      }
      for (const auto& f : folded_) {
        columns += ", " + quoteName(f.first);
        marks += ", ?";
      }
      insertStatement_ = std::make_unique<Statement>(
          connection_->prepare("INSERT INTO " + quoteName(sqlName_) + " (" + columns + ") VALUES (" + marks + ")"));
    }
    insertStatement_->reset();
    bindAll(*insertStatement_);
    insertStatement_->step();
    insertStatement_->reset();
    buffer_.rowId = connection_->lastRowId();
  } else {
    std::string sets;
    for (size_t i = 0; i < n; ++i) sets += (i ? ", " : "") + quoteName(structure_.fields[i].name) + " = ?";
    for (const auto& f : folded_) sets += ", " + quoteName(f.first) + " = ?";
    auto statement = connection_->prepare("UPDATE " + quoteName(sqlName_) + " SET " + sets + " WHERE rowid = ?");
    bindAll(statement);
    statement.bindInt(written + 1, buffer_.rowId);
    statement.step();
  }
  buffer_.folded.assign(folded_.size(), std::string());
  for (size_t k = 0; k < folded_.size(); ++k)
    buffer_.folded[k] = foldedKey(buffer_.values[static_cast<size_t>(folded_[k].second)]);
  // storedKey returns a key of the right size as it finds it. For an edited row that would be the
  // key from before the change, so it is cleared to be built anew.
  buffer_.key.clear();
  buffer_.key = storedKey(buffer_);
  // Blank texts read back as empty, like the stored value.
  for (size_t i = 0; i < n; ++i)
    if (structure_.fields[i].type == FieldType::Text) buffer_.nulls[i] = buffer_.values[i].empty();
  state_ = TableState::Browse;
  moveTo(std::move(buffer_));
  buffer_ = Row{};
  // With batchSize_ at 100, the hundredth post commits and opens the next transaction, so the
  // batch goes on inside one.
  if (batchSize_ > 0 && ++batchPending_ >= batchSize_) {
    connection_->exec("COMMIT");
    connection_->exec("BEGIN IMMEDIATE");
    batchPending_ = 0;
  }
}

void Table::cancel() {
  requireActive();
  state_ = TableState::Browse;
  buffer_ = Row{};
}

void Table::remove() {
  requireActive();
  if (state_ == TableState::Insert) {
    cancel();
    return;
  }
  if (state_ == TableState::Edit) cancel();
  if (!positioned_) throw TableError(tableName_ + ": Cannot perform this operation on an empty dataset");
  Row after;
  // The neighbours are looked up before the row goes. Of the rows 1, 2 and 3, removing 2 moves to
  // 3, while removing 3 moves back to 2 with eof_ set.
  bool hasAfter = fetchOne(Seek::After, storedKey(current_), true, false, after);
  Row before;
  bool hasBefore = !hasAfter && fetchOne(Seek::Before, storedKey(current_), true, true, before);
  auto statement = connection_->prepare("DELETE FROM " + quoteName(sqlName_) + " WHERE rowid = ?");
  statement.bindInt(1, current_.rowId);
  statement.step();
  if (hasAfter)
    moveTo(std::move(after));
  else if (hasBefore) {
    moveTo(std::move(before));
    eof_ = true;
  } else
    setEmpty();
}

void Table::emptyTable() {
  requireActive();
  cancel();
  // Takes no account of the range: the rows outside it are deleted too.
  connection_->exec("DELETE FROM " + quoteName(sqlName_));
  setEmpty();
}

void Table::addIndex(const IndexDef& index) {
  requireActive();
  cancel();
  insertStatement_.reset();
  detail::createIndex(*connection_, sqlName_, index);
  // A case-insensitive index comes with folded columns, so the structure, the select list and the
  // insert statement have to be made from the new state.
  readStructure();
}

void Table::dropIndex(std::string_view indexName) {
  requireActive();
  cancel();
  insertStatement_.reset();
  const IndexDef* index = structure_.index(indexName);
  if (!index) return;
  connection_->exec("DROP INDEX " + quoteName(index->name));
  readStructure();
  // `index` pointed into structure_, which has just been replaced, so the name is compared
  // instead. currentIndex_ is a copy and still has the dropped index's name.
  if (sameName(currentIndex_.name, indexName)) chooseIndex(structure_.primaryIndex());
}

// Taking the write lock at once shows a busy file here instead of at the first post. A call during
// a batch is ignored, and zero or less counts as 1.
void Table::beginBatch(int rowsPerCommit) {
  requireActive();
  if (batchSize_ > 0) return;
  connection_->exec("BEGIN IMMEDIATE");
  batchSize_ = rowsPerCommit > 0 ? rowsPerCommit : 1;
  batchPending_ = 0;
}

void Table::endBatch() {
  requireActive();
  if (batchSize_ == 0) return;
  // This post may itself commit and begin again; either way a transaction is open for the COMMIT
  // below.
  if (state_ != TableState::Browse) post();
  batchSize_ = 0;
  batchPending_ = 0;
  connection_->exec("COMMIT");
}

void Table::startTransaction() {
  requireActive();
  // SQLite does not nest transactions, so this must not be called while a batch or another
  // transaction is open.
  connection_->exec("BEGIN IMMEDIATE");
}

void Table::commit() {
  requireActive();
  // A pending edit belongs to the transaction, so it is written before the COMMIT.
  if (state_ != TableState::Browse) post();
  connection_->exec("COMMIT");
}

void Table::rollback() {
  requireActive();
  // Dropping the buffer comes first, or refresh() would post it after the rollback. refresh() then
  // reads the current row again, or goes to the first row if the rollback took it away.
  cancel();
  connection_->exec("ROLLBACK");
  refresh();
}

bool Table::inTransaction() const { return connection_ && connection_->inTransaction(); }

} // namespace platform::table
