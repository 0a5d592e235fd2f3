// The database layer against the real embedded engine, on small databases
// made by each test in a temporary folder.

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbStoredProcedure.h"
#include "platform/firebird/FbTransaction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace platform::fb;
using testsupport::cp;

namespace {

class FbLayer : public ::testing::Test {
protected:
  void SetUp() override {
    file = (dir / "t.fdb").string();
    Database::create(file);
    db.setFileName(file);
    db.setParams({"user_name=sysdba", "password=x"});
    db.connect();
    ddl("CREATE TABLE PESSOAS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), SIGLA CHAR(4), "
        "VALOR NUMERIC(18,4), TAXA DOUBLE PRECISION, NASC DATE, MOMENTO TIMESTAMP)");
  }

  void ddl(const std::string& sql) {
    Transaction t(&db);
    Query q(&t);
    q.setSql(sql);
    q.execute();
    t.commit();
  }

  void insere(Transaction& t, int id, const std::string& nome, const std::string& sigla = "") {
    Query q(&t);
    q.setSql("INSERT INTO PESSOAS (ID, NOME, SIGLA) VALUES (:ID, :NOME, :SIGLA)");
    q.setParam("ID", Value::integer(id));
    q.setParam("NOME", Value::text(nome));
    q.setParam("SIGLA", sigla.empty() ? Value::null() : Value::text(sigla));
    q.execute();
  }

  testsupport::TempDir dir;
  std::string file;
  Database db;
};

TEST_F(FbLayer, ValuesOfEveryKindGoInAndComeBackUnchanged) {
  Transaction t(&db);
  Query ins(&t);
  // Named and positional parameters in one statement; a name used twice.
  ins.setSql("INSERT INTO PESSOAS (ID, NOME, SIGLA, VALOR, TAXA, NASC, MOMENTO) "
             "VALUES (?, :NOME, :SIGLA, :VALOR, :TAXA, :NASC, :MOMENTO)");
  ins.setParam(0, Value::integer(7));
  ins.setParam("nome", Value::text(cp("João D'Ávila ção")));
  ins.setParam("SIGLA", Value::text("AB"));
  ins.setParam("VALOR", Value::real(1234.5678));
  ins.setParam("TAXA", Value::real(0.125));
  ins.setParam("NASC", Value::date(2010, 2, 28));
  ins.setParam("MOMENTO", Value::timestamp({2009, 12, 31, 23, 59, 58}));
  ins.execute();
  t.commit();

  Query q(&t);
  q.setSql("SELECT * FROM PESSOAS WHERE NOME = :N AND ID = :N2 + 0");
  q.setParam("N", Value::text(cp("João D'Ávila ção")));
  q.setParam("N2", Value::integer(7));
  q.open();
  ASSERT_FALSE(q.isEmpty());
  EXPECT_EQ(q.field("NOME").asString(), cp("João D'Ávila ção"));
  EXPECT_EQ(q.field("SIGLA").asString(), "AB");  // CHAR padding removed
  EXPECT_EQ(q.field("VALOR").asString(), "1234.5678");
  EXPECT_EQ(std::llround(q.field("VALOR").asDouble() * 10000), 12345678);
  EXPECT_DOUBLE_EQ(q.field("TAXA").asDouble(), 0.125);
  EXPECT_EQ(q.field("NASC").asString(), "28/02/2010");
  EXPECT_EQ(q.field("MOMENTO").asString(), "31/12/2009 23:59:58");
  EXPECT_EQ(q.field("momento").asDateTime().second, 58);
  EXPECT_THROW(q.field("NADA"), Error);

  // Exact texts of scaled numbers, and numbers read from texts.
  q.setSql("SELECT CAST(-0.0005 AS NUMERIC(18,4)) AS A, CAST(-12.5 AS NUMERIC(9,2)) AS B, ' 42 ' AS C, "
           "'x' AS D FROM RDB$DATABASE");
  q.open();
  EXPECT_EQ(q.field("A").asString(), "-0.0005");
  EXPECT_EQ(q.field("B").asString(), "-12.50");
  EXPECT_EQ(q.field("B").asInt64(), -13);  // half away from zero
  EXPECT_EQ(q.field("C").asInt(), 42);
  EXPECT_EQ(q.field("D").asInt(), 0);
}

// 18 and 19 digits do not fit in a double: every value goes in and comes
// back through parameters, columns, a comparison in the engine and a stored
// procedure's outputs without losing its last digit.
TEST_F(FbLayer, BigintAndNumericKeepEveryDigit) {
  ddl("CREATE TABLE EXATOS (ID INTEGER NOT NULL PRIMARY KEY, B BIGINT, N NUMERIC(18,4), D NUMERIC(18,2))");
  ddl("CREATE PROCEDURE ECOA (B BIGINT, N NUMERIC(18,4)) RETURNS (B2 BIGINT, N2 NUMERIC(18,4)) "
      "AS BEGIN B2 = B; N2 = N; END");
  struct Caso {
    std::int64_t bigint;
    std::int64_t numeric;  // ten-thousandths
    const char* texto;     // the NUMERIC(18,4) as text
  } casos[] = {
      {9007199254740993LL, 123456789012345678LL, "12345678901234.5678"},
      {-9007199254740993LL, -999999999999999999LL, "-99999999999999.9999"},
      {INT64_MAX, INT64_MAX, "922337203685477.5807"},
      {INT64_MIN, INT64_MIN, "-922337203685477.5808"},
      {1, 1, "0.0001"},
  };
  Transaction t(&db);
  Query ins(&t);
  ins.setSql("INSERT INTO EXATOS (ID, B, N, D) VALUES (:ID, :B, :N, :D)");
  int id = 0;
  for (const Caso& c : casos) {
    ins.setParam("ID", Value::integer(++id));
    ins.setParam("B", Value::integer(c.bigint));
    ins.setParam("N", Value::integer(c.numeric, -4));
    ins.setParam("D", Value::integer(123456789012345679LL, -2));
    ins.execute();
  }
  Query q(&t);
  q.setSql("SELECT * FROM EXATOS WHERE B = :B AND N = :N");
  StoredProcedure p(&t, "ECOA");
  p.prepare();
  id = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    ++id;
    q.setParam("B", Value::integer(c.bigint));
    q.setParam("N", Value::text(c.texto));
    q.open();
    ASSERT_FALSE(q.isEmpty()) << "the engine did not find the exact values";
    EXPECT_EQ(q.field("ID").asInt(), id);
    EXPECT_EQ(q.field("B").asInt64(), c.bigint);
    EXPECT_EQ(q.field("N").mantissa(), c.numeric);
    EXPECT_EQ(q.field("N").scale(), -4);
    EXPECT_EQ(q.field("N").asScaled(-4), c.numeric);
    EXPECT_EQ(q.field("N").asString(), c.texto);
    EXPECT_EQ(q.field("D").asString(), "1234567890123456.79");

    p.setParam("B", Value::integer(c.bigint));
    p.setParam("N", Value::integer(c.numeric, -4));
    p.execute();
    EXPECT_EQ(p.param("B2").asInt64(), c.bigint);
    EXPECT_EQ(p.param("N2").asString(), c.texto);
    EXPECT_EQ(p.param("N2").asScaled(-4), c.numeric);
  }

