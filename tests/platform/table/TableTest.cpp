// The cursor over one table file: structure, index order, key searches,
// fixed-width fields, key violations, exclusive use and file-level names.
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

TableStructure estabelecimentos() {
  return TableStructure{{{"AnBase", FieldType::Text, 4},
                         {"Inscricao", FieldType::Text, 14},
                         {"Prefixo", FieldType::Text, 2},
                         {"Nome", FieldType::Text, 10},
                         {"Aviso", FieldType::Boolean, 0}},
                        {{"Main", {"AnBase", "Inscricao", "Prefixo"}, true, false},
                         {"INome", {"Nome"}, false, true}}};
}

class TableTest : public ::testing::Test {
protected:
  testsupport::TempDir dir;
  Database db{"GDLUMO", dir.path()};

  void SetUp() override { db.createTable("Bd8emp.DB", estabelecimentos()); }

  void add(Table& t, const std::string& ano, const std::string& insc, const std::string& pref,
           const std::string& nome) {
    t.insert();
    t.setValue("AnBase", ano);
    t.setValue("Inscricao", insc);
    t.setValue("Prefixo", pref);
    t.setValue("Nome", nome);
    t.post();
  }

  std::vector<std::string> walk(Table& t, const char* field) {
    std::vector<std::string> out;
    for (t.first(); !t.eof(); t.next()) out.push_back(t.value(field));
    return out;
  }
};

TEST_F(TableTest, StructureReadsBackAsCreatedAndFileIsLowerCaseName) {
  EXPECT_TRUE(std::filesystem::exists(dir / "bd8emp.db"));
  EXPECT_TRUE(db.tableExists("BD8EMP.DB"));
  EXPECT_TRUE(db.tableExists("bd8Emp"));
  auto s = db.structure("BD8EMP");
  ASSERT_EQ(s.fields.size(), 5u);
  EXPECT_EQ(s.fields[1].name, "Inscricao");
  EXPECT_EQ(s.fields[1].size, 14);
  EXPECT_EQ(s.fields[4].type, FieldType::Boolean);
  ASSERT_NE(s.primaryIndex(), nullptr);
  EXPECT_EQ(s.primaryIndex()->name, "Main");
  EXPECT_EQ(s.primaryIndex()->fields, (std::vector<std::string>{"AnBase", "Inscricao", "Prefixo"}));
  ASSERT_NE(s.index("inome"), nullptr);
  EXPECT_TRUE(s.index("INome")->caseInsensitive);
  EXPECT_FALSE(s.index("INome")->primary);
}

TEST_F(TableTest, WalksInIndexOrderAndSearchesWholeAndPartialKeys) {
  Table t(db, "Bd8emp");
  t.open();
  add(t, "2009", "22222222000100", "01", "B");
  add(t, "2009", "11111111000100", "02", "C");
  add(t, "2008", "33333333000100", "01", "A");
  add(t, "2009", "11111111000100", "01", "D");
  EXPECT_EQ(walk(t, "Nome"), (std::vector<std::string>{"A", "D", "C", "B"}));

  EXPECT_TRUE(t.findKey({"2009", "11111111000100", "02"}));
  EXPECT_EQ(t.value("Nome"), "C");
  EXPECT_TRUE(t.findKey({"2009"})); // first row of the year in key order
  EXPECT_EQ(t.value("Nome"), "D");
  EXPECT_FALSE(t.findKey({"2010"}));
  EXPECT_EQ(t.value("Nome"), "D"); // a failed search leaves the cursor

  t.findNearest({"2009", "2"}); // a partial text finds the first key that begins with it
  EXPECT_EQ(t.value("Inscricao"), "22222222000100");
  t.findNearest({"2100"});
  EXPECT_EQ(t.value("Nome"), "B"); // nothing after: the last row

  t.setRange({"2009", "11111111000100"});
  EXPECT_EQ(walk(t, "Prefixo"), (std::vector<std::string>{"01", "02"}));
  EXPECT_EQ(t.recordCount(), 2);
  t.cancelRange();
  EXPECT_EQ(t.recordCount(), 4);

  t.last();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.value("Nome"), "B");
  t.prior();
  EXPECT_EQ(t.value("Nome"), "C");
  t.first();
  t.prior();
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.value("Nome"), "A");

  t.setIndexFieldNames(""); // no index chosen: order of insertion
  t.setIndexName("");
  t.setIndexFieldNames("Nome");
  EXPECT_EQ(walk(t, "Nome"), (std::vector<std::string>{"A", "B", "C", "D"}));

  // A secondary key that repeats walks every row once, in insertion order within the key.
  add(t, "2010", "1", "01", "b");
  add(t, "2010", "2", "01", "B");
  t.setIndexName("INome");
  EXPECT_EQ(walk(t, "Nome"), (std::vector<std::string>{"A", "B", "b", "B", "C", "D"}));
  std::vector<std::string> back;
  for (t.last(); !t.bof(); t.prior()) back.push_back(t.value("Nome"));
  EXPECT_EQ(back, (std::vector<std::string>{"D", "C", "B", "b", "B", "A"}));

  // A range stops the walk at its ends, both ways, without regard to case on such an index.
  t.setRange({"b"});
  EXPECT_EQ(walk(t, "Inscricao"), (std::vector<std::string>{"22222222000100", "1", "2"}));
  t.last();
  EXPECT_EQ(t.value("Inscricao"), "2");
  t.next();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.value("Inscricao"), "2");
  t.first();
  t.prior();
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.value("Inscricao"), "22222222000100");
  t.findNearest({"C"}); // outside the range: the range's last row
  EXPECT_EQ(t.value("Inscricao"), "2");
}

