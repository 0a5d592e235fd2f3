// The shipped tables, as the build lays them into the program folder, open in
// any SQLite tool: plain SQLite with no function or collation of ours reads
// them whole, their texts are the data files' UTF-8 (the names the rules
// compare in their plain form), and every index serves a query.
#include "gdlumo/tables/DadosOficiais.h"
#include "platform/table/TableScript.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

using namespace platform::table;

namespace {

const std::filesystem::path kDados = SHIPPED_TABLES_DIR;

// A read-only connection with nothing registered.
class Sqlite {
public:
  explicit Sqlite(const std::filesystem::path& file) {
    rc_ = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
  }
  ~Sqlite() { sqlite3_close(db_); }
  bool ok() const { return rc_ == SQLITE_OK; }

  // Every row of a statement, each value as its text; throws on an error.
  std::vector<std::vector<std::string>> rows(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    std::vector<std::vector<std::string>> out;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        row.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))) : "");
      }
      out.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    return out;
  }
  std::string one(const std::string& sql) {
    auto r = rows(sql);
    return r.empty() || r[0].empty() ? std::string() : r[0][0];
  }

private:
  sqlite3* db_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

std::string lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string quote(const std::string& name) { return "\"" + name + "\""; }

// Rows of a data file (UTF-8, tab-separated) by field name.
std::vector<std::map<std::string, std::string>> dataRows(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    for (size_t start = 0;;) {
      size_t tab = line.find('\t', start);
      cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (header.empty()) {
      header = cells;
      continue;
    }
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < cells.size() && i < header.size(); ++i) row[lower(header[i])] = cells[i];
    out.push_back(std::move(row));
  }
  return out;
}

bool ascii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// The names the build stores in the rules' form instead of the file's.
bool convertida(const std::string& dataFile, const std::string& field) {
  for (const auto& coluna : gdlumo::tabelas::kColunasNome)
    if (coluna.arquivo == dataFile && lower(std::string(coluna.campo)) == field) return true;
  return false;
}

TEST(TabelasSqlite, EveryShippedTableOpensReadsAndUsesItsIndexesInPlainSqlite) {
  auto tables = readTableScript(testsupport::sourceDir() / "gdlumo/tables/tabelas.def");
  ASSERT_EQ(tables.size(), 25u);
  int accented = 0;
  for (const auto& table : tables) {
    SCOPED_TRACE(table.name);
    const std::string name = lower(table.name);
    Sqlite db(kDados / (name + ".db"));
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db.one("PRAGMA integrity_check"), "ok");
    const long long count = std::stoll(db.one("SELECT count(*) FROM " + quote(name)));

    // Each index of the script is in the file and walks every row in its order.
    auto indexes = db.rows("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" + name + "'");
    EXPECT_EQ(indexes.size(), table.structure.indexes.size());
    for (const auto& index : indexes) {
      std::string columns;
      for (const auto& column : db.rows("PRAGMA index_info(" + quote(index[0]) + ")"))
        columns += (columns.empty() ? "" : ", ") + quote(column[2]);
      EXPECT_EQ(db.one("SELECT count(*) FROM (SELECT rowid FROM " + quote(name) + " INDEXED BY " + quote(index[0]) +
                       " ORDER BY " + columns + ")"),
                std::to_string(count))
          << index[0];
      EXPECT_NE(table.structure.index(index[0]), nullptr) << index[0];
    }

    // The rows are the data file's, in its order, texts as the same UTF-8.
    if (table.dataFile.empty()) {
      EXPECT_EQ(count, 0);
      continue;
    }
    auto expected = dataRows(testsupport::sourceDir() / "gdlumo/tables/dados" / table.dataFile);
    ASSERT_EQ(count, static_cast<long long>(expected.size()));
    std::string columns;
    std::vector<std::string> texts;
    for (const auto& field : table.structure.fields) {
      if (field.type != FieldType::Text) continue;
      columns += (columns.empty() ? "" : ", ") + quote(field.name);
      texts.push_back(lower(field.name));
    }
    auto rows = db.rows("SELECT " + columns + " FROM " + quote(name) + " ORDER BY rowid");
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t c = 0; c < texts.size(); ++c) {
        auto cell = expected[r].find(texts[c]);
        std::string want = cell == expected[r].end() ? std::string() : cell->second;
        if (convertida(table.dataFile, texts[c])) want = gdlumo::tabelas::NomeNaFormaDasRegras(want);
        ASSERT_EQ(rows[r][c], want) << texts[c] << " of row " << r + 1;
        if (!ascii(want)) ++accented;
      }
    }
  }
  EXPECT_GT(accented, 0); // accented texts were among those compared
}

TEST(TabelasSqlite, AccentedNamesAndTheCaseInsensitiveStateKeyReadInPlainSqlite) {
  // An accented municipality of the data file, found by its code.
  std::string code, nameUtf8;
  for (const auto& row : dataRows(testsupport::sourceDir() / "gdlumo/tables/dados/tb8munic.txt")) {
    if (row.at("comunicipio").size() == 7 && !ascii(row.at("nomunicipio"))) {
      code = row.at("comunicipio");
      nameUtf8 = row.at("nomunicipio");
      break;
    }
  }
  Sqlite munic(kDados / "tb8munic.db");
  if (!code.empty()) {
    // Stored in the form the field rules accept, made from the file's name.
    const std::string stored = munic.one("SELECT NoMunicipio FROM tb8munic WHERE CoMunicipio = '" + code + "'");
    EXPECT_EQ(stored, gdlumo::tabelas::NomeNaFormaDasRegras(nameUtf8));
    EXPECT_TRUE(ascii(stored)) << stored;
  }

  Sqlite uf(kDados / "tbuf.db");
  EXPECT_EQ(uf.one("SELECT NoUf FROM tbuf WHERE CoUf = '11'"), "Rond\xC3\xB4nia");
  // The state search ignores case through the folded key column of ISgUf.
  EXPECT_EQ(uf.one("SELECT CoUf FROM tbuf INDEXED BY ISgUf WHERE SgUf_upper = upper('sp')"), "35");
  EXPECT_EQ(uf.one("SELECT count(*) FROM tbuf WHERE SgUf_upper <> SgUf"), "0");
}

} // namespace