  // A value of fewer decimals is widened by the engine exactly; the cached
  // dataset tells neighbours apart that a double would merge.
  Query upd(&t);
  upd.setSql("UPDATE EXATOS SET N = :N WHERE ID = 1");
  upd.setParam("N", Value::integer(123456789012345679LL, -2));
  EXPECT_THROW(upd.execute(), Error);  // too wide for NUMERIC(18,4): refused, never rounded
  upd.setParam("N", Value::integer(12345678901234567LL, -3));
  upd.execute();
  q.setSql("SELECT ID, B, N FROM EXATOS ORDER BY ID");
  q.open();
  EXPECT_EQ(q.field("N").asString(), "12345678901234.5670");
  EXPECT_FALSE(q.locate("B", {Value::integer(9007199254740992LL)}));
  ASSERT_TRUE(q.locate("B", {Value::integer(-9007199254740993LL)}));
  EXPECT_EQ(q.field("ID").asInt(), 2);
  ASSERT_TRUE(q.locate("N", {Value::integer(1000, -7)}));
  EXPECT_EQ(q.field("ID").asInt(), 5);
}

// The engine reads a text only up to a NUL: the values set for the names
// after it have no place, and running the rest would delete every row.
TEST_F(FbLayer, ParameterCountTheEngineDisagreesWithThrows) {
  ddl("INSERT INTO PESSOAS (ID, NOME) VALUES (1, 'A')");
  Transaction t(&db);
  Query q(&t);
  q.setSql(std::string("DELETE FROM PESSOAS\0 WHERE ID = :ID", 35));
  ASSERT_EQ(q.paramCount(), 1);
  q.setParam("ID", Value::integer(2));
  try {
    q.execute();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(e.text().find("espera 0"), std::string::npos) << e.text();
  }
  EXPECT_FALSE(q.prepared());
  Query conta(&t);
  conta.setSql("SELECT COUNT(*) AS N FROM PESSOAS");
  conta.open();
  EXPECT_EQ(conta.field("N").asInt(), 1);

  // Quoted texts of every form and comments to either line end hold no
  // parameters.
  q.setSql("SELECT q'{it's :NAO ?}' AS A, 'b :NAO' AS B -- ?\r, CAST(:SIM AS INTEGER) AS C FROM RDB$DATABASE");
  ASSERT_EQ(q.paramCount(), 1);
  q.setParam("SIM", Value::integer(4));
  q.open();
  EXPECT_EQ(q.field("A").asString(), "it's :NAO ?");
  EXPECT_EQ(q.field("C").asInt(), 4);
}