TEST_F(TableTest, CaseInsensitiveIndexOrdersAndFindsWithoutRegardToCase) {
  Table t(db, "Bd8emp");
  t.open();
  add(t, "2009", "1", "01", "sp");
  add(t, "2009", "2", "01", "RJ");
  add(t, "2009", "3", "01", cp("ÁGUA"));
  add(t, "2009", "4", "01", "Mg");
  t.setIndexName("INome");
  EXPECT_EQ(walk(t, "Nome"), (std::vector<std::string>{"Mg", "RJ", "sp", cp("ÁGUA")}));
  ASSERT_TRUE(t.findKey({"SP"}));
  EXPECT_EQ(t.value("Inscricao"), "1");
  ASSERT_TRUE(t.findKey({"mg"}));
  EXPECT_EQ(t.value("Inscricao"), "4");
  ASSERT_TRUE(t.findKey({cp("água")}));
  EXPECT_EQ(t.value("Inscricao"), "3");
  t.findNearest({"r"});
  EXPECT_EQ(t.value("Nome"), "RJ");
}

// Every row of a query on a table file through SQLite alone (no function or
// collation of ours), values as their stored text.
std::vector<std::string> plainSqlite(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> out;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      out.emplace_back(text ? text : "");
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

TEST_F(TableTest, TextIsStoredAsUtf8AndEveryIndexServesPlainSqlite) {
  {
    Table t(db, "Bd8emp");
    t.open();
    add(t, "2009", "1", "01", cp("São Paulo do Potengi")); // cut at 10 characters, not bytes
    add(t, "2009", "2", "01", cp("água"));
    add(t, "2009", "3", "01", "rj");
    ASSERT_TRUE(t.findKey({"2009", "3"}));
    t.edit();
    t.setValue("Nome", cp("Œuvre ÿ")); // an edit keeps the folded key
    t.post();
    EXPECT_EQ(t.value("Nome"), cp("Œuvre ÿ"));
  }
  Query update(db);
  update.setSql({"update Bd8emp set Nome = :n where Inscricao = '2'"});
  update.setParam("n", cp("ÁGUA é"));
  EXPECT_EQ(update.execSql(), 1); // a write through SQL keeps it too

  auto file = dir / "bd8emp.db";
  EXPECT_EQ(plainSqlite(file, "select Nome from bd8emp order by rowid"),
            (std::vector<std::string>{"São Paulo ", "ÁGUA é", "Œuvre ÿ"}));
  EXPECT_EQ(plainSqlite(file, "select length(Nome) from bd8emp where Inscricao = '1'"), (std::vector<std::string>{"10"}));
  EXPECT_EQ(plainSqlite(file, "pragma integrity_check"), (std::vector<std::string>{"ok"}));
  EXPECT_EQ(plainSqlite(file, "select Inscricao from bd8emp indexed by INome order by Nome_upper"),
            (std::vector<std::string>{"1", "2", "3"})); // SÃO PAULO, ÁGUA É, ŒUVRE Ÿ (code point order)
  EXPECT_EQ(plainSqlite(file, "select Nome_upper from bd8emp where Inscricao = '2'"),
            (std::vector<std::string>{"ÁGUA É"}));
  EXPECT_EQ(plainSqlite(file, "select Nome from bd8emp indexed by Main where AnBase = '2009' and Inscricao = '1'"),
            (std::vector<std::string>{"São Paulo "}));

  Table t(db, "Bd8emp");
  t.open();
  t.setIndexName("INome");
  ASSERT_TRUE(t.findKey({cp("água É")}));
  EXPECT_EQ(t.value("Inscricao"), "2");
  ASSERT_TRUE(t.findKey({cp("œuvre Ÿ")}));
  EXPECT_EQ(t.value("Inscricao"), "3");
  t.setIndexName("Main");
  ASSERT_TRUE(t.findKey({"2009", "1"}));
  EXPECT_EQ(t.value("Nome"), cp("São Paulo "));
  EXPECT_EQ(t.value("Nome").size(), 10u);
}

TEST_F(TableTest, FieldsCutOnAssignmentAndBlankReadsEmpty) {
  Table t(db, "Bd8emp");
  t.open();
  EXPECT_TRUE(t.isEmpty());
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.value("Nome"), ""); // no row: blank
  t.insert();
  t.setValue("AnBase", "200912");
  t.setValue("Nome", cp("JOSÉ DA SILVA SAURO"));
  EXPECT_TRUE(t.fieldByName("Aviso").isNull());
  t.fieldByName("Aviso").setAsBoolean(true);
  t.post();
  t.refresh();
  EXPECT_EQ(t.value("AnBase"), "2009");
  EXPECT_EQ(t.value("Nome"), cp("JOSÉ DA SI"));
  EXPECT_EQ(t.value("Prefixo"), "");
  EXPECT_TRUE(t.fieldByName("Prefixo").isNull());
  EXPECT_TRUE(t.fieldByName("Aviso").asBoolean());
  EXPECT_EQ(t.value("Aviso"), "True");
  t.edit();
  t.fieldByName("Aviso").clear();
  t.post();
  EXPECT_FALSE(t.fieldByName("Aviso").asBoolean());
  EXPECT_THROW(t.setValue("Nome", "x"), TableError); // not in edit mode
  EXPECT_THROW(t.fieldByName("Nada"), TableError);
}

