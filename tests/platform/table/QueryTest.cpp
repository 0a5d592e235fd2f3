// Local SQL over table files: joins through attached files, parameters by
// name and position, and the local-SQL habits of the programs (double-quoted
// constants, "+" on texts, ".db" names, IS NULL for blank fields).
#include "platform/table/Database.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform::table;
using testsupport::cp;

namespace {

// Runs SQL statements through Query on two small tables that are written anew for each test, and
// checks the rows, counts and errors that come back. SetUp fills the tables through Table cursors,
// so the queries read what the table layer stored. A test gives the statement as lines, sets its
// parameters, then calls open for a result set or execSql for a change. The expected figures all
// follow from three establishments and four employment rows, so a change to those rows alters the
// results of several tests.
class QueryTest : public ::testing::Test {
protected:
  testsupport::TempDir dir;
  // Built from the folder's path, so it has to stay declared after dir: members are constructed in
  // this order and destroyed in reverse, which keeps the folder in place for as long as the
  // database is.
  Database db{"GDLUMO", dir.path()};

  void SetUp() override {
    // Created as "BD8Emp" but opened as "Bd8emp" below and spelled both ways in the statements, so
    // every test also relies on table names being matched without regard to case.
    db.createTable("BD8Emp", {{{"AnBase", FieldType::Text, 4},
                               {"CoCgcCeiEstabelecimento", FieldType::Text, 14},
                               {"NuPrefixoEstabelecimento", FieldType::Text, 2},
                               {"NoRazaoEstabelecimento", FieldType::Text, 52},
                               {"InLumoNegEstabelecimento", FieldType::Text, 1}},
                              {{"Main", {"AnBase", "CoCgcCeiEstabelecimento", "NuPrefixoEstabelecimento"}, true}}});
    db.createTable("Bd8vinc", {{{"AnBase", FieldType::Text, 4},
                                {"CoCgcCeiEstabelecimento", FieldType::Text, 14},
                                {"NuPrefixoEstabelecimento", FieldType::Text, 2},
                                {"CoPisPasepEmpregado", FieldType::Text, 11},
                                {"NoEmpregado", FieldType::Text, 52},
                                {"CoNacionalidade", FieldType::Text, 2}},
                               {}});
    Table emp(db, "Bd8emp");
    emp.open();
    using Linha = std::tuple<std::string, std::string, std::string, std::string>;
    // BETA has the blank prefix that the IS NULL and join tests need, GAMA AÇÃO has accented
    // letters and an inscription starting with 0033 for the like test, and only BETA is flagged
    // "1".
    for (auto [insc, pref, nome, neg] : {Linha{"11111111000191", "01", "ALFA", "0"},
                                         Linha{"22222222000191", "", "BETA", "1"},
                                         Linha{"0033333333333", "01", cp("GAMA AÇÃO"), "0"}}) {
      emp.insert();
      emp.setValue("AnBase", "2009");
      emp.setValue("CoCgcCeiEstabelecimento", insc);
      emp.setValue("NuPrefixoEstabelecimento", pref);
      emp.setValue("NoRazaoEstabelecimento", nome);
      emp.setValue("InLumoNegEstabelecimento", neg);
      emp.post();
    }
    Table vinc(db, "Bd8vinc");
    vinc.open();
    // Three rows belong to ALFA, one to BETA and none to GAMA AÇÃO, which gives the outer join an
    // establishment without a match. NoEmpregado is left unset.
    for (auto [insc, pref, pis, nac] : {std::tuple{"11111111000191", "01", "10000000001", "10"},
                                        std::tuple{"11111111000191", "01", "10000000002", "23"},
                                        std::tuple{"11111111000191", "01", "10000000003", "10"},
                                        std::tuple{"22222222000191", "", "10000000004", "41"}}) {
      vinc.insert();
      vinc.setValue("AnBase", "2009");
      vinc.setValue("CoCgcCeiEstabelecimento", insc);
      vinc.setValue("NuPrefixoEstabelecimento", pref);
      vinc.setValue("CoPisPasepEmpregado", pis);
      vinc.setValue("CoNacionalidade", nac);
      vinc.post();
    }
  }
};

TEST_F(QueryTest, CountsWithParametersByNameAndByPosition) {
  Query q(db);
  q.setSql({"select count(*)", "from BD8Vinc", "where  AnBase= :sAnoBase  and",
            "CoCGCCEIEstabelecimento= :sInscricao  and", "NuPrefixoEstabelecimento= :sPrefixo  and",
            "CoNacionalidade <> '10'"});
  EXPECT_EQ(q.paramNames(), (std::vector<std::string>{"sAnoBase", "sInscricao", "sPrefixo"}));
  // Positions count from zero, in the order paramNames lists them. Of ALFA's nationalities 10, 23
  // and 10 just one differs from '10', hence the count of 1.
  q.setParam(0, "2009");
  q.setParam(1, "11111111000191");
  q.setParam(2, "01");
  q.open();
  EXPECT_EQ(q.intValue("COUNT(*)"), 1);
  q.setParam("SANOBASE", "2008"); // names are compared without regard to case
  // Opening again runs the statement with the new year, while the other two parameters keep the
  // values set by position.
  q.open();
  EXPECT_EQ(q.intValue("COUNT(*)"), 0);
}

TEST_F(QueryTest, UnsetParameterIsAnErrorAndValuesAreNeverPastedIntoTheText) {
  Query q(db);
  q.setSql({"select NoRazaoEstabelecimento from BD8Emp where NoRazaoEstabelecimento = :nome"});
  EXPECT_THROW(q.open(), TableError);
  // As part of the statement, the quotes would end the constant and '1'='1' would hold for all
  // three rows. No row at all shows that the text was compared as a plain value.
  q.setParam("nome", "x' or '1'='1");
  q.open();
  EXPECT_EQ(q.recordCount(), 0);
  q.setParam("nome", cp("GAMA AÇÃO"));
  q.open();
  ASSERT_EQ(q.recordCount(), 1);
  EXPECT_EQ(q.value("NoRazaoEstabelecimento"), cp("GAMA AÇÃO"));
}

TEST_F(QueryTest, JoinsAcrossTableFilesWithOuterJoinAndOrder) {
  Query q(db);
  q.setSql({"select Empresa.NoRazaoEstabelecimento, count(Vinculo.CoPisPasepEmpregado) as n",
            "from \"Bd8emp.DB\" Empresa left join Bd8vinc.db Vinculo",
            "on Vinculo.CoCgcCeiEstabelecimento = Empresa.CoCgcCeiEstabelecimento",
            "and Vinculo.NuPrefixoEstabelecimento = Empresa.NuPrefixoEstabelecimento",
            "where Empresa.AnBase =:sAnoBase and (Vinculo.AnBase =:sAnoBase or Vinculo.AnBase IS NULL)",
            "group by Empresa.NoRazaoEstabelecimento order by Empresa.NoRazaoEstabelecimento"});
  // One call fills both places where :sAnoBase stands.
  q.setParam("sAnoBase", "2009");
  q.open();
  std::vector<std::pair<std::string, long long>> rows;
  for (q.first(); !q.eof(); q.next()) rows.emplace_back(q.value("NoRazaoEstabelecimento"), q.intValue("n"));
  // BETA's 1 shows that two blank prefixes match in a join, although a blank field also answers to
  // IS NULL. GAMA AÇÃO is kept by the "Vinculo.AnBase IS NULL" branch, and its count is 0 because
  // count of a column skips nulls.
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, long long>>{
                      {"ALFA", 3}, {"BETA", 1}, {cp("GAMA AÇÃO"), 0}}));
}