TEST_F(FbLayer, NullsAreNullBothWays) {
  Transaction t(&db);
  insere(t, 1, "A");
  // One prepared statement run again with values and nulls in turn.
  Query ins(&t);
  ins.setSql("INSERT INTO PESSOAS (ID, NOME, VALOR, NASC) VALUES (:ID, :NOME, :VALOR, :NASC)");
  for (int i = 2; i < 6; ++i) {
    const bool nulo = i % 2 == 0;
    ins.setParam("ID", Value::integer(i));
    ins.setParam("NOME", nulo ? Value::null() : Value::text("B"));
    ins.setParam("VALOR", nulo ? Value::null() : Value::integer(15, -1));
    ins.setParam("NASC", nulo ? Value::null() : Value::date(2001, 1, 1));
    ins.execute();
  }
  Query soma(&t);
  soma.setSql("SELECT COUNT(NOME) AS N, SUM(VALOR) AS V, COUNT(NASC) AS D FROM PESSOAS WHERE ID > 1");
  soma.open();
  EXPECT_EQ(soma.field("N").asInt(), 2);
  EXPECT_EQ(soma.field("V").asString(), "3.0000");
  EXPECT_EQ(soma.field("D").asInt(), 2);
  Query q(&t);
  q.setSql("SELECT SIGLA, VALOR FROM PESSOAS WHERE ID = 1");
  q.open();
  EXPECT_TRUE(q.field("SIGLA").isNull());
  EXPECT_TRUE(q.field("VALOR").isNull());
  EXPECT_EQ(q.field("VALOR").asInt64(), 0);
}

TEST_F(FbLayer, CachedDatasetMovesWithBeginAndEndMarks) {
  struct Caso {
    int rows;
  };
  for (Caso c : {Caso{0}, Caso{1}, Caso{3}}) {
    SCOPED_TRACE(c.rows);
    ddl("DELETE FROM PESSOAS");
    Transaction t(&db);
    for (int i = 1; i <= c.rows; ++i) insere(t, i, "N" + std::to_string(i));
    Query q(&t, Query::Mode::Cached);
    q.setSql("SELECT ID FROM PESSOAS ORDER BY ID");
    q.open();
    EXPECT_EQ(q.recordCount(), c.rows);
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.eof(), c.rows == 0);
    std::vector<int> seen;
    while (!q.eof()) {
      seen.push_back(q.field("ID").asInt());
      q.next();
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.rows);
    if (c.rows == 0) continue;
    // Past the end it stays on the last row.
    EXPECT_EQ(q.field("ID").asInt(), c.rows);
    EXPECT_FALSE(q.bof());
    q.prior();
    q.prior();
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.field("ID").asInt(), 1);
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.field("ID").asInt(), c.rows);
  }
}

TEST_F(FbLayer, ForwardCursorStreamsRowsOnce) {
  Transaction t(&db);
  for (int i = 1; i <= 250; ++i) insere(t, i, "N");
  Query q(&t, Query::Mode::Forward);
  q.setSql("SELECT ID FROM PESSOAS ORDER BY ID");
  q.open();
  long sum = 0;
  int n = 0;
  for (; !q.eof(); q.next()) {
    sum += q.field("ID").asInt();
    ++n;
  }
  EXPECT_EQ(n, 250);
  EXPECT_EQ(sum, 250L * 251 / 2);
  EXPECT_THROW(q.prior(), Error);
  q.first();  // starts again
  EXPECT_EQ(q.field("ID").asInt(), 1);
}

