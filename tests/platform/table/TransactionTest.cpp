// Writes over two table files as one transaction: both land at commit, none
// when the transaction goes without one, and the folded column of a
// case-insensitive index follows a write.
#include "platform/table/Database.h"
#include "platform/table/Table.h"
#include "platform/table/Transaction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform::table;
using testsupport::cp;

namespace {

// Two tables, one file each, are changed through a single Transaction and then counted through
// freshly opened cursors. The fixture leaves one row in Pai and two in Filho, all with Chave A,
// and the expected counts rest on that. A Transaction that goes out of scope without commit must
// leave both files as they were.
class TransactionTest : public ::testing::Test {
protected:
  void SetUp() override {
    db.createTable("Pai", TableStructure{{{"Chave", FieldType::Text, 4}, {"Nome", FieldType::Text, 20}},
                                         {{"Main", {"Chave"}, true, false}, {"INome", {"Nome"}, false, true}}});
    db.createTable("Filho", TableStructure{{{"Chave", FieldType::Text, 4}, {"Item", FieldType::Text, 4}},
                                           {{"Main", {"Chave", "Item"}, true, false}}});
    linha("Pai", {{"Chave", "A"}, {"Nome", "ana"}});
    linha("Filho", {{"Chave", "A"}, {"Item", "1"}});
    linha("Filho", {{"Chave", "A"}, {"Item", "2"}});
  }
  void linha(const char* tabela, std::vector<std::pair<std::string, std::string>> campos) {
    Table t(db, tabela);
    t.open();
    t.insert();
    for (const auto& [c, v] : campos) t.setValue(c, v);
    t.post();
  }
  long long conta(const char* tabela) {
    Table t(db, tabela);
    t.open();
    return t.recordCount();
  }

  // Declared before db, which takes its path from it.
  testsupport::TempDir dir;
  Database db{"GDLUMO", dir.path()};
};

TEST_F(TransactionTest, BothFilesChangeAtCommitAndNeitherWithout) {
  {
    Transaction t(db, {"Pai", "Filho"});
    EXPECT_EQ(t.exec("delete from filho where Chave = ?", {"A"}), 2);
    EXPECT_EQ(t.exec("delete from pai where Chave = ?", {"A"}), 1);
    // The transaction sees its own uncommitted deletes; the result comes back as text.
    EXPECT_EQ(t.scalar("select count(*) from filho"), "0");
  } // no commit
  // Counted only after the block ends, since the destructor is what drops the changes.
  EXPECT_EQ(conta("Pai"), 1);
  EXPECT_EQ(conta("Filho"), 2);

  {
    Transaction t(db, {"Pai", "Filho"});
    t.exec("delete from filho where Chave = ?", {"A"});
    t.exec("update pai set Nome = ? where Chave = ?", {cp("ângela"), "A"});
    t.commit();
    EXPECT_FALSE(t.active());
  }
  EXPECT_EQ(conta("Filho"), 0);
  Table pai(db, "Pai");
  pai.open();
  pai.setIndexName("INome");
  // The stored name is lower case and the key upper case, so the match depends on the folded
  // column having followed the SQL update.
  pai.findKey({cp("ÂNGELA")}); // the case-insensitive index sees the new name
  EXPECT_EQ(pai.value("Nome"), cp("ângela"));
}

TEST_F(TransactionTest, MissingOrHeldTableStopsBeforeAnyChangeButNotAReading) {
  EXPECT_THROW(Transaction(db, {"Pai", "Nenhuma"}), TableNotFound);
  Table filho(db, "Filho");
  filho.open();
  // Keeps Filho held for writing until the rollback below, so a second writer gets TableBusy.
  filho.startTransaction();
  EXPECT_THROW(Transaction(db, {"Pai", "Filho"}), TableBusy);
  // Reading needs no write lock.
  Transaction leitura(db, {"Filho"}, Transaction::Mode::Read);
  // Still reads both rows while the other cursor's transaction is open.
  EXPECT_EQ(leitura.scalar("select count(*) from filho where Chave = ?", {"A"}), "2");
  filho.rollback();
  EXPECT_EQ(conta("Pai"), 1);
}

} // namespace