// Key rows given with the statement: made again for every run, CP1252
// texts with quotes kept as they are, gone after clearSql.
TEST_F(QueryTest, TemporaryTableOfKeysJoinsWithTheTables) {
  Query q(db);
  q.setTempTable("Marcados", {"Pis", "Nome"}, {{"10000000003", cp("D'ÁVILA")}, {"10000000001", "x' or '1'='1"}});
  q.setSql({"select M.Nome, V.CoPisPasepEmpregado from Bd8vinc V, Marcados M",
            "where M.Pis = V.CoPisPasepEmpregado order by V.CoPisPasepEmpregado"});
  // The second round would fail or return doubled rows if the key table of the first run were
  // still there. The keys are given as 3 then 1, so the expected order comes from the order by.
  for (int vez = 0; vez < 2; ++vez) {
    q.open();
    std::vector<std::string> nomes;
    for (q.first(); !q.eof(); q.next()) nomes.push_back(q.value("Nome"));
    EXPECT_EQ(nomes, (std::vector<std::string>{"x' or '1'='1", cp("D'ÁVILA")}));
  }
  q.setTempTable("MARCADOS", {"Pis", "Nome"}, {});  // the same table, by any case
  // The statement is still the earlier join; only its key rows were replaced, by none.
  q.open();
  EXPECT_EQ(q.recordCount(), 0);
  q.clearSql();
  q.setSql({"select count(*) from Marcados"});
  EXPECT_THROW(q.open(), TableError);
}

