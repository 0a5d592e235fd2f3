// The shipped control database: the withholding codes against the rules
// that name them, the states, the catalogue procedures, and the SQL texts
// of the program running unchanged on it.

#include "BancosTeste.h"

#include "platform/firebird/FbStoredProcedure.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using bancosteste::ProgramaComBancos;
namespace fb = platform::fb;

namespace {

// One row of CODRET, held as text. The order of the members is the order in which codigos() fills
// them; since they are all strings, a swapped pair would still compile and put values under the
// wrong names.
struct Codigo {
  std::string ano, codigo, anexo, pfpj, resumo, regime, deducao, in4, subjudice, nat;
};

// Gives each test its own connection to Vesk.FDB and one transaction, which the test's queries and
// procedures share. The base SetUp runs first and its TearDown last, so the connection lives
// within what the base sets up.
class BancoControleTest : public ProgramaComBancos {
protected:
  void SetUp() override {
    ProgramaComBancos::SetUp();
    db = std::make_unique<fb::Database>((dados() / "Vesk.FDB").string());
    db->connect();
    t = std::make_unique<fb::Transaction>(db.get());
  }
  void TearDown() override {
    // The transaction was made on the raw pointer of db, so it has to go first; the other order
    // would leave it pointing at a destroyed database.
    t.reset();
    db.reset();
    ProgramaComBancos::TearDown();
  }

  // Reads the whole table into memory so that the tests can go over it several times without the
  // query. An empty table gives an empty vector.
  std::vector<Codigo> codigos() {
    fb::Query q(t.get());
    q.setSql("SELECT * FROM CODRET ORDER BY ANO, COD_RETENCAO, ANEXO");
    q.open();
    std::vector<Codigo> r;
    for (int i = 0; i < q.recordCount(); ++i, q.next()) {
      // Reads from the row the query stands on, so a row is copied in full before the loop's
      // q.next() moves on.
      auto f = [&](const char* n) { return q.field(n).asString(); };
      r.push_back({f("ANO"), f("COD_RETENCAO"), f("ANEXO"), f("PF_PJ_AMBOS"), f("RESUMO"), f("REGIME"),
                   f("DEDUCAO"), f("IN4"), f("SUBJUDICE"), f("NAT_DECLARANTE")});
    }
    return r;
  }