// A row's values asked for at once are those its fields give, in column
// order, in both modes; none while the dataset is closed, empty, or after
// its transaction ended.
TEST_F(FbLayer, CurrentRowIsTheRowTheFieldsRead) {
  Transaction t(&db);
  for (int i = 1; i <= 3; ++i) insere(t, i, "N" + std::to_string(i));
  for (const Query::Mode modo : {Query::Mode::Forward, Query::Mode::Cached}) {
    SCOPED_TRACE(modo == Query::Mode::Forward ? "forward" : "cached");
    Query q(&t, modo);
    q.setSql("SELECT ID, NOME FROM PESSOAS WHERE ID >= :DESDE ORDER BY ID");
    q.setParam("DESDE", Value::integer(1));
    EXPECT_EQ(q.currentRow(), nullptr);
    q.open();
    std::vector<std::string> lidas;
    for (; !q.eof(); q.next()) {
      const std::vector<Value>* linha = q.currentRow();
      ASSERT_NE(linha, nullptr);
      ASSERT_EQ(linha->size(), 2u);
      EXPECT_EQ(&(*linha)[1], &q.field("NOME"));
      lidas.push_back((*linha)[0].asString() + " " + (*linha)[1].asString());
    }
    EXPECT_EQ(lidas, (std::vector<std::string>{"1 N1", "2 N2", "3 N3"}));
    if (modo == Query::Mode::Cached) {
      q.prior();
      ASSERT_NE(q.currentRow(), nullptr);
      EXPECT_EQ(q.currentRow()->at(0).asInt(), 2);
    }
    q.close();
    EXPECT_EQ(q.currentRow(), nullptr);
    q.setParam("DESDE", Value::integer(9));
    q.open();
    EXPECT_EQ(q.currentRow(), nullptr);
  }
  Query q(&t, Query::Mode::Cached);
  q.setSql("SELECT ID FROM PESSOAS");
  q.open();
  EXPECT_NE(q.currentRow(), nullptr);
  t.commit();
  EXPECT_EQ(q.currentRow(), nullptr);
}

// Rows read ahead on a connection of their own come out as the plain cursor
// gives them: several batches' worth, texts shorter and longer than the row
// before, nulls, a parameter; a reopen starts again, a close in the middle
// stops the reader, and the end lets the dataset's transaction go on.
TEST_F(FbLayer, ReadAheadGivesTheRowsOfThePlainCursor) {
  Transaction t(&db);
  for (int i = 1; i <= 1300; ++i) insere(t, i, i % 7 == 0 ? std::string(i % 40, 'x') : cp("Ação ") + std::to_string(i), i % 3 ? "S" : "");
  t.commit();
  auto read = [&](bool ahead, int stopAt) {
    Query q(&t, Query::Mode::Forward);
    q.setReadAhead(ahead);
    q.setSql("SELECT ID, NOME, SIGLA FROM PESSOAS WHERE ID > :DESDE ORDER BY ID");
    q.setParam("DESDE", Value::integer(5));
    q.open();
    std::vector<std::string> rows;
    for (; !q.eof() && static_cast<int>(rows.size()) != stopAt; q.next())
      rows.push_back(q.field("ID").asString() + "|" + q.field("NOME").asString() + "|" +
                     (q.field("SIGLA").isNull() ? "null" : q.field("SIGLA").asString()));
    if (stopAt < 0) {
      q.first();
      rows.push_back("again " + q.field("ID").asString());
    }
    q.close();
    return rows;
  };
  const std::vector<std::string> plain = read(false, -1);
  ASSERT_EQ(plain.size(), 1296u);
  EXPECT_EQ(read(true, -1), plain);
  EXPECT_EQ(read(true, 3), std::vector<std::string>(plain.begin(), plain.begin() + 3));
  EXPECT_TRUE(t.active());
  EXPECT_EQ(read(true, -1), plain);
}

// An error of the engine in the middle of the rows reaches the reader after
// the rows before it, as with the plain cursor.
TEST_F(FbLayer, ReadAheadPassesTheEnginesErrorAfterTheRowsBeforeIt) {
  Transaction t(&db);
  for (int i = 1; i <= 900; ++i) insere(t, i, "N");
  t.commit();
  for (const bool ahead : {false, true}) {
    Query q(&t, Query::Mode::Forward);
    q.setReadAhead(ahead);
    q.setSql("SELECT ID, 1 / (ID - 700) AS R FROM PESSOAS ORDER BY ID");
    q.open();
    int n = 0;
    try {
      for (; !q.eof(); q.next()) ++n;
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_NE(e.text().find("divide"), std::string::npos) << e.text();
    }
    EXPECT_EQ(n, 699) << ahead;
    q.close();
  }
}

