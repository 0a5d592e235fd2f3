// Damaged and hostile table files: a schema the layer would not have written
// is refused with the engine's code for a damaged file when the table is
// opened, and no flipped bit makes a cursor, a query or the full check crash.
#include "platform/table/Database.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

using namespace platform::table;
using testsupport::cp;

namespace {

TableStructure estrutura() {
  return TableStructure{{{"AnBase", FieldType::Text, 4},
                         {"Inscricao", FieldType::Text, 14},
                         {"Nome", FieldType::Text, 20},
                         {"Aviso", FieldType::Boolean, 0}},
                        {{"Main", {"AnBase", "Inscricao"}, true, false}, {"INome", {"Nome"}, false, true}}};
}

// Runs SQL on a table file with SQLite alone.
void raw(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Every operation a program does on a table, on whatever the file holds
// (`full`: the full check too). A damaged file may throw TableError at any
// step; nothing else may happen.
void exercise(const Database& db, bool full = true) {
  try {
    Table t(db, "bd8emp");
    t.open();
    for (const char* index : {"", "INome"}) {
      t.setIndexName(index);
      int steps = 0;
      for (t.first(); !t.eof(); t.next()) ASSERT_LT(++steps, 1000) << "a walk that never ends";
      for (t.last(); !t.bof(); t.prior()) ASSERT_LT(++steps, 2000) << "a walk that never ends";
      t.recordCount();
    }
    t.setIndexName("");
    t.findKey({"2009", "2"});
    t.findNearest({"2009"});
    t.setRange({"2009"});
    t.first();
    t.startTransaction(); // rolled back: the next mutation starts from the same file
    t.insert();
    t.setValue("AnBase", "2010");
    t.setValue("Nome", cp("ção"));
    t.post();
    t.edit();
    t.setValue("Nome", "x");
    t.post();
    t.remove();
    t.rollback();
  } catch (const TableError&) {
  }
  try {
    Query q(db);
    q.setSql({"select count(*) as n from bd8emp where Nome <> ''"});
    q.open();
  } catch (const TableError&) {
  }
  if (!full) return;
  try {
    db.verifyTable("bd8emp");
  } catch (const TableError&) {
  }
}

class TableDamageTest : public ::testing::Test {
protected:
  testsupport::TempDir dir;
  Database db{"GDLUMO", dir.path()};
  std::filesystem::path file = dir / "bd8emp.db";

  void fill() {
    db.createTable("bd8emp", estrutura());
    Table t(db, "bd8emp");
    t.open();
    const char* nomes[] = {"sp", "RJ", "\xC1GUA", "Mg", "b"};
    for (int i = 0; i < 5; ++i) {
      t.insert();
      t.setValue("AnBase", "2009");
      t.setValue("Inscricao", std::to_string(i));
      t.setValue("Nome", nomes[i]);
      t.post();
    }
  }

  void expectDamaged() {
    try {
      Table(db, "bd8emp").open();
      FAIL() << "a damaged table opened";
    } catch (const TableError& e) {
      EXPECT_EQ(e.code() & 0xff, SQLITE_CORRUPT) << e.what();
    }
    EXPECT_THROW(db.structure("bd8emp"), TableError);
    EXPECT_THROW(db.verifyTable("bd8emp"), TableError);
    Query q(db);
    q.setSql({"select count(*) from bd8emp"});
    EXPECT_THROW(q.open(), TableError);
  }
};

TEST_F(TableDamageTest, AFlippedColumnNameInTheKeyIsRefusedOnOpen) {
  fill();
  // One bit turns the key's first column into a name the table lacks; SQLite
  // then reads it as a text constant and the primary index keys on it.
  std::string bytes = testsupport::readFile(file);
  const std::string key = "ON \"bd8emp\" (\"AnBase\"";
  auto at = bytes.find(key);
  ASSERT_NE(at, std::string::npos);
  bytes[at + key.size() - 6] ^= 0x02; // "AnBase" -> "CnBase"
  testsupport::writeFile(file, bytes);
  expectDamaged();
  exercise(db);
}

TEST_F(TableDamageTest, SchemasTheLayerNeverWritesAreRefused) {
  const std::string fields = "(\"AnBase\" TEXT(4) NOT NULL DEFAULT '', \"Nome\" TEXT(20) NOT NULL DEFAULT ''";
  struct Caso {
    const char* what;
    std::string sql;
  } casos[] = {
      {"expression index", "CREATE TABLE bd8emp " + fields + "); CREATE UNIQUE INDEX Main ON bd8emp (upper(AnBase))"},
      {"foreign collation", "CREATE TABLE bd8emp " + fields + "); CREATE INDEX INome ON bd8emp (Nome COLLATE NOCASE)"},
      {"partial index", "CREATE TABLE bd8emp " + fields + "); CREATE INDEX INome ON bd8emp (Nome) WHERE Nome <> ''"},
      {"descending index", "CREATE TABLE bd8emp " + fields + "); CREATE INDEX INome ON bd8emp (Nome DESC)"},
      {"unique constraint", "CREATE TABLE bd8emp " + fields + ", UNIQUE (AnBase))"},
      {"primary key", "CREATE TABLE bd8emp " + fields + ", PRIMARY KEY (AnBase)) WITHOUT ROWID"},
      {"trigger", "CREATE TABLE bd8emp " + fields + "); CREATE TRIGGER t AFTER INSERT ON bd8emp BEGIN DELETE FROM bd8emp; END"},
      {"view", "CREATE TABLE bd8emp " + fields + "); CREATE VIEW v AS SELECT * FROM bd8emp"},
      {"second table", "CREATE TABLE bd8emp " + fields + "); CREATE TABLE other (x TEXT(1))"},
      {"numeric field", "CREATE TABLE bd8emp (\"AnBase\" INTEGER, \"Nome\" TEXT(20))"},
      {"field hiding the row id", "CREATE TABLE bd8emp (\"rowid\" TEXT(4), \"Nome\" TEXT(20))"},
      {"generated column", "CREATE TABLE bd8emp " + fields + ", g TEXT AS (Nome || 'x'))"},
      {"folded Boolean", "CREATE TABLE bd8emp " + fields + ", \"Aviso\" BOOLEAN, \"Aviso_upper\" TEXT)"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.what);
    std::filesystem::remove(file);
    raw(file, caso.sql);
    expectDamaged();
    exercise(db);
  }
  // The same fields as the layer writes them open.
  std::filesystem::remove(file);
  raw(file, "CREATE TABLE bd8emp " + fields + ", \"Nome_upper\" TEXT); CREATE INDEX INome ON bd8emp (\"Nome_upper\")");
  Table t(db, "bd8emp");
  t.open();
  ASSERT_NE(t.structure().index("INome"), nullptr);
  EXPECT_TRUE(t.structure().index("INome")->caseInsensitive);
  EXPECT_EQ(t.fieldCount(), 2);
}

TEST_F(TableDamageTest, RowsWrittenByAnotherToolAreFoldedAgainByTheFullCheck) {
  fill();
  raw(file, "UPDATE bd8emp SET Nome = 'zz' WHERE Inscricao = '0'");
  db.verifyTable("bd8emp");
  Table t(db, "bd8emp");
  t.open();
  t.setIndexName("INome");
  ASSERT_TRUE(t.findKey({"ZZ"}));
  EXPECT_EQ(t.value("Inscricao"), "0");
}

// Another tool may store what the code page lacks, or bytes that are no
// UTF-8: they read as "?" and walks still visit every row once.
TEST_F(TableDamageTest, TextsOutsideTheCodePageReadAsQuestionMarksAndWalksGoOn) {
  fill();
  raw(file, "UPDATE bd8emp SET Nome = 'ő', Nome_upper = 'Ő' WHERE Inscricao = '1';"
            "UPDATE bd8emp SET Nome = CAST(x'41E3' AS TEXT), Nome_upper = CAST(x'41E3' AS TEXT), "
            "Inscricao = CAST(x'32FF' AS TEXT) WHERE Inscricao = '2'");
  Table t(db, "bd8emp");
  t.open();
  for (const char* index : {"", "INome"}) {
    t.setIndexName(index);
    std::vector<std::string> ahead, back;
    for (t.first(); !t.eof(); t.next()) ahead.push_back(t.value("Nome"));
    for (t.last(); !t.bof(); t.prior()) back.insert(back.begin(), t.value("Nome"));
    EXPECT_EQ(ahead.size(), 5u) << index;
    EXPECT_EQ(ahead, back) << index;
  }
  t.setIndexName("");
  ASSERT_TRUE(t.findKey({"2009", "1"}));
  EXPECT_EQ(t.value("Nome"), "?");
}

// Single bits flipped all over a small table file, one in every other byte
// of the schema and in every few bytes of the rows and indexes (the full
// check on a quarter of them). Whatever the
// engine makes of the file, the layer answers or refuses; it never crashes
// and no walk goes round for ever.
TEST_F(TableDamageTest, FlippedBitsAnywhereNeverCrashTheLayer) {
  fill();
  const std::string original = testsupport::readFile(file);
  // The schema's cells fill the first page from its cell content area on.
  ASSERT_GT(original.size(), size_t{4096});
  const size_t schemaStart = static_cast<unsigned char>(original[105]) * 256u + static_cast<unsigned char>(original[106]);
  ASSERT_NE(original.substr(schemaStart, 4096 - schemaStart).find("CREATE INDEX"), std::string::npos);
  size_t elsewhere = 0;
  for (size_t i = 0; i < original.size(); ++i) {
    const bool schema = i >= schemaStart && i < 4096;
    if (schema ? i % 2 != 0 : (original[i] == 0 || ++elsewhere % 9 != 0)) continue;
    std::string bytes = original;
    const int bit = static_cast<int>((i / 2 * 5) % 8);
    bytes[i] = static_cast<char>(bytes[i] ^ (1 << bit));
    testsupport::writeFile(file, bytes);
    std::filesystem::remove(dir / "bd8emp.db-journal");
    SCOPED_TRACE("byte " + std::to_string(i) + " bit " + std::to_string(bit));
    exercise(db, i % 4 == 0);
    if (HasFatalFailure()) return;
  }
}

} // namespace