  std::unique_ptr<fb::Database> db;
  std::unique_ptr<fb::Transaction> t;
};

// True when each character of the text is one of those permitted, in whatever order or number. An
// empty text passes, so a column that must be filled needs its own check for emptiness.
bool soDe(const std::string& texto, const std::string& permitidos) {
  return texto.find_first_not_of(permitidos) == std::string::npos;
}

TEST_F(BancoControleTest, EveryCodeRowIsWellFormed) {
  const auto linhas = codigos();
  // Stops here on a short table; with no rows the loop below would check nothing and pass.
  ASSERT_GT(linhas.size(), 200u);
  for (const Codigo& c : linhas) {
    SCOPED_TRACE(c.ano + " " + c.codigo + " " + c.anexo);
    // Compared as text, which for years of four digits gives the same order as numbers.
    EXPECT_GE(c.ano, "2004");
    EXPECT_LE(c.ano, "2010");
    EXPECT_EQ(c.codigo.size(), 4u);
    EXPECT_TRUE(soDe(c.codigo, "0123456789"));
    EXPECT_TRUE(c.anexo == "0" || c.anexo == "1" || c.anexo == "2");
    EXPECT_TRUE(c.pfpj == "F" || c.pfpj == "J" || c.pfpj == "A");
    EXPECT_FALSE(c.resumo.empty());
    // May be empty, unlike NAT_DECLARANTE below, which is also checked for at least one character.
    EXPECT_TRUE(soDe(c.deducao, "T1234"));
    EXPECT_TRUE(c.in4 == "T" || c.in4 == "F");
    EXPECT_TRUE(c.subjudice == "T" || c.subjudice == "F");
    EXPECT_FALSE(c.nat.empty());
    EXPECT_TRUE(soDe(c.nat, "0123456789"));
    EXPECT_FALSE(c.regime.empty());
  }
}

// The rules of the program that name codes, checked against the table.
TEST_F(BancoControleTest, CodesFollowTheRulesThatNameThem) {
  // Rows of one code on several sheets share a key: 5936 of 2006 keeps its rows of sheets 0 and 2
  // together.
  std::map<std::string, std::vector<Codigo>> porAnoCodigo;  // "2006 5936" -> rows
  for (const Codigo& c : codigos()) porAnoCodigo[c.ano + " " + c.codigo].push_back(c);
  // A code missing in a year gives an empty vector, not an error, because operator[] adds the key.
  // The result is a copy, so the loops below may run over it directly.
  auto linhas = [&](int ano, const char* codigo) { return porAnoCodigo[std::to_string(ano) + " " + codigo]; };
  // The distinct sheets of a code in a year; a missing code gives an empty set, which fails the
  // comparisons below.
  auto folhas = [&](int ano, const char* codigo) {
    std::set<std::string> s;
    for (const Codigo& c : linhas(ano, codigo)) s.insert(c.anexo);
    return s;
  };

  // Codes named by the item rules, messages and edge cases exist every year,
  // so that their own rule (not "unknown code") is what the user sees.
  const char* nomeados[] = {"0561", "0588", "1708", "3223", "3249", "3251", "3426", "5706", "5928",
                            "5936", "6799", "6875", "6883", "6891", "6904", "8045", "8863", "9060"};
  for (int ano = 2004; ano <= 2010; ++ano) {
    SCOPED_TRACE(ano);
    // Every code looped over by name further down is in this list, so those loops cannot pass
    // merely for want of rows.
    for (const char* c : nomeados) EXPECT_FALSE(linhas(ano, c).empty()) << c;

    // Court decisions: only the two special codes are on the court sheet.
    for (const auto& [chave, rows] : porAnoCodigo) {
      // These are the rows of all years on each pass, so the key printed, not the traced year,
      // tells which row failed.
      for (const Codigo& c : rows) {
        if (c.anexo == "2") {
          EXPECT_TRUE(c.codigo == "5928" || c.codigo == "5936") << chave;
        }
      }
    }
    // Equal sets ask for two things at once: the code is on sheet 2, and on no other.
    EXPECT_EQ(folhas(ano, "5928"), std::set<std::string>{"2"});
    // 5936 is also the declaration's own code from 2006 (the declarant test
    // names it); in 2004 and 2005 only the court sheet takes it (285, 353).
    const std::set<std::string> esperadas = ano >= 2006 ? std::set<std::string>{"0", "2"} : std::set<std::string>{"2"};
    EXPECT_EQ(folhas(ano, "5936"), esperadas);

    // Deductions entered on 3223, 5928 and 6891 are listed apart (108),
    // which only happens when the code does not allow them.
    for (const char* c : {"3223", "5928", "6891"})
      for (const Codigo& l : linhas(ano, c)) EXPECT_EQ(l.deducao.find('T'), std::string::npos) << c;
    // The thirteenth-salary codes take deductions.
    for (const char* c : {"0561", "0588"})
      for (const Codigo& l : linhas(ano, c)) EXPECT_NE(l.deducao.find('T'), std::string::npos) << c;

    // 8045 is refused for individuals by its own rule (198), so the table
    // must admit them; 1708 and 3426 may have the declarant's own CNPJ.
    for (const Codigo& l : linhas(ano, "8045")) EXPECT_NE(l.pfpj, "J");
    // With the column limited to F, J or A by the test of the rows, "not F" leaves J or A, as "not
    // J" above leaves F or A.
    for (const char* c : {"1708", "3426"})
      for (const Codigo& l : linhas(ano, c)) EXPECT_NE(l.pfpj, "F") << c;
    // 5936 reaches individuals' thirteenth salary and legal entities alike.
    for (const Codigo& l : linhas(ano, "5936")) EXPECT_EQ(l.pfpj, "A");
  }

  int codigosPessoaFisica2010 = 0;
  for (const auto& [chave, rows] : porAnoCodigo)
    for (const Codigo& c : rows) {
      // Fund and club sheets serve declarants that administer funds: the
      // generation indicators 3, 4, 6 and 8.
      if (c.anexo == "1") {
        // Each character is one indicator: "346" passes, "046" fails at its 0.
        EXPECT_TRUE(soDe(c.nat, "3468")) << chave;
      }
      // Individuals (indicator 9) only pay what individuals withhold.
      if (c.nat.find('9') != std::string::npos) {
        EXPECT_EQ(c.anexo, "0") << chave;
        // Counts rows, not distinct codes.
        if (c.ano == "2010") ++codigosPessoaFisica2010;
      }
    }
  // Without this floor, the check of indicator 9 would pass on a table where no row of 2010
  // carries it.
  EXPECT_GE(codigosPessoaFisica2010, 3);
}

TEST_F(BancoControleTest, ShipsTheStatesTheVersionAndAnEmptyCatalogue) {
  fb::Query q(t.get());
  q.setSql("Select * from TABUF");
  q.open();
  EXPECT_EQ(q.recordCount(), 27);
  // Moves the query to the row found, which the next line reads; hence ASSERT.
  ASSERT_TRUE(q.locate("SG_UF", {fb::Value::text("SP")}));
  EXPECT_EQ(q.field("NM_UF").asString(), testsupport::cp("São Paulo"));
  q.setSql("SELECT * FROM VERSAO");
  q.open();
  EXPECT_EQ(q.recordCount(), 1);
  EXPECT_EQ(q.field("ANO").asInt(), 2010);
  EXPECT_EQ(q.field("VERSAO").asInt(), 100);
  q.setSql("Select count(*) As Total from VESKs WHERE AN_RETENCA > 2003");
  q.open();
  // A count answers one row even when nothing matches, so Total can be read without a check for an
  // empty result.
  EXPECT_EQ(q.field("Total").asInt(), 0);
}

// Four calls must leave two rows: two insert (2010 and 2009), one updates by key, and one without
// a key finds the row of 2010 again. A second procedure then marks that row, and a joined query
// reads it all back.
TEST_F(BancoControleTest, CatalogueProcedureInsertsOrUpdatesAndAnswersTheKey) {
  fb::StoredProcedure p(t.get(), "INCLUI_ATU_VESK");
  p.prepare();
  // Runs the procedure, prepared once, with fresh parameters and returns the key it answers. Only
  // key, name and year vary, so a repeated year means the same declarant and year.
  auto grava = [&](fb::Value chave, const char* nome, const char* ano) {
    p.clearParams();
    p.setParam("VESK_DK", chave);
    p.setParam("AN_RETENCA", fb::Value::text(ano));
    p.setParam("IN_PF_PJ", fb::Value::text("2"));
    p.setParam("NR_PF_PJ", fb::Value::text("123456780001"));
    // The expected names go through the same cp() when read back below; converting one side only
    // could make "Ação" differ.
    p.setParam("NM_NM_EMPR", fb::Value::text(testsupport::cp(nome)));
    p.setParam("DATA_EVENTO", fb::Value::date(1899, 12, 30));
    p.setParam("RESP_PF", fb::Value::text("123456789"));
    p.setParam("NM_RESP", fb::Value::text("RESP"));
    p.setParam("ARQUIVO", fb::Value::text("VESK2010123456780001912010.FDB"));
    p.execute();
    return p.param("VESK_DK_OUT").asInt();
  };
  const int k1 = grava(fb::Value::null(), "Empresa", "2010");
  const int k2 = grava(fb::Value::null(), "Empresa", "2009");
  EXPECT_GT(k1, 0);
  EXPECT_NE(k1, k2);
  // The key given must come back unchanged; the new name is looked for in the row further down.
  EXPECT_EQ(grava(fb::Value::integer(k1), "Empresa Ação", "2010"), k1);
  // The same declarant and year again without a key reuses the row.
  EXPECT_EQ(grava(fb::Value::null(), "Empresa Ação", "2010"), k1);

  // Finds its row by the declarant's kind, number and year, not by the key.
  fb::StoredProcedure status(t.get(), "ATUALIZA_IN_STATUS");
  status.prepare();
  status.setParam("IN_PF_PJ", fb::Value::text("2"));
  status.setParam("NR_PF_PJ", fb::Value::text("123456780001"));
  status.setParam("AN_RETENCA", fb::Value::text("2010"));
  status.setParam("IN_STATUS", fb::Value::integer(1));
  status.execute();

  // On the same transaction as both procedures, so it sees their writes without a commit.
  fb::Query q(t.get());
  q.setSql({"Select D.*, R.* from VESKS D", "LEFT JOIN RESPONSAVEIS R", "ON D.RESP_PF = R.NR_PF",
            "WHERE D.AN_RETENCA > 2003"});
  q.open();
  // Also shows that the four calls stored the responsible person once: two rows for 123456789 in
  // RESPONSAVEIS would make the join answer four.
  EXPECT_EQ(q.recordCount(), 2);
  // Values go in the order of the columns named; the year is what tells the two rows apart.
  ASSERT_TRUE(q.locate("IN_PF_PJ; NR_PF_PJ; AN_RETENCA",
                       {fb::Value::text("2"), fb::Value::text("123456780001"), fb::Value::text("2010")}));
  EXPECT_EQ(q.field("NM_NM_EMPR").asString(), testsupport::cp("Empresa Ação"));
  EXPECT_EQ(q.field("NM_RESP").asString(), "RESP");
  EXPECT_EQ(q.field("IN_STATUS").asInt(), 1);
  // A day above 12 shows that the day comes before the month in the text.
  EXPECT_EQ(q.field("DATA_EVENTO").asString(), "30/12/1899");
  // A partial key finds the root of the CNPJ.
  EXPECT_TRUE(q.locate("IN_PF_PJ; NR_PF_PJ; AN_RETENCA",
                       {fb::Value::text("2"), fb::Value::text("12345678"), fb::Value::text("2010")},
                       {.partialKey = true}));
}

// Texts the program sends to the control database, run as written.
TEST_F(BancoControleTest, TheProgramsSqlTextsRunUnchanged) {
  struct Texto {
    const char* sql;
    std::vector<std::pair<const char*, fb::Value>> params;
  };
  // Letter case, line breaks and stray spaces (as in '2010 ') are part of what is tested, so the
  // texts are not to be tidied.
  const std::vector<Texto> textos = {
      {"Select D.*, R.* from VESKS D\nLEFT JOIN RESPONSAVEIS R\nON D.RESP_PF = R.NR_PF\nWHERE D.AN_RETENCA > 2003", {}},
      {"Select count(*) As Total from VESKs WHERE AN_RETENCA > 2003", {}},
      {"SELECT * FROM VESKS WHERE AN_RETENCA > 2003 ", {}},
      {"SELECT ARQUIVO FROM VESKS", {}},
      {"select IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, DATA_GERA, IN_RETIFIC, IN_ENCERRA, IN_STATUS from VESKS "
       "where AN_RETENCA > 2003 \n AND  AN_RETENCA <= '2010 ' AND NR_PF_PJ LIKE '1234%' AND Upper(NM_NM_EMPR) LIKE "
       "'EMP%' AND AN_RETENCA LIKE '20%'\norder by IN_PF_PJ, NR_PF_PJ",
       {}},
      {"select VESK_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, AN_RETENCA, DATA_GERA, IN_STATUS from VESKS where an_retenca > 2003 ",
       {}},
      {"DELETE from VESKS\nWHERE VESK_DK = :VESK_DK", {{"VESK_DK", fb::Value::integer(1)}}},
      {"Select DISTINCT COD_RETENCAO, RESUMO from CODRET\nwhere COD_RETENCAO = :CD_RETENCAO",
       {{"CD_RETENCAO", fb::Value::text("0561")}}},
      {"Select * from CODRET\nwhere ANO = :ANO\nAND ANEXO = :ANEXO\norder by cod_retencao, ANEXO",
       {{"ANO", fb::Value::text("2010")}, {"ANEXO", fb::Value::text("1")}}},
      {"Select * from CODRET\nwhere ANO = :ANO\nand COD_RETENCAO = :COD_RETENCAO",
       {{"ANO", fb::Value::text("2010")}, {"COD_RETENCAO", fb::Value::text("5936")}}},
      {"Select * from CODRET\nwhere COD_RETENCAO = :COD_RETENCAO", {{"COD_RETENCAO", fb::Value::text("5928")}}},
      {"Select * from CODRET\nwhere ANO = :ANO\nAND ANEXO = :ANEXO\nAND NAT_DECLARANTE LIKE :NAT_DECLARANTE\norder by "
       "cod_retencao",
       {{"ANO", fb::Value::text("2010")}, {"ANEXO", fb::Value::text("0")}, {"NAT_DECLARANTE", fb::Value::text("%9%")}}},
      {"Select * from CODRET\nwhere ANO = :ANO\nAND ANEXO = :ANEXO\nAND NAT_DECLARANTE LIKE :NAT_DECLARANTE\nAND "
       "COD_RETENCAO >= :MENOR_COD\nAND COD_RETENCAO <= :MAIOR_COD\norder by cod_retencao",
       {{"ANO", fb::Value::text("2010")},
        {"ANEXO", fb::Value::text("2")},
        {"NAT_DECLARANTE", fb::Value::text("%0%")},
        {"MENOR_COD", fb::Value::text("5928")},
        {"MAIOR_COD", fb::Value::text("5928")}}},
      {"Select distinct cod_retencao, PF_PJ_AMBOS, RESUMO from CODRET\nwhere ANO = :ANO\nand NAT_DECLARANTE like "
       ":NAT\norder by cod_retencao, ANEXO",
       {{"ANO", fb::Value::text("2010")}, {"NAT", fb::Value::text("%9%")}}},
      {"select * from codret", {}},
      {"Select * from TABUF", {}},
      {"SELECT * FROM VERSAO", {}},
      {"select * from RESPONSAVEIS", {}},
  };
  for (const Texto& x : textos) {
    SCOPED_TRACE(x.sql);
    fb::Query q(t.get());
    q.setSql(x.sql);
    for (const auto& [nome, valor] : x.params) q.setParam(nome, valor);
    try {
      // rfind from position 0 looks only at the start of the text, with capitals as written. A
      // text that begins otherwise is opened as a query, so another kind of writing statement
      // would need its own case here.
      if (q.sql().rfind("DELETE", 0) == 0) q.execute();
      else q.open();
    } catch (const fb::Error& e) {
      // Recorded without stopping, so one refused text does not hide the result of those after it.
      ADD_FAILURE() << e.text();
    }
  }
  // What two of them answer.
  fb::Query q(t.get());
  q.setSql("Select * from CODRET where ANO = :ANO AND ANEXO = :ANEXO AND NAT_DECLARANTE LIKE :NAT order by cod_retencao");
  q.setParam("ANO", fb::Value::text("2010"));
  q.setParam("ANEXO", fb::Value::text("2"));
  q.setParam("NAT", fb::Value::text("%0%"));
  q.open();
  // Sheet 2 admits only 5928 and 5936, so two rows are expected, and the order by code puts 5928
  // on the first, where open() leaves the query.
  ASSERT_EQ(q.recordCount(), 2);
  EXPECT_EQ(q.field("COD_RETENCAO").asString(), "5928");
  q.setSql("Select DISTINCT COD_RETENCAO, RESUMO from CODRET where COD_RETENCAO = :C");
  // A code in no row: the query must open and be empty, not raise an error.
  q.setParam("C", fb::Value::text("9999"));
  q.open();
  EXPECT_TRUE(q.isEmpty());
}

} // namespace