TEST_F(FbLayer, ForwardCursorRowsCarryNothingOfTheRowBefore) {
  // A forward cursor reads each row over the one before: a long text, a
  // padded code, a number and a date give way to shorter texts and nulls,
  // and back again.
  Transaction t(&db);
  Query ins(&t);
  ins.setSql("INSERT INTO PESSOAS (ID, NOME, SIGLA, VALOR, NASC) VALUES (:ID, :NOME, :SIGLA, :VALOR, :NASC)");
  struct Linha {
    const char* nome;  // nullptr: NULL
    const char* sigla;
    std::int64_t valor;  // ten-thousandths; -1: NULL
  };
  const Linha linhas[] = {{"UM NOME BEM MAIS LONGO QUE OS OUTROS", "ABCD", 123456789},
                          {"B", "X", -1},
                          {nullptr, nullptr, 0},
                          {"", "AB", -1},
                          {"OUTRO NOME LONGO, COM VIRGULA", "Z", 999999999999900}};
  for (int i = 0; i < 5; ++i) {
    const Linha& l = linhas[i];
    ins.setParam("ID", Value::integer(i + 1));
    ins.setParam("NOME", l.nome ? Value::text(l.nome) : Value::null());
    ins.setParam("SIGLA", l.sigla ? Value::text(l.sigla) : Value::null());
    ins.setParam("VALOR", l.valor < 0 ? Value::null() : Value::integer(l.valor, -4));
    ins.setParam("NASC", i % 2 ? Value::null() : Value::date(2000 + i, 1 + i, 10 + i));
    ins.execute();
  }
  Query q(&t, Query::Mode::Forward);
  q.setSql("SELECT ID, NOME, SIGLA, VALOR, NASC FROM PESSOAS ORDER BY ID");
  q.open();
  int i = 0;
  for (; !q.eof(); q.next(), ++i) {
    SCOPED_TRACE(i);
    ASSERT_LT(i, 5);
    const Linha& l = linhas[i];
    EXPECT_EQ(q.field("ID").asInt(), i + 1);
    EXPECT_EQ(q.field("nome").isNull(), l.nome == nullptr);  // names in any case
    EXPECT_EQ(q.field("Nome").asString(), l.nome ? l.nome : "");
    EXPECT_EQ(q.field("SIGLA").isNull(), l.sigla == nullptr);
    EXPECT_EQ(q.field("SIGLA").asString(), l.sigla ? l.sigla : "");  // CHAR padding trimmed
    EXPECT_EQ(q.field("VALOR").isNull(), l.valor < 0);
    EXPECT_EQ(q.field("VALOR").asScaled(-4), l.valor < 0 ? 0 : l.valor);
    EXPECT_EQ(q.field("NASC").isNull(), i % 2 == 1);
    EXPECT_EQ(q.field("NASC").asDateTime().year, i % 2 ? 0 : 2000 + i);
  }
  EXPECT_EQ(i, 5);
  EXPECT_EQ(q.field("ID").asInt(), 5);  // past the end the last row stays
  EXPECT_EQ(q.fieldIndex("valor"), 3);
  EXPECT_EQ(q.fieldIndex("VALORES"), -1);
  EXPECT_THROW(q.field("VALORES"), Error);
}

TEST_F(FbLayer, LocateByFullOrPartialKeyWithOrWithoutCase) {
  Transaction t(&db);
  insere(t, 1, cp("ÁGUA"), "1");
  insere(t, 2, "Agua Viva", "2");
  insere(t, 3, cp("água"), "2");
  Query q(&t);
  q.setSql("SELECT * FROM PESSOAS ORDER BY ID");
  q.open();
  struct Caso {
    std::string campos;
    std::vector<Value> valores;
    LocateOptions op;
    int esperado;  // 0 = not found
  } casos[] = {
      {"NOME", {Value::text(cp("água"))}, {}, 3},
      {"NOME", {Value::text(cp("água"))}, {.caseInsensitive = true}, 1},
      {"NOME", {Value::text("Agua")}, {}, 0},
      {"NOME", {Value::text("Agua")}, {.partialKey = true}, 2},
      {"SIGLA;NOME", {Value::text("2"), Value::text(cp("ÁG"))}, {.caseInsensitive = true, .partialKey = true}, 3},
      {"ID; SIGLA", {Value::text("2"), Value::text("2")}, {}, 2},
      {"ID", {Value::integer(9)}, {}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campos + " -> " + std::to_string(c.esperado));
    q.first();
    const bool achou = q.locate(c.campos, c.valores, c.op);
    EXPECT_EQ(achou, c.esperado != 0);
    if (achou) EXPECT_EQ(q.field("ID").asInt(), c.esperado);
    else EXPECT_EQ(q.field("ID").asInt(), 1);  // not moved
  }
}

