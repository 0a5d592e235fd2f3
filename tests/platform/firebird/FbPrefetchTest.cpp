// The read-ahead against the real embedded engine: its rows come through
// the second connection, and a second connection or statement the engine
// refuses leaves the caller reading every row through its own.

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbPrefetch.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace platform::fb;
namespace fs = std::filesystem;

namespace {

// A database of 1,000 rows in a folder reached through a link, attached
// through the link.
class FbPrefetch : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(dir / "pasta");
    fs::create_directory_symlink(dir / "pasta", dir / "atalho");
    file = (dir / "atalho" / "t.fdb").string();
    Database::create(file);
    db.setFileName(file);
    db.setParams({"user_name=sysdba", "password=x"});
    db.connect();
    executa({"CREATE TABLE PESSOAS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))",
             "CREATE TABLE REGISTROS (ID INTEGER)"});
    Transaction t(&db);
    Query q(&t);
    q.setSql("INSERT INTO PESSOAS (ID, NOME) VALUES (:ID, :NOME)");
    for (int i = 1; i <= kLinhas; ++i) {
      q.setParam("ID", Value::integer(i));
      q.setParam("NOME", Value::text("NOME " + std::to_string(i)));
      q.execute();
    }
    t.commit();
  }

  void executa(const std::vector<std::string>& comandos) {
    for (const std::string& sql : comandos) {
      Transaction t(&db);
      Query q(&t);
      q.setSql(sql);
      q.execute();
      t.commit();
    }
  }

  // Every row of the select through a forward dataset that reads ahead.
  std::vector<std::string> le(Transaction& t, const std::string& sql) {
    Query q(&t, Query::Mode::Forward);
    q.setReadAhead(true);
    q.setSql(sql);
    q.setParam("DESDE", Value::integer(0));
    q.open();
    std::vector<std::string> linhas;
    for (; !q.eof(); q.next()) linhas.push_back(q.field("ID").asString() + "|" + q.field("NOME").asString());
    q.close();
    return linhas;
  }

  static constexpr int kLinhas = 1000;
  static constexpr const char* kConsulta = "SELECT ID, NOME FROM PESSOAS WHERE ID > :DESDE ORDER BY ID";
  testsupport::TempDir dir;
  std::string file;
  Database db;
};

std::vector<std::string> esperadas(int n) {
  std::vector<std::string> linhas;
  for (int i = 1; i <= n; ++i) linhas.push_back(std::to_string(i) + "|NOME " + std::to_string(i));
  return linhas;
}

TEST_F(FbPrefetch, TheRowsComeThroughTheSecondConnection) {
  Transaction t(&db);
  const std::uint64_t antes = Prefetch::rowsHandedOver();
  EXPECT_EQ(le(t, kConsulta), esperadas(kLinhas));
  EXPECT_EQ(Prefetch::rowsHandedOver() - antes, static_cast<std::uint64_t>(kLinhas));
}

// What the engine refuses to the reader: start() comes back without it, and
// the dataset reads every row through its own connection.
TEST_F(FbPrefetch, AReaderTheEngineRefusesLeavesThePlainCursorEveryRow) {
  executa({"CREATE PROCEDURE LISTA RETURNS (ID INTEGER, NOME VARCHAR(40)) AS BEGIN "
           "INSERT INTO REGISTROS (ID) VALUES (0); "
           "FOR SELECT ID, NOME FROM PESSOAS ORDER BY ID INTO ID, NOME DO SUSPEND; END"});
  struct Caso {
    const char* nome;
    std::function<void()> antes, depois;
    std::string sql;
  };
  const Caso casos[] = {
      // A connect trigger refuses every new connection.
      {"connection refused",
       [this] {
         executa({"CREATE EXCEPTION RECUSADA 'conexao recusada'",
                  "CREATE TRIGGER RECUSA ON CONNECT AS BEGIN EXCEPTION RECUSADA; END"});
       },
       [this] { executa({"DROP TRIGGER RECUSA", "DROP EXCEPTION RECUSADA"}); }, kConsulta},
      // The link to the database's folder is gone: the path leads nowhere,
      // while the file stays open through the first connection.
      {"path gone", [this] { fs::remove(dir / "atalho"); },
       [this] { fs::create_directory_symlink(dir / "pasta", dir / "atalho"); }, kConsulta},
      // A select that writes before its first row: refused in the reader's
      // read-only transaction.
      {"statement refused", [] {}, [] {}, "SELECT ID, NOME FROM LISTA WHERE ID > :DESDE"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.antes();
    EXPECT_FALSE(Prefetch::start(db, c.sql, {Value::integer(0)}));
    Transaction t(&db);
    const std::uint64_t antes = Prefetch::rowsHandedOver();
    EXPECT_EQ(le(t, c.sql), esperadas(kLinhas));
    EXPECT_EQ(Prefetch::rowsHandedOver(), antes);
    t.rollback();
    c.depois();
  }
}

} // namespace