TEST_F(QueryTest, ASelectAllJoinKeepsRepeatedNamesReadByPosition) {
  Query q(db);
  q.setSql({"select * from Bd8emp Empresa, Bd8vinc Vinculo",
            "where Empresa.CoCgcCeiEstabelecimento = Vinculo.CoCgcCeiEstabelecimento",
            "and Vinculo.CoPisPasepEmpregado = :pis"});
  q.setParam("pis", "10000000004");
  q.open();
  const auto& names = q.fieldNames();
  // Five columns of Bd8emp come first, then six of Bd8vinc. Position 5 is therefore the second
  // AnBase, under its plain name, and position 8 (5 + 3) is CoPisPasepEmpregado.
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names[0], "AnBase");
  EXPECT_EQ(names[5], "AnBase");
  EXPECT_EQ(q.valueAt(1), "22222222000191");
  EXPECT_EQ(q.valueAt(2), "");  // a blank prefix
  EXPECT_EQ(q.valueAt(8), "10000000004");
  EXPECT_EQ(q.valueAt(11), "");  // past the last column
  EXPECT_EQ(q.valueAt(-1), "");
  q.next();
  EXPECT_TRUE(q.eof());
  // A valid position also reads as empty once the cursor has passed the last row.
  EXPECT_EQ(q.valueAt(1), "");
}

TEST_F(QueryTest, LocalSqlHabitsOfThePrograms) {
  struct Case {
    std::vector<std::string> sql;
    // Names in the order the query returns them, so a case that expects more than one row needs an
    // order by.
    std::vector<std::string> expected;
  };
  // In the like cases the joined pattern decides: "00"+:anBase gives 002009, which has no wildcard
  // and equals no inscription, while "00"+'33'+"%" gives 0033% and finds 0033333333333.
  const Case cases[] = {
      // Text constants in double quotes.
      {{"Select NoRazaoEstabelecimento from BD8Emp where anBase= :anBase",
        " and InLumoNegEstabelecimento = \"0\"", " order by NoRazaoEstabelecimento"},
       {"ALFA", cp("GAMA AÇÃO")}},
      // A blank field is null.
      {{"select NoRazaoEstabelecimento from BD8Emp where anBase= :anBase",
        "and NuPrefixoEstabelecimento is null"},
       {"BETA"}},
      {{"select NoRazaoEstabelecimento from BD8Emp where anBase= :anBase",
        "and NuPrefixoEstabelecimento IS NOT NULL order by 1"},
       {"ALFA", cp("GAMA AÇÃO")}},
      // "+" joins texts; like is a prefix search.
      {{"select NoRazaoEstabelecimento from BD8Emp where anBase= :anBase",
        "and CoCgcCeiEstabelecimento like \"00\"+:anBase"},
       {}},
      {{"select NoRazaoEstabelecimento from BD8Emp where anBase= :anBase",
        "and CoCgcCeiEstabelecimento like \"00\"+'33'+\"%\""},
       {cp("GAMA AÇÃO")}},
      // like is case-sensitive.
      {{"select NoRazaoEstabelecimento from BD8Emp where anBase= :anBase", "and NoRazaoEstabelecimento like 'al%'"},
       {}},
  };
  for (const auto& c : cases) {
    Query q(db);
    q.setSql(c.sql);
    // Set for every case without a check, so each statement in the table has to contain :anBase.
    q.setParam("anBase", "2009");
    q.open();
    std::vector<std::string> names;
    for (q.first(); !q.eof(); q.next()) names.push_back(q.value("NoRazaoEstabelecimento"));
    EXPECT_EQ(names, c.expected) << q.sqlText();
  }
}

TEST_F(QueryTest, AlterTableAddsAColumnReadBackByTheCursor) {
  Query fields(db);
  fields.setSql({"select * from Bd8Emp"});
  fields.open();
  EXPECT_FALSE(fields.hasField("TxtCnae"));
  Query alter(db);
  alter.setSql({"alter table \"Bd8emp.DB\" add TxtCnae character(200)"});
  // The select opened above has not been closed, and the column must be added all the same.
  alter.execSql();
  // Run again so that "select *" takes in the new column; rows stored before the change read as
  // blank in it.
  fields.open();
  EXPECT_TRUE(fields.hasField("TxtCnae"));
  EXPECT_EQ(fields.value("TxtCnae"), "");

  auto s = db.structure("bd8emp");
  ASSERT_NE(s.field("TxtCnae"), nullptr);
  EXPECT_EQ(s.field("TxtCnae")->size, 200);
  Table t(db, "Bd8emp");
  t.open();
  t.edit();
  // Longer than the 200 characters declared, to show that the value is cut to the field's size
  // rather than refused.
  t.setValue("TxtCnae", std::string(250, 'x'));
  t.post();
  EXPECT_EQ(t.value("TxtCnae").size(), 200u);

  Query update(db);
  update.setSql({"update Bd8emp set InLumoNegEstabelecimento = :v where AnBase = :a"});
  update.setParam("v", "1");
  update.setParam("a", "2009");
  // Counts the rows the where clause matched, not the values that changed: BETA already held "1"
  // and is still among the three.
  EXPECT_EQ(update.execSql(), 3);
}

TEST_F(QueryTest, UnknownTableIsAnEngineError) {
  Query q(db);
  q.setSql({"select * from Te8ErrWa"});
  // The error comes when the statement is run, as with an unset parameter; setSql takes the text
  // without complaint.
  EXPECT_THROW(q.open(), TableError);
}

} // namespace