TEST_F(FbLayer, DatasetClosesWhenItsTransactionEndsAndReopensCleanly) {
  Transaction t(&db, {"read_committed", "rec_version", "nowait"});
  insere(t, 1, "A");
  Query cached(&t, Query::Mode::Cached);
  cached.setSql("SELECT ID FROM PESSOAS");
  Query forward(&t, Query::Mode::Forward);
  forward.setSql("SELECT ID FROM PESSOAS");
  cached.open();
  forward.open();
  t.commitRetaining();
  EXPECT_TRUE(cached.isOpen());
  EXPECT_TRUE(forward.isOpen());
  t.commit();
  EXPECT_FALSE(cached.isOpen());
  EXPECT_FALSE(forward.isOpen());
  EXPECT_TRUE(forward.field("ID").isNull());
  forward.next();  // never touches the dead cursor
  cached.open();
  forward.open();
  EXPECT_EQ(cached.field("ID").asInt(), 1);
  EXPECT_EQ(forward.field("ID").asInt(), 1);
  // A reconnection prepares statements again.
  db.disconnect(platform::fb::Database::EndAction::Commit);
  EXPECT_FALSE(cached.isOpen());
  db.connect();
  cached.open();
  EXPECT_EQ(cached.field("ID").asInt(), 1);
}

TEST_F(FbLayer, DatasetsOutliveTheirTransactionAndConnectionSafely) {
  auto outra = std::make_unique<Database>(file);
  outra->connect();
  auto t = std::make_unique<Transaction>(outra.get());
  insere(*t, 1, "A");
  Query forward(t.get(), Query::Mode::Forward), cached(t.get());
  forward.setSql("SELECT ID FROM PESSOAS");
  cached.setSql("SELECT ID FROM PESSOAS");
  forward.open();
  cached.open();
  t.reset();  // the owner freed the transaction first
  EXPECT_FALSE(forward.isOpen());
  EXPECT_THROW(cached.open(), Error);
  auto t2 = std::make_unique<Transaction>(outra.get());
  cached.setTransaction(t2.get());
  cached.open();
  EXPECT_EQ(cached.recordCount(), 0);  // the insert was rolled back
  outra.reset();  // and then the connection
  EXPECT_FALSE(cached.isOpen());
  EXPECT_THROW(cached.open(), Error);
}

TEST_F(FbLayer, RollbackDiscardsAndNowaitReportsTheConflict) {
  {
    Transaction t(&db);
    insere(t, 1, "A");
    t.rollback();
  }
  Transaction leitura(&db);
  Query conta(&leitura);
  conta.setSql("SELECT COUNT(*) AS TOTAL FROM PESSOAS");
  conta.open();
  EXPECT_EQ(conta.field("Total").asInt(), 0);
  leitura.commit();

  ddl("INSERT INTO PESSOAS (ID, NOME) VALUES (1, 'A')");
  Transaction a(&db, {"read_committed", "rec_version", "nowait"});
  Transaction b(&db, {"read_committed", "rec_version", "nowait"});
  Query ua(&a), ub(&b);
  ua.setSql("UPDATE PESSOAS SET NOME = 'B' WHERE ID = 1");
  ub.setSql("UPDATE PESSOAS SET NOME = 'C' WHERE ID = 1");
  ua.execute();
  try {
    ub.execute();
    FAIL() << "no conflict";
  } catch (const Error& e) {
    EXPECT_EQ(e.sqlCode(), -913);
    EXPECT_EQ(e.gdsCode(), 335544336);  // update conflict (isc_deadlock)
    EXPECT_NE(e.text().find("conflict"), std::string::npos) << e.text();
  }
}

TEST_F(FbLayer, ErrorsCarryTheEngineCodesAndText) {
  Transaction t(&db);
  Query q(&t);
  q.setSql("SELECT * FROM NAO_EXISTE");
  try {
    q.open();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.sqlCode(), -204);
    EXPECT_EQ(e.gdsCode(), 335544569);  // dynamic SQL error
    EXPECT_NE(e.text().find("NAO_EXISTE"), std::string::npos) << e.text();
    EXPECT_FALSE(e.outOfMemory());
  }
  Database ausente((dir / "nada.fdb").string());
  EXPECT_THROW(ausente.connect(), Error);
  EXPECT_FALSE(ausente.connected());
  EXPECT_THROW(Transaction(&db, {"sem_sentido"}).start(), Error);

  // The layer's own texts reach the message boxes in CP1252, as the engine's do.
  try {
    Transaction(&db, {"sem_sentido"}).start();
  } catch (const Error& e) {
    EXPECT_EQ(e.text(), cp("Parâmetro de transação desconhecido: sem_sentido"));
  }
  Query unidirecional(&t, Query::Mode::Forward);
  unidirecional.setSql("SELECT 1 FROM RDB$DATABASE");
  unidirecional.open();
  try {
    unidirecional.prior();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), cp("Operação não permitida num conjunto unidirecional."));
  }
}

