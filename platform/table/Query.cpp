/*
 * Rewrites a statement from the programs' local SQL into SQLite's, runs it on a connection made
 * for that one run, and keeps a SELECT's rows in memory. The setters collect lines, parameters and
 * temporary tables; run() does the work behind both open() and execSql(). It lets translate() find
 * the tables, attaches their files, fills the temporary tables, binds the parameters and steps
 * through the statement. Reading values afterwards uses columns_, rows_ and row_ alone and needs
 * no connection.
 */
#include "platform/table/Query.h"

#include "platform/text/Cp1252.h"
#include "platform/table/Connection.h"
#include "platform/table/TableSchema.h"

#include <sqlite3.h>

#include <cctype>

namespace platform::table {

namespace {

enum class Kind { Word, SingleQuoted, DoubleQuoted, Param, Space, Number, Other };

struct Token {
  Kind kind;
  std::string text;
};

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string upper(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Outside quotes nothing is lost but the width of blanks: joining the token texts gives the same
// statement, with line ends and runs of blanks as one space. translate() relies on this when it
// edits a few tokens and glues the rest back.
std::vector<Token> tokenize(const std::string& sql) {
  std::vector<Token> tokens;
  size_t i = 0, n = sql.size();
  while (i < n) {
    char c = sql[i];
    size_t start = i;
    if (c == '\'' || c == '"') {
      ++i;
      while (i < n) {
        if (sql[i] == c) {
          // A doubled quote is a quote inside the text, so 'it''s' stays one token; at a lone
          // quote the token ends.
          if (i + 1 < n && sql[i + 1] == c) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      tokens.push_back({c == '\'' ? Kind::SingleQuoted : Kind::DoubleQuoted, sql.substr(start, i - start)});
    } else if (c == ':' && i + 1 < n && identStart(sql[i + 1])) {
      ++i;
      while (i < n && identChar(sql[i])) ++i;
      tokens.push_back({Kind::Param, sql.substr(start, i - start)});
    } else if (identStart(c)) {
      while (i < n && identChar(sql[i])) ++i;
      tokens.push_back({Kind::Word, sql.substr(start, i - start)});
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i < n && (identChar(sql[i]) || sql[i] == '.')) ++i;
      tokens.push_back({Kind::Number, sql.substr(start, i - start)});
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
      tokens.push_back({Kind::Space, " "});
    } else {
      ++i;
      tokens.push_back({Kind::Other, std::string(1, c)});
    }
  }
  return tokens;
}

// Index of the nearest non-space token before/after i, or -1.
long prevSolid(const std::vector<Token>& t, long i) {
  for (--i; i >= 0; --i)
    if (t[static_cast<size_t>(i)].kind != Kind::Space) return i;
  return -1;
}
long nextSolid(const std::vector<Token>& t, long i) {
  for (++i; i < static_cast<long>(t.size()); ++i)
    if (t[static_cast<size_t>(i)].kind != Kind::Space) return i;
  return -1;
}

// `word` must be given in upper case. The -1 of prevSolid and nextSolid is allowed and answers
// false, so callers need no test for the end of the statement.
bool isWord(const std::vector<Token>& t, long i, const char* word) {
  return i >= 0 && t[static_cast<size_t>(i)].kind == Kind::Word && upper(t[static_cast<size_t>(i)].text) == word;
}

} // namespace

Query::Query(const Database& database) : database_(database) {}
Query::~Query() = default;

void Query::setSql(const std::vector<std::string>& lines) {
  close();
  lines_ = lines;
}

void Query::addSql(std::string_view line) {
  close();
  lines_.emplace_back(line);
}

void Query::clearSql() {
  close();
  lines_.clear();
  params_.clear();
  positional_.clear();
  tempTables_.clear();
}

void Query::setTempTable(std::string name, std::vector<std::string> columns,
                         std::vector<std::vector<std::string>> rows) {
  for (auto& t : tempTables_)
    if (sameName(t.name, name)) {
      t.columns = std::move(columns);
      t.rows = std::move(rows);
      return;
    }
  tempTables_.push_back({std::move(name), std::move(columns), std::move(rows)});
}

std::string Query::sqlText() const {
  std::string text;
  for (const auto& line : lines_) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

std::vector<std::string> Query::paramNames() const {
  std::vector<std::string> names;
  // Working on tokens leaves out a ":x" inside quotes. Names are compared without case as in
  // run(), so index i of this list is the position that setParam takes.
  for (const auto& token : tokenize(sqlText())) {
    if (token.kind != Kind::Param) continue;
    std::string name = token.text.substr(1);
    bool seen = false;
    for (const auto& n : names) seen = seen || sameName(n, name);
    if (!seen) names.push_back(name);
  }
  return names;
}

void Query::setParam(std::string_view name, std::string_view value) { params_[upper(name)] = std::string(value); }

void Query::setParamInt(std::string_view name, long long value) { setParam(name, std::to_string(value)); }

void Query::setParam(int position, std::string_view value) { positional_[position] = std::string(value); }

// Returns the SQLite text and fills two parallel lists: attachFiles[i] is the file of
// attachNames[i]. The first pass edits table names and "+" in the tokens, the second rewrites "IS
// NULL" on copies of their texts.
std::string Query::translate(std::vector<std::string>& attachFiles, std::vector<std::string>& attachNames) const {
  auto tokens = tokenize(sqlText());
  std::map<std::string, bool> known;
  auto tableFor = [&](const std::string& word) -> std::string {
    std::string canonical = Database::canonicalName(word);
    auto it = known.find(canonical);
    // A word without a qualifier may be a table, keywords and fields included, so the folder is
    // asked; keeping the answer spares a disk lookup when the word comes again.
    if (it == known.end()) it = known.emplace(canonical, database_.tableExists(canonical)).first;
    if (!it->second) return {};
    bool attached = false;
    for (const auto& n : attachNames) attached = attached || n == canonical;
    if (!attached) {
      attachNames.push_back(canonical);
      attachFiles.push_back(database_.tableFile(canonical).string());
    }
    return canonical;
  };

  for (long i = 0; i < static_cast<long>(tokens.size()); ++i) {
    auto& token = tokens[static_cast<size_t>(i)];
    long before = prevSolid(tokens, i);
    // After a dot stands a field, as in e.Name, so a table file of the same name must not be drawn
    // in.
    bool qualified = before >= 0 && tokens[static_cast<size_t>(before)].text == ".";
    if (token.kind == Kind::DoubleQuoted) {
      std::string inner = token.text.substr(1, token.text.size() - 2);
      auto dot = inner.find_last_of('.');
      // A double-quoted text names a table when it ends in ".db". Others pass unchanged: SQLite by
      // default reads one that matches no column as a text constant.
      bool dbName = dot != std::string::npos && upper(inner.substr(dot)) == ".DB";
      if (dbName && !qualified) {
        std::string name = tableFor(inner);
        if (!name.empty()) token.text = quoteName(name);
      }
    } else if (token.kind == Kind::Word && !qualified) {
      // "Bd8emp.db" written bare: the ".db" belongs to the table name.
      size_t k = static_cast<size_t>(i);
      bool dotDb = k + 2 < tokens.size() && tokens[k + 1].text == "." && tokens[k + 2].kind == Kind::Word &&
                   upper(tokens[k + 2].text) == "DB";
      std::string name = tableFor(token.text);
      if (!name.empty() && dotDb) {
        // Emptied rather than erased, so that token indexes stay valid. As Space, the DB word is
        // not looked up as a table when the loop reaches it.
        tokens[k + 1].text.clear();
        tokens[k + 2].text.clear();
        tokens[k + 2].kind = Kind::Space;
      }
    } else if (token.kind == Kind::Other && token.text == "+") {
      long a = prevSolid(tokens, i), b = nextSolid(tokens, i);
      auto isText = [&](long j) {
        return j >= 0 && (tokens[static_cast<size_t>(j)].kind == Kind::SingleQuoted ||
                          tokens[static_cast<size_t>(j)].kind == Kind::DoubleQuoted);
      };
      // One quoted neighbour is enough: in Name + ', ' + First both signs become "||", while Hours
      // + Extra stays an addition.
      if (isText(a) || isText(b)) token.text = "||";
    }
  }

  // A blank field is stored as an empty text; "x IS NULL" also finds it.
  std::string out;
  std::vector<std::string> pieces;
  for (const auto& t : tokens) pieces.push_back(t.text);
  for (long i = 0; i < static_cast<long>(tokens.size()); ++i) {
    if (!isWord(tokens, i, "IS")) continue;
    long nextIdx = nextSolid(tokens, i);
    bool negated = isWord(tokens, nextIdx, "NOT");
    long nullIdx = negated ? nextSolid(tokens, nextIdx) : nextIdx;
    if (!isWord(tokens, nullIdx, "NULL")) continue;
    long end = prevSolid(tokens, i);
    if (end < 0 || tokens[static_cast<size_t>(end)].kind != Kind::Word) continue;
    long start = end;
    long dot = prevSolid(tokens, end);
    if (dot >= 0 && tokens[static_cast<size_t>(dot)].text == ".") {
      long owner = prevSolid(tokens, dot);
      if (owner >= 0 && (tokens[static_cast<size_t>(owner)].kind == Kind::Word ||
                         tokens[static_cast<size_t>(owner)].kind == Kind::DoubleQuoted))
        start = owner;
    }
    std::string operand;
    for (long j = start; j <= end; ++j) operand += pieces[static_cast<size_t>(j)];
    for (long j = start; j <= nullIdx; ++j) pieces[static_cast<size_t>(j)].clear();
    // e.Name IS NULL becomes (e.Name IS NULL OR e.Name = ''), and with NOT it becomes (e.Name IS
    // NOT NULL AND e.Name <> ''). The brackets keep the OR from mixing with the conditions around
    // it.
    pieces[static_cast<size_t>(start)] = negated ? "(" + operand + " IS NOT NULL AND " + operand + " <> '')"
                                                 : "(" + operand + " IS NULL OR " + operand + " = '')";
    i = nullIdx;
  }
  for (const auto& p : pieces) out += p;
  return out;
}

// files, names and folded run in step: entry i belongs to the schema "t" plus i + 1, so the first
// table is t1. Attaching and the temporary tables come before prepare, because SQLite resolves
// table names there.
long long Query::run(bool select) {
  close();
  std::vector<std::string> files, names;
  std::string sql = translate(files, names);
  Connection connection({}, true);
  std::vector<std::vector<detail::FoldedColumn>> folded(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    std::string schema = std::to_string(i + 1);
    schema.insert(schema.begin(), 't');
    auto attach = connection.prepare("ATTACH DATABASE ? AS " + schema);
    attach.bindText(1, files[i]);
    attach.step();
    attach = Statement();
    detail::adoptInnerName(connection, schema, names[i]);
    detail::readStructure(connection, names[i], schema, &folded[i]);
  }
  for (const auto& t : tempTables_) {
    std::string columns, marks;
    for (const auto& c : t.columns) {
      columns += (columns.empty() ? "" : ", ") + quoteName(c) + " TEXT";
      marks += marks.empty() ? "?" : ", ?";
    }
    connection.exec("CREATE TEMP TABLE " + quoteName(t.name) + " (" + columns + ")");
    connection.exec("BEGIN");
    auto insert = connection.prepare("INSERT INTO temp." + quoteName(t.name) + " VALUES (" + marks + ")");
    for (const auto& row : t.rows) {
      // A row shorter than the column list is filled up with empty texts; surplus values are
      // ignored.
      for (size_t c = 0; c < t.columns.size(); ++c)
        insert.bindCp1252(static_cast<int>(c + 1), c < row.size() ? std::string_view(row[c]) : std::string_view());
      insert.step();
      insert.reset();
    }
    insert = Statement();
    // The rows are keys the statement looks up by their leading columns.
    std::string indexColumns;
    for (const auto& c : t.columns) indexColumns += (indexColumns.empty() ? "" : ", ") + quoteName(c);
    if (!indexColumns.empty())
      connection.exec("CREATE INDEX temp." + quoteName(t.name + "_keys") + " ON " + quoteName(t.name) + " (" +
                      indexColumns + ")");
    connection.exec("COMMIT");
  }
  auto statement = connection.prepare(platform::cp1252ToUtf8(sql));
  int count = statement.parameterCount();
  // SQLite minds the case and numbers :a, :b, :A as 1, 2 and 3. Here the third counts as the first
  // again, which gives the positions 0, 1 and 0.
  std::vector<std::string> distinct;
  for (int p = 1; p <= count; ++p) {
    std::string raw = statement.parameterName(p);
    std::string name = raw.size() > 1 ? raw.substr(1) : raw;
    int position = -1;
    for (size_t d = 0; d < distinct.size(); ++d)
      if (sameName(distinct[d], name)) position = static_cast<int>(d);
    if (position < 0) {
      position = static_cast<int>(distinct.size());
      distinct.push_back(name);
    }
    auto byName = params_.find(upper(name));
    if (byName != params_.end() && byName->second) {
      statement.bindCp1252(p, *byName->second);
    } else if (auto byPos = positional_.find(position); byPos != positional_.end()) {
      statement.bindCp1252(p, byPos->second);
    } else {
      throw TableError("No value for parameter '" + name + "'");
    }
  }
  if (select) {
    for (int c = 0; c < statement.columnCount(); ++c) columns_.push_back(platform::utf8ToCp1252(statement.columnName(c)));
    // The rows are copied out because the connection ends with this method. A null becomes an
    // empty optional, kept apart from an empty text.
    while (statement.step()) {
      std::vector<std::optional<std::string>> row;
      for (int c = 0; c < statement.columnCount(); ++c) {
        if (statement.columnIsNull(c))
          row.emplace_back();
        else
          row.emplace_back(statement.columnCp1252(c));
      }
      rows_.push_back(std::move(row));
    }
    active_ = true;
    row_ = 0;
    return 0;
  }
  while (statement.step()) {
  }
  // Read before refoldColumns, whose own updates would otherwise be what SQLite reports.
  long long changed = sqlite3_changes64(connection.handle());
  statement = Statement();
  // Rows written by the statement get their folded columns like a cursor's.
  for (size_t i = 0; i < files.size(); ++i)
    if (!folded[i].empty()) detail::refoldColumns(connection, names[i], folded[i], "t" + std::to_string(i + 1));
  return changed;
}

void Query::open() { run(true); }

// Drops the result but keeps the text, parameters and temporary tables, so open() can run the same
// statement again.
void Query::close() {
  active_ = false;
  columns_.clear();
  rows_.clear();
  row_ = 0;
}

long long Query::execSql() {
  return run(false);
}

bool Query::hasField(std::string_view name) const { return columnIndex(name) >= 0; }

int Query::columnIndex(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (sameName(columns_[i], name)) return static_cast<int>(i);
  return -1;
}

std::string Query::value(std::string_view name) const {
  int c = columnIndex(name);
  if (c < 0) throw TableError("Field '" + std::string(name) + "' not found");
  if (eof()) return {};
  const auto& v = rows_[row_][static_cast<size_t>(c)];
  return v ? *v : std::string();
}

const std::string& Query::valueAt(int column) const {
  static const std::string empty;
  if (eof() || column < 0 || static_cast<size_t>(column) >= columns_.size()) return empty;
  const auto& v = rows_[row_][static_cast<size_t>(column)];
  return v ? *v : empty;
}

// "12 h" reads as 12, since stoll stops at the first character that is no digit; a text that
// starts with no number, or a number too large, gives 0.
long long Query::intValue(std::string_view name) const {
  std::string text = value(name);
  try {
    return text.empty() ? 0 : std::stoll(text);
  } catch (...) {
    return 0;
  }
}

bool Query::isNull(std::string_view name) const { return value(name).empty(); }

} // namespace platform::table