TEST_F(TableTest, DuplicateKeyIsAKeyViolationAndTheRowStaysForCorrection) {
  Table t(db, "Bd8emp");
  t.open();
  add(t, "2009", "11111111000100", "01", "A");
  add(t, "2009", "", "", "blank key");
  // Blank key fields compare equal, as in the original tables.
  EXPECT_THROW(add(t, "2009", "", "", "again"), KeyViolation);
  EXPECT_EQ(t.state(), TableState::Insert);
  t.cancel();

  t.insert();
  t.setValue("AnBase", "2009");
  t.setValue("Inscricao", "11111111000100");
  t.setValue("Prefixo", "01");
  EXPECT_THROW(t.post(), KeyViolation);
  EXPECT_EQ(t.state(), TableState::Insert);
  t.setValue("Prefixo", "02"); // corrected: now it posts
  t.post();
  EXPECT_EQ(t.recordCount(), 3);

  ASSERT_TRUE(t.findKey({"2009", "11111111000100", "02"}));
  t.edit();
  t.setValue("Prefixo", "01");
  EXPECT_THROW(t.post(), KeyViolation);
  t.cancel();
  EXPECT_EQ(t.value("Prefixo"), "02");
}

TEST_F(TableTest, DeleteMovesToTheNextRowAndTransactionsRollBack) {
  Table t(db, "Bd8emp");
  t.open();
  add(t, "2009", "1", "01", "A");
  add(t, "2009", "2", "01", "B");
  add(t, "2009", "3", "01", "C");
  ASSERT_TRUE(t.findKey({"2009", "2"}));
  t.remove();
  EXPECT_EQ(t.value("Nome"), "C");
  t.remove();
  EXPECT_EQ(t.value("Nome"), "A"); // last row gone: the one before
  t.startTransaction();
  add(t, "2009", "4", "01", "D");
  t.remove();
  t.remove();
  EXPECT_TRUE(t.isEmpty());
  t.rollback();
  EXPECT_EQ(walk(t, "Nome"), (std::vector<std::string>{"A"}));
}