// Each failure of the engine names the database it happened on, so that a
// caller far from the step can tell which of its databases failed.
TEST_F(FbLayer, EngineFailuresNameTheirDatabase) {
  ddl("CREATE EXCEPTION RECUSADA 'recusada'");
  ddl("CREATE TRIGGER RECUSA_99 ON TRANSACTION COMMIT AS BEGIN "
      "IF (EXISTS (SELECT 1 FROM PESSOAS WHERE ID = 99)) THEN EXCEPTION RECUSADA; END");
  Database ausente((dir / "nada.fdb").string());
  struct Caso {
    const char* passo;
    std::function<void()> falha;
    std::string arquivo;
  };
  const Caso casos[] = {
      {"prepare",
       [&] {
         Transaction t(&db);
         Query q(&t);
         q.setSql("SELECT * FROM NAO_EXISTE");
         q.open();
       },
       file},
      {"execute",
       [&] {
         Transaction t(&db);
         insere(t, 1, "A");
         insere(t, 1, "B");
       },
       file},
      {"commit",
       [&] {
         Transaction t(&db);
         insere(t, 99, "X");
         t.commit();
       },
       file},
      {"connect", [&] { ausente.connect(); }, ausente.fileName()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.passo);
    try {
      c.falha();
      ADD_FAILURE() << "no failure";
    } catch (const Error& e) {
      EXPECT_EQ(e.database(), c.arquivo) << e.text();
    }
  }
}

TEST_F(FbLayer, StoredProcedureByNameAndPositionWithOutputs) {
  ddl("CREATE PROCEDURE SOMA (A INTEGER, B NUMERIC(18,4), NOME VARCHAR(20)) "
      "RETURNS (TOTAL NUMERIC(18,4), ECO VARCHAR(20)) AS BEGIN TOTAL = A + B; ECO = NOME || '!'; END");
  Transaction t(&db);
  StoredProcedure p(&t, "soma");
  p.prepare();
  ASSERT_EQ(p.paramCount(), 5);
  EXPECT_EQ(p.inputCount(), 3);
  EXPECT_EQ(p.paramName(0), "A");
  EXPECT_EQ(p.paramName(3), "TOTAL");
  p.setParam(0, Value::integer(2));
  p.setParam("B", Value::real(0.25));
  p.setParam("NOME", Value::text(cp("ação")));
  p.setParam("TOTAL", Value::integer(99));  // an output: ignored
  p.execute();
  EXPECT_DOUBLE_EQ(p.param("TOTAL").asDouble(), 2.25);
  EXPECT_EQ(p.param(4).asString(), cp("ação!"));
  EXPECT_THROW(p.setParam("NADA", Value::null()), Error);

  StoredProcedure ausente(&t, "NAO_HA");
  EXPECT_THROW(ausente.prepare(), Error);
}

// Changes not yet committed wait in the engine's cache; writePages puts them
// in the file, where another reader of it finds them.
TEST_F(FbLayer, WritePagesPutsPendingChangesInTheFile) {
  const std::string marca = "MARCA-DE-PAGINA-GRAVADA";
  Transaction t(&db);
  insere(t, 1, marca);
  auto noArquivo = [&] { return testsupport::readFile(file).find(marca) != std::string::npos; };
  EXPECT_FALSE(noArquivo());
  db.writePages();
  EXPECT_TRUE(noArquivo());
  t.commit();
}