TEST_F(TableTest, ExclusiveUseRefusesOtherUsersUntilClosed) {
  Table holder(db, "BD8EMP.DB");
  holder.open(OpenMode::Exclusive);
  Table other(db, "bd8emp");
  try {
    other.open();
    other.first();
    FAIL() << "opened a table held exclusively";
  } catch (const TableBusy& e) {
    EXPECT_NE(std::string(e.what()).find("Table is busy"), std::string::npos);
  }
  EXPECT_THROW(Table(db, "bd8emp").open(OpenMode::Exclusive), TableBusy);
  // Nor can its file be replaced or removed meanwhile.
  EXPECT_THROW(db.createTable("Bd8emp", estabelecimentos()), TableBusy);
  EXPECT_FALSE(db.deleteTable("Bd8emp"));
  EXPECT_TRUE(std::filesystem::exists(dir / "bd8emp.db"));
  holder.close();
  other.close();
  other.open(OpenMode::Exclusive);
  EXPECT_TRUE(other.active());
}

TEST_F(TableTest, MissingTableAndFileLevelOperations) {
  EXPECT_THROW(Table(db, "Te8emp").open(), TableNotFound);
  EXPECT_THROW(db.structure("Te8emp"), TableNotFound);
  {
    Table t(db, "Bd8emp");
    t.open();
    add(t, "2009", "1", "01", "A");
  }
  // A table copied as a file under another name, in another case, is that table.
  std::filesystem::copy_file(dir / "bd8emp.db", dir / "TE8EMP.DB");
  EXPECT_TRUE(db.tableExists("te8emp"));
  Table copy(db, "Te8emp.db");
  copy.open();
  EXPECT_EQ(copy.value("Nome"), "A");
  copy.close();
  EXPECT_TRUE(db.deleteTable("te8emp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "TE8EMP.DB"));
  EXPECT_TRUE(db.deleteTable("te8emp")); // absent: nothing to do
  // A damaged file under a table's name is replaced by a new table.
  testsupport::writeFile(dir / "te8resp.db", "not a table");
  db.createTable("Te8resp", estabelecimentos());
  Table fresh(db, "te8resp");
  fresh.open();
  EXPECT_TRUE(fresh.isEmpty());
}

TEST_F(TableTest, AddedFieldsAndRebuiltIndexesKeepTheRows) {
  {
    Table t(db, "Bd8emp");
    t.open();
    add(t, "2009", "1", "01", "b");
    add(t, "2009", "2", "01", "A");
  }
  db.addField("Bd8emp", {"TxtCnae", FieldType::Text, 200});
  db.dropIndex("Bd8emp", "INome");
  EXPECT_FALSE(db.hasIndex("Bd8emp", "INome"));
  db.addIndex("Bd8emp", {"INome", {"Nome"}, false, true});
  Table t(db, "Bd8emp");
  t.open();
  ASSERT_NE(t.structure().field("TxtCnae"), nullptr);
  EXPECT_EQ(t.structure().fields.back().size, 200);
  EXPECT_EQ(t.value("TxtCnae"), "");
  t.setIndexName("INome");
  EXPECT_EQ(walk(t, "Nome"), (std::vector<std::string>{"A", "b"}));
  // A unique index over rows that repeat its key cannot be built.
  EXPECT_THROW(t.addIndex({"IAno", {"AnBase"}, true, false}), KeyViolation);
}

} // namespace

namespace {

TEST_F(TableTest, BatchesCommitEveryFewRowsAndRollBackTheRestOnClose) {
  {
    Table t(db, "Bd8emp");
    t.open(OpenMode::Exclusive);
    t.beginBatch(3);
    for (int i = 0; i < 7; ++i) add(t, "2009", std::to_string(i), "01", "x");
    t.close(); // rows 7 never committed: the last batch is lost, the first two stay
  }
  Table t(db, "Bd8emp");
  t.open();
  EXPECT_EQ(t.recordCount(), 6);
  t.beginBatch(100);
  add(t, "2009", "99", "01", "y");
  EXPECT_THROW(add(t, "2009", "99", "01", "y"), KeyViolation); // a violation leaves the batch going
  t.cancel();
  t.endBatch();
  t.close();
  t.open();
  EXPECT_EQ(t.recordCount(), 7);
}

} // namespace