// A file removed, moved or replaced while connected still takes the
// engine's writes. The connection tells where the file stands against its
// name, and the file it kept, read after the connection ended, is a sound
// database with every commit; a copy never takes a name that is taken.
TEST_F(FbLayer, AFileThatLostItsPlaceIsToldAndItsDataCopiedOut) {
  using State = FilePlace::State;
  struct Caso {
    const char* nome;
    std::function<void(const std::string&)> acao;
    State estado;
    bool nomeTomado;
    const char* movidoPara;  // under dir, or none
  };
  std::filesystem::create_directories(dir / "outra");
  const std::string outro = (dir / "outro.fdb").string();
  const Caso casos[] = {
      {"no lugar", [](const std::string&) {}, State::AtName, false, nullptr},
      {"apagado", [](const std::string& f) { std::filesystem::remove(f); }, State::Removed, false, nullptr},
      {"movido", [&](const std::string& f) { std::filesystem::rename(f, dir / "outra" / "movido.fdb"); },
       State::Moved, false, "outra/movido.fdb"},
      {"substituido",
       [&](const std::string& f) {
         Database::create(outro);
         std::filesystem::rename(outro, f);
       },
       State::Removed, true, nullptr},
      {"movido e substituido",
       [&](const std::string& f) {
         std::filesystem::rename(f, dir / "outra" / "levado.fdb");
         Database::create(outro);
         std::filesystem::rename(outro, f);
       },
       State::Moved, true, "outra/levado.fdb"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string arquivo = (dir / ("c" + std::to_string(++n) + ".fdb")).string();
    Database::create(arquivo);
    ASSERT_EQ(::chmod(arquivo.c_str(), 0640), 0);
    Database banco(arquivo);
    banco.setParams({"user_name=sysdba", "password=x"});
    banco.connect();
    {
      Transaction t(&banco);
      Query q(&t);
      q.setSql("CREATE TABLE T (N INTEGER)");
      q.execute();
      t.commit();
    }
    auto insere = [&](int v) {
      Transaction t(&banco);
      Query q(&t);
      q.setSql("INSERT INTO T (N) VALUES (" + std::to_string(v) + ")");
      q.execute();
      t.commit();
    };
    insere(1);
    c.acao(arquivo);
    const FilePlace lugar = banco.filePlace();
    EXPECT_EQ(lugar.state, c.estado);
    EXPECT_EQ(lugar.nameTaken, c.nomeTomado);
    EXPECT_EQ(lugar.movedTo, c.movidoPara ? (dir / c.movidoPara).string() : std::string());
    insere(2);  // after the loss: into the file the engine has open
    const KeptFile guardado = banco.keepFile();
    ASSERT_TRUE(guardado.valid());
    banco.disconnect(Database::EndAction::Commit);
    EXPECT_FALSE(banco.filePlace().nameTaken);  // not connected: nothing to say

    const std::string copia = arquivo + ".copia";
    ASSERT_EQ(guardado.copyTo(copia), 0);
    EXPECT_EQ(guardado.copyTo(copia), EEXIST);
    EXPECT_EQ(guardado.copyTo((dir / "nao-ha" / "x.fdb").string()), ENOENT);
    struct stat st {};
    ASSERT_EQ(::stat(copia.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    Database lida(copia);
    lida.setParams({"user_name=sysdba", "password=x"});
    lida.connect();
    Transaction t(&lida);
    Query q(&t);
    q.setSql("SELECT COUNT(*) AS C, SUM(N) AS S FROM T");
    q.open();
    EXPECT_EQ(q.field("C").asInt(), 2);
    EXPECT_EQ(q.field("S").asInt(), 3);
    q.close();
    t.commit();
    lida.disconnect(Database::EndAction::Commit);
  }
  // Nothing of a copy is left behind under another name.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
}

// A file whose name cannot be looked up (a folder of its path that loops,
// as a drive that does not answer): removed when no name is left to it,
// else not known.
TEST_F(FbLayer, AFileWithNoNameLeftIsRemovedWhereItsNameCannotBeLookedUp) {
  using State = FilePlace::State;
  for (const bool apaga : {true, false}) {
    SCOPED_TRACE(apaga ? "removed" : "moved");
    const std::filesystem::path pasta = dir / (apaga ? "apagado" : "movido");
    std::filesystem::create_directories(pasta);
    const std::string arquivo = (pasta / "c.fdb").string();
    Database::create(arquivo);
    Database banco(arquivo);
    banco.setParams({"user_name=sysdba", "password=x"});
    banco.connect();
    if (apaga) std::filesystem::remove(arquivo);
    else std::filesystem::rename(arquivo, dir / "fora.fdb");
    std::filesystem::rename(pasta, dir / "longe");
    std::filesystem::create_directory_symlink(pasta, pasta);
    EXPECT_EQ(banco.filePlace().state, apaga ? State::Removed : State::Unknown);
    banco.disconnect(Database::EndAction::Rollback);
    std::filesystem::remove(pasta);
    std::filesystem::remove_all(dir / "longe");
  }
}

} // namespace
