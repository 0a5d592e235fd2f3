// The shipped template of the declaration databases: its procedures answer
// what the collections rely on, the program's SQL texts run on it, and the
// engine's validation, backup and restore services work on a copy of it.

#include "BancosTeste.h"

#include "platform/firebird/FbServices.h"
#include "platform/firebird/FbStoredProcedure.h"

#include <gtest/gtest.h>

#include <cmath>

using bancosteste::ProgramaComBancos;
namespace fb = platform::fb;
namespace fs = std::filesystem;

namespace {

// Checks the shipped declaration template by saving into a fresh copy of it and reading the
// results back through SQL. The fixture opens that copy with one connection, one transaction and
// one prepared item-save procedure, and the tests share these. Most tests call grava to store
// items, then compare rows, counts or page contents using conta or queries on the same
// transaction, so saves are visible to them without a commit. The services test is the exception:
// it commits and disconnects first, because it works on the database file from outside.
class BancoModeloTest : public ProgramaComBancos {
protected:
  void SetUp() override {
    // The base set-up has to come first: it creates DADOS and puts there the template that is
    // copied below.
    ProgramaComBancos::SetUp();
    arquivo = dados() / "VESK2010123456780001912010.FDB";
    // Tests write to this copy, so the template file in DADOS keeps its shipped content.
    fs::copy_file(dados() / "VESK2010PD.FDB", arquivo);
    db = std::make_unique<fb::Database>(arquivo.string());
    db->connect();
    // Read committed with rec_version reads the latest committed version of a row even when
    // another transaction has a newer uncommitted one. With nowait a lock conflict raises an error
    // at once instead of hanging the test.
    t = std::make_unique<fb::Transaction>(db.get(), std::vector<std::string>{"read_committed", "rec_version", "nowait"});
    item = std::make_unique<fb::StoredProcedure>(t.get(), "INCLUI_ATU_VESK_ITEM");
    // Prepared once here and reused by each grava call. The parameter line-up test also reads the
    // count and names straight after this, without executing.
    item->prepare();
  }
  void TearDown() override {
    // Released in reverse order of creation: the procedure was built on a raw pointer to the
    // transaction, and the transaction on one to the database, so neither may outlive what it
    // points to.
    item.reset();
    t.reset();
    db.reset();
    ProgramaComBancos::TearDown();
  }

  // Input of one save. The defaults describe a complete item, so grava({}) stores code 0561 for
  // individual 123456789 under source 1, and a test changes just the fields it is about.
  struct Item {
    int fonte = 1;
    const char* codigo = "0561";
    const char* tipo = "1";
    std::string numero = "123456789";
    const char* nome = "FULANO";
    double renda = 100.0;  // income of January
    // With controla at 1, 0 means undecided, 1 keep the stored item, 2 replace it and 3 add the
    // amounts to it. With controla at 0, the value 2 serves for new and existing items alike.
    int acao = 2;
    int controla = 0;
    // Left unset, the save carries no key and the procedure has to recognise an existing item by
    // its identity. Set, it names the row to replace.
    fb::Value chave;
  };

  // Answers (key, RESULTADO).
  std::pair<int, int> grava(const Item& i) {
    // The procedure object is shared between calls, so values of the previous save, such as its
    // key, must not leak into this one.
    item->clearParams();
    item->setParam("ACAO", fb::Value::integer(i.acao));
    item->setParam("CONTROLA_DUPLICATAS", fb::Value::integer(i.controla));
    item->setParam("VESK_ITEM_DK", i.chave);
    item->setParam("E_FONTE_DK", fb::Value::integer(i.fonte));
    item->setParam("TRIB_TRIBU", fb::Value::text(i.codigo));
    item->setParam("E_IN_PF_PJ", fb::Value::text(i.tipo));
    item->setParam("E_NR_PF_PJ", fb::Value::text(i.numero));
    item->setParam("NM_NM_EMPR", fb::Value::text(i.nome));
    // Positions 7 to 97 are 91 numeric parameters, all zeroed by index so that none is left
    // without a value. The two January amounts are written afterwards, since this loop would
    // overwrite them: an income of 100 goes to position 7 and a tax of 10 to position 91.
    for (int k = 7; k <= 97; ++k) item->setParam(k, fb::Value::real(0));
    item->setParam(7, fb::Value::real(i.renda));         // income, January
    item->setParam(7 + 84, fb::Value::real(i.renda / 10));  // tax withheld, January
    item->execute();
    // Outputs are read by name from the same parameter list as the inputs, and hold this call's
    // answer only after execute.
    return {item->param("VESK_ITEM_DK_OUT").asInt(), item->param("RESULTADO").asInt()};
  }

  // Returns the first column of the first row as an integer. It runs in the fixture's transaction,
  // so it counts rows that have not been committed yet.
  int conta(const std::string& sql) {
    fb::Query q(t.get());
    q.setSql(sql);
    q.open();
    return q.field(0).asInt();
  }

  fs::path arquivo;
  // The order of declaration matters: members are destroyed in reverse, so the procedure goes
  // before the transaction and the transaction before the database even if TearDown has not reset
  // them.
  std::unique_ptr<fb::Database> db;
  std::unique_ptr<fb::Transaction> t;
  std::unique_ptr<fb::StoredProcedure> item;
};

TEST_F(BancoModeloTest, ItemSaveParametersLineUpWithTheItemRowColumns) {
  // From the fourth parameter to the sixth from last, parameter k feeds
  // column k-2 of an item row; the program mirrors saves into its cache so.
  fb::Query linhas(t.get());
  // Opened on a database without items: only the column names are compared, and they are available
  // with no rows.
  linhas.setSql("Select * from BUSCA_VESK_ITENS(:FONTE_DK)");
  linhas.setParam("FONTE_DK", fb::Value::integer(1));
  linhas.open();
  const int n = item->paramCount();
  // The loop below takes its bounds from this count, so a wrong count stops the test here. With
  // 107 parameters the two outputs sit at 105 and 106.
  ASSERT_EQ(n, 107);
  EXPECT_EQ(item->paramName(n - 2), "VESK_ITEM_DK_OUT");
  EXPECT_EQ(item->paramName(n - 1), "RESULTADO");
  // Runs k from 3 to 102 and so covers columns 1 to 100: parameter 3 pairs with column 1 and
  // parameter 102 with column 100. Column 0 is the item key, checked apart because it is outside
  // this mapping.
  for (int k = 3; k <= n - 5; ++k) EXPECT_EQ(item->paramName(k), linhas.columnNames().at(static_cast<size_t>(k - 2))) << k;
  EXPECT_EQ(linhas.columnNames().at(0), "VESK_ITEM_DK");
  for (const char* c : {"E_FONTE_DK", "TRIB_TRIBU", "E_IN_PF_PJ", "E_NR_PF_PJ", "NM_NM_EMPR", "E_PROCESSO", "E_VARA",
                        "E_MUNICIPIO", "DEDUCAO_ESPECIALIZADA", "TEM_SUBJUDICE"})
    EXPECT_TRUE(linhas.hasField(c)) << c;
  // These parameters have no partner in the mapping above, so they are checked by name alone.
  for (const char* c : {"ACAO", "CONTROLA_DUPLICATAS", "VESK_ITEM_DK", "E_IN_PF_PJ_ANT", "E_NR_PF_PJ_ANT"})
    EXPECT_TRUE(item->hasParam(c)) << c;

  // The judicial row: the key, then 130 amounts by position.
  fb::StoredProcedure judicial(t.get(), "INCLUI_ATU_JUDICIAL");
  judicial.prepare();
  fb::Query j(t.get());
  j.setSql("SELECT * FROM JUDICIAIS\nWHERE E_VESK_ITEM_DK = :E_VESK_ITEM_DK");
  j.setParam("E_VESK_ITEM_DK", fb::Value::integer(0));
  j.open();
  ASSERT_EQ(j.fieldCount(), 131);
  // Here the positions are equal, with no shift: parameter 0 is the key and parameters 1 to 130
  // are the amounts, which accounts for the 131 columns. Inserting a column in the table without
  // the same change in the procedure breaks the match from that point on.
  for (int k = 0; k <= 130; ++k) EXPECT_EQ(judicial.paramName(k), j.columnNames().at(static_cast<size_t>(k)));
  EXPECT_TRUE(judicial.hasParam("ACAO"));
  EXPECT_TRUE(judicial.hasParam("EXCLUIR"));
}

TEST_F(BancoModeloTest, ItemSaveAnswersByActionAndDuplicateControl) {
  // Reads January's income back from the table, so each case is judged by what was stored and not
  // only by the code the procedure returned.
  auto renda = [&](int chave) {
    fb::Query q(t.get());
    q.setSql("SELECT REND_01 FROM VESK_ITENS WHERE VESK_ITEM_DK = :K");
    q.setParam("K", fb::Value::integer(chave));
    q.open();
    return q.field(0).asDouble();
  };
  // The first save of an identity answers 1 and hands out the key that the cases below must keep
  // getting back. It stores an income of 100.
  const auto [chave, novo] = grava({});
  EXPECT_EQ(novo, 1);
  // One save and its expected outcome; comChave says whether the stored item's key is passed
  // along. RESULTADO 2 means replaced, 3 summed, 4 a duplicate met without duplicate control, and
  // 0 an item left as it was.
  struct Caso {
    int acao, controla;
    bool comChave;
    int resultado;
    double rendaDepois;
  } casos[] = {
      {2, 0, true, 2, 50},     // data entry, existing item: replaced
      {2, 0, false, 4, 50},    // the same identity again in a new declaration's import
      {0, 1, false, 0, 50},    // import into a stored declaration, no decision yet
      {1, 1, false, 0, 50},    // keep the stored item
      {2, 1, false, 2, 50},    // replace it
      {3, 1, false, 3, 100},   // sum of both
  };
  // The cases run in order on one row, each starting from what the previous one left. The first
  // takes the income from 100 to 50, and the last adds its own 50 to the stored 50 and ends at
  // 100, so reordering them changes the expected amounts.
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.acao) + "/" + std::to_string(c.controla));
    Item i;
    i.acao = c.acao;
    i.controla = c.controla;
    i.renda = 50;
    if (c.comChave) i.chave = fb::Value::integer(chave);
    const auto [k, r] = grava(i);
    EXPECT_EQ(r, c.resultado);
    // The key of the stored item comes back even when nothing was written, as with results 0 and
    // 4.
    EXPECT_EQ(k, chave);
    EXPECT_DOUBLE_EQ(renda(chave), c.rendaDepois);
  }
  // The seven saves so far all met the same row; none of them added a second one.
  EXPECT_EQ(conta("Select count(*) As Total from VESK_ITENS"), 1);
  // Another code for the same beneficiary is another item.
  Item outro;
  outro.codigo = "0588";
  EXPECT_EQ(grava(outro).second, 1);
  // Two items now exist, yet they share one beneficiary row, because the beneficiary is identified
  // by type and number and not by the code.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM BENEFICIARIOS"), 1);
}

TEST_F(BancoModeloTest, ChangingOrDeletingTheLastItemOfABeneficiaryDropsIt) {
  const auto [chave, r] = grava({});
  ASSERT_EQ(r, 1);
  // The item moves to another beneficiary, naming the one it leaves.
  fb::StoredProcedure p(t.get(), "INCLUI_ATU_VESK_ITEM");
  p.prepare();
  p.setParam("ACAO", fb::Value::integer(2));
  p.setParam("CONTROLA_DUPLICATAS", fb::Value::integer(0));
  p.setParam("VESK_ITEM_DK", fb::Value::integer(chave));
  p.setParam("E_FONTE_DK", fb::Value::integer(1));
  p.setParam("TRIB_TRIBU", fb::Value::text("0561"));
  p.setParam("E_IN_PF_PJ", fb::Value::text("1"));
  p.setParam("E_NR_PF_PJ", fb::Value::text("987654321"));
  p.setParam("NM_NM_EMPR", fb::Value::text(testsupport::cp("Ciclana Conceição")));
  // The _ANT pair names the beneficiary the item is leaving. The procedure uses it to drop
  // 123456789, whose only item has just moved away.
  p.setParam("E_IN_PF_PJ_ANT", fb::Value::text("1"));
  p.setParam("E_NR_PF_PJ_ANT", fb::Value::text("123456789"));
  p.execute();
  EXPECT_EQ(p.param("RESULTADO").asInt(), 2);

  fb::Query b(t.get());
  b.setSql("Select * from BUSCA_BENEFICIARIOS");
  b.open();
  // One row shows both effects at once: the new beneficiary was added and the abandoned one
  // removed.
  ASSERT_EQ(b.recordCount(), 1);
  EXPECT_EQ(b.field("NR_PF_PJ").asString(), "987654321");
  fb::Query cv(t.get());
  cv.setSql("SELECT NM_NM_EMPR_CV FROM BENEFICIARIOS");
  cv.open();
  // Only NM_NM_EMPR was given to the save; this search form of the name, upper case and without
  // accents, is filled in by the database.
  EXPECT_EQ(cv.field(0).asString(), "CICLANA CONCEICAO");

  fb::Query exclui(t.get());
  exclui.setSql("EXECUTE PROCEDURE EXCLUI_VESK_ITEM(:FONTE_DK, :VESK_ITEM_DK, :E_IN_PF_PJ, :E_NR_PF_PJ)");
  exclui.setParam("FONTE_DK", fb::Value::integer(1));
  exclui.setParam("VESK_ITEM_DK", fb::Value::integer(chave));
  exclui.setParam("E_IN_PF_PJ", fb::Value::text("1"));
  exclui.setParam("E_NR_PF_PJ", fb::Value::text("987654321"));
  exclui.execute();
  // No item refers to 987654321 any longer, so deleting its last item removed the beneficiary as
  // well.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM BENEFICIARIOS"), 0);
  EXPECT_EQ(conta("Select count(*) As Total from VESK_ITENS"), 0);
}

// The name the beneficiary search compares: upper case, every accented
// letter of the character set in either case turned into its plain letter,
// and everything else kept.
TEST_F(BancoModeloTest, ConvertedNameIsUpperCaseWithoutAccents) {
  // Each pair is a name and its expected conversion. The fourth shows that plain lower case is
  // raised too, and the last one lists letters that pass through unchanged.
  const std::pair<const char*, const char*> casos[] = {
      {"áàâãä éèêë íìîï óòôõö úùûü çñ", "AAAAA EEEE IIII OOOOO UUUU CN"},
      {"ÁÀÂÃÄ ÉÈÊË ÍÌÎÏ ÓÒÔÕÖ ÚÙÛÜ ÇÑ", "AAAAA EEEE IIII OOOOO UUUU CN"},
      {"José d'Ávila-Müller & Cia. Ltda 123", "JOSE D'AVILA-MULLER & CIA. LTDA 123"},
      {"maria da silva", "MARIA DA SILVA"},
      {"ÝŠ ß Æ Ø", "ÝŠ ß Æ Ø"},
  };
  fb::Query q(t.get());
  // RDB$DATABASE is Firebird's one-row system table, so the select yields the function's value
  // exactly once. The CAST gives the bare parameter a type and a length.
  q.setSql("SELECT NOME_CONVERTIDO(CAST(:NOME AS VARCHAR(150))) FROM RDB$DATABASE");
  for (const auto& [nome, esperado] : casos) {
    q.setParam("NOME", fb::Value::text(testsupport::cp(nome)));
    q.open();
    EXPECT_EQ(q.field(0).asString(), testsupport::cp(esperado)) << nome;
    q.close();
  }
}

TEST_F(BancoModeloTest, ItemAndBeneficiaryPagesHoldAHundredRowsInKeyOrder) {
  // Stores 250 items, each for a beneficiary of its own, numbered 000100000 to 000100249. That is
  // more than two pages of 100, so pages from the middle can be told from the first and last.
  for (int i = 0; i < 250; ++i) {
    Item it;
    char numero[16];
    // The zero padding matters: the numbers are stored as text, and only with equal lengths does
    // text order agree with numeric order.
    std::snprintf(numero, sizeof numero, "%09d", 100000 + i);
    it.numero = numero;
    ASSERT_EQ(grava(it).second, 1);
  }
  // Runs a query with named parameters and returns its first column in the order the rows arrive,
  // so comparing vectors checks the order as well as the content.
  auto chaves = [&](const std::string& sql, std::initializer_list<std::pair<const char*, fb::Value>> ps) {
    fb::Query q(t.get());
    q.setSql(sql);
    for (const auto& [n, v] : ps) q.setParam(n, v);
    q.open();
    std::vector<int> r;
    for (int k = 0; k < q.recordCount(); ++k, q.next()) r.push_back(q.field(0).asInt());
    return r;
  };
  const auto todas = chaves("Select * from BUSCA_VESK_ITENS_CHAVE(:FONTE_DK)", {{"FONTE_DK", fb::Value::integer(1)}});
  ASSERT_EQ(todas.size(), 250u);
  const std::vector<int> primeiras(todas.begin(), todas.begin() + 100);
  // The pages leave out the key they start from. After todas[100] comes the slice 101 to 200, and
  // before todas[150] the slice 50 to 149.
  const std::vector<int> seguintes(todas.begin() + 101, todas.begin() + 201);
  const std::vector<int> anteriores(todas.begin() + 50, todas.begin() + 150);
  const std::vector<int> ultimas(todas.end() - 100, todas.end());
  EXPECT_EQ(chaves("Select * from BUSCA_VESK_ITEM_INI(:FONTE_DK)", {{"FONTE_DK", fb::Value::integer(1)}}), primeiras);
  EXPECT_EQ(chaves("Select * from BUSCA_VESK_ITEM_PROX(:NumReg, :FONTE_DK)",
                   {{"NumReg", fb::Value::integer(todas[100])}, {"FONTE_DK", fb::Value::integer(1)}}),
            seguintes);
  EXPECT_EQ(chaves("Select * from BUSCA_VESK_ITEM_ANT(:NumReg, :FONTE_DK)\norder by VESK_ITEM_DK",
                   {{"NumReg", fb::Value::integer(todas[150])}, {"FONTE_DK", fb::Value::integer(1)}}),
            anteriores);
  EXPECT_EQ(chaves("Select * from BUSCA_VESK_ITEM_FIM(:FONTE_DK)\norder by VESK_ITEM_DK",
                   {{"FONTE_DK", fb::Value::integer(1)}}),
            ultimas);
  EXPECT_EQ(conta("Select TOTAL FROM TOTAL_VESK_ITENS(1)"), 250);
  // A null source counts as no items, not as all 250.
  EXPECT_EQ(conta("Select TOTAL FROM TOTAL_VESK_ITENS(NULL)"), 0);

  // Beneficiaries page the same way around a key.
  fb::Query b(t.get());
  b.setSql("Select * from BUSCA_BENEFICIARIO(:IN_PF_PJ_IN, :NR_PF_PJ_IN, :QUANTIDADE)");
  // These parameters keep their values between openings of b, so the later steps set only what
  // changes.
  b.setParam("IN_PF_PJ_IN", fb::Value::text("1"));
  b.setParam("NR_PF_PJ_IN", fb::Value::text("000100200"));
  b.setParam("QUANTIDADE", fb::Value::integer(100));
  b.open();
  // This page includes the row it starts at: from 000100200 to 000100249 there are 50 rows,
  // although 100 were asked for.
  EXPECT_EQ(b.recordCount(), 50);
  EXPECT_EQ(b.field("NR_PF_PJ").asString(), "000100200");
  // The starting beneficiary must exist. 000099999 is not stored, so the result is empty even
  // though 250 higher numbers follow.
  b.setParam("NR_PF_PJ_IN", fb::Value::text("000099999"));
  b.open();
  EXPECT_TRUE(b.isEmpty());
  fb::Query prox(t.get());
  prox.setSql("Select * from BUSCA_BENEFICIARIO_PROX(:IN_PF_PJ_IN, :NR_PF_PJ_IN)");
  prox.setParam("IN_PF_PJ_IN", fb::Value::text("1"));
  // Unlike the look-up above, the next page accepts a starting number that is not stored, and
  // begins with the first one after it.
  prox.setParam("NR_PF_PJ_IN", fb::Value::text("000000000"));
  prox.open();
  EXPECT_EQ(prox.recordCount(), 100);
  EXPECT_EQ(prox.field("NR_PF_PJ").asString(), "000100000");
  fb::Query ant(t.get());
  ant.setSql("Select * from BUSCA_BENEFICIARIO_ANT(:IN_PF_PJ_IN, :NR_PF_PJ_IN)\norder by IN_PF_PJ, NR_PF_PJ");
  // Type is compared before number, so a company key lies beyond every individual. Going back from
  // it gives the last 100 individuals, ending with 000100249.
  ant.setParam("IN_PF_PJ_IN", fb::Value::text("2"));
  ant.setParam("NR_PF_PJ_IN", fb::Value::text("999999999999"));
  ant.open();
  EXPECT_EQ(ant.recordCount(), 100);
  ant.last();
  EXPECT_EQ(ant.field("NR_PF_PJ").asString(), "000100249");

  // Past the last individual the page goes on with the companies; a bulk
  // look-up asks for the beneficiary alone.
  for (const char* cnpj : {"000200000001", "000300000001"}) {
    // Inserted directly into the table, because these beneficiaries need no item for the paging
    // checks.
    fb::Query insere(t.get());
    insere.setSql(std::string("INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('2', '") + cnpj +
                  "', 'EMPRESA')");
    insere.execute();
  }
  b.setParam("NR_PF_PJ_IN", fb::Value::text("000100240"));
  b.open();
  // Ten individuals, 000100240 to 000100249, and then the two companies.
  EXPECT_EQ(b.recordCount(), 12);
  b.last();
  EXPECT_EQ(b.field("IN_PF_PJ").asString(), "2");
  EXPECT_EQ(b.field("NR_PF_PJ").asString(), "000300000001");
  b.setParam("QUANTIDADE", fb::Value::integer(1));
  b.open();
  EXPECT_EQ(b.recordCount(), 1);
  EXPECT_EQ(b.field("NR_PF_PJ").asString(), "000100240");
  b.setParam("IN_PF_PJ_IN", fb::Value::text("2"));
  b.setParam("NR_PF_PJ_IN", fb::Value::text("000200000001"));
  b.setParam("QUANTIDADE", fb::Value::integer(100));
  b.open();
  EXPECT_EQ(b.recordCount(), 2);
}

TEST_F(BancoModeloTest, SourcesAndTotalsKeepTheirRows) {
  fb::StoredProcedure fonte(t.get(), "INCLUI_ATU_FONTE");
  fonte.prepare();
  // Saves a company source and returns its key and RESULTADO. A null key asks for a new source.
  // The codes differ from those of an item save: here "0" means added and "1" updated.
  auto gravaFonte = [&](fb::Value chave, const char* numero, int tipo) {
    fonte.clearParams();
    fonte.setParam("FONTE_DK", chave);
    fonte.setParam("IN_PF_PJ", fb::Value::text("2"));
    fonte.setParam("NR_PF_PJ", fb::Value::text(numero));
    fonte.setParam("NM_NM_EMPR", fb::Value::text("FUNDO"));
    fonte.setParam("IN_TIPO", fb::Value::integer(tipo));
    fonte.setParam("TIPO_PROCESSO", fb::Value::text("0"));
    fonte.execute();
    return std::make_pair(fonte.param("FONTE_DK_OUT").asInt(), fonte.param("RESULTADO").asString());
  };
  const auto [f1, r1] = gravaFonte(fb::Value::null(), "111111110001", 0);
  const auto [f2, r2] = gravaFonte(fb::Value::null(), "222222220001", 1);
  // Key 1 is never handed out here; the queries on FONTES_DK > 1 rely on that to leave it aside.
  EXPECT_GT(f1, 1);
  EXPECT_EQ(r1, "0");
  EXPECT_EQ(r2, "0");
  EXPECT_EQ(gravaFonte(fb::Value::integer(f1), "111111110001", 0), std::make_pair(f1, std::string("1")));
  // Each new source brought its own summary row with OK set to 1, and saving the first source
  // again did not add another.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM RESUMOS WHERE OK = 1"), 2);

  Item it;
  it.fonte = f1;
  ASSERT_EQ(grava(it).second, 1);

  fb::StoredProcedure resumo(t.get(), "INCLUI_ATU_RESUMO");
  resumo.prepare();
  resumo.setParam("E_FONTE_DK", fb::Value::text("1"));
  resumo.setParam("TOT_BENEF", fb::Value::integer(3));
  resumo.setParam("TOT_REND", fb::Value::real(1000.1234));
  resumo.setParam("OK", fb::Value::integer(0));
  resumo.execute();
  fb::Query total(t.get());
  total.setSql("Select * from BUSCA_RESUMO_TOTAL");
  total.open();
  ASSERT_EQ(total.recordCount(), 1);
  EXPECT_EQ(total.field("TOT_BENEF").asInt(), 3);
  // Checks that four decimals survive the round trip. Scaling 1000.1234 to 10001234 and rounding
  // avoids comparing doubles that may differ in their last bits.
  EXPECT_EQ(std::llround(total.field("TOT_REND").asDouble() * 10000), 10001234);
  EXPECT_EQ(total.field("OK").asInt(), 0);

  fb::Query exclui(t.get());
  exclui.setSql("EXECUTE PROCEDURE EXCLUI_TIPO_FONTE(:TIPO_FONTE)");
  // Removes the sources of type 0 above key 1 together with their items: the first source and its
  // item go, while the second, of type 1, stays.
  exclui.setParam("TIPO_FONTE", fb::Value::integer(0));
  exclui.execute();
  EXPECT_EQ(conta("Select count(*) As Total from FONTES\nwhere FONTE_DK > 1"), 1);
  EXPECT_EQ(conta("Select count(*) As Total from VESK_ITENS"), 0);
  exclui.setSql("EXECUTE PROCEDURE EXCLUI_FONTE(:FONTE_DK)");
  exclui.setParam("FONTE_DK", fb::Value::integer(f2));
  exclui.execute();
  // Summaries go with their sources, which leaves just the row saved above for source 1.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM RESUMOS"), 1);
}

// The summary's code list: every code of every source, once, in order.
TEST_F(BancoModeloTest, CodesOfTheDeclarationComeOnceEachInOrder) {
  // Collects the code column in the order delivered, without sorting, so the expected list also
  // checks the procedure's own order. An empty database gives an empty list.
  auto codigos = [&] {
    std::vector<std::string> r;
    fb::Query q(t.get());
    q.setSql("SELECT * FROM BUSCA_CODIGOS_DEC");
    q.open();
    for (; !q.isEmpty() && !q.eof(); q.next()) r.push_back(q.field("COD_RETENCAO").asString());
    return r;
  };
  EXPECT_TRUE(codigos().empty());
  Item a;
  a.codigo = "3208";
  grava(a);
  Item b;
  b.numero = "987654321";
  grava(b);  // 0561
  Item c;
  c.codigo = "3208";
  c.numero = "111222333";
  c.fonte = 7;  // an annex source's item counts as well
  grava(c);
  EXPECT_EQ(codigos(), (std::vector<std::string>{"0561", "3208"}));
}

TEST_F(BancoModeloTest, ProofOfAnIndividualIsStoredOncePerImport) {
  fb::StoredProcedure p(t.get(), "INCLUI_ATU_COMPROV_PF");
  p.prepare();
  // Hides the fixture's grava inside this test. It saves the same individual each time, so the
  // answer depends only on the control flag and on what earlier calls left behind.
  auto grava = [&](int controla) {
    p.clearParams();
    p.setParam("CONTROLA_DUPLICATAS", fb::Value::integer(controla));
    p.setParam("NR_PF", fb::Value::text("123456789"));
    p.setParam("Q3L2", fb::Value::real(10));
    p.execute();
    return p.param("RESULTADO").asInt();
  };
  EXPECT_EQ(grava(0), 1);
  EXPECT_EQ(grava(0), 2);
  // With control on, the first save still answers 2, since the proof was already stored; the two
  // saves without control did not count as part of the import.
  EXPECT_EQ(grava(1), 2);
  EXPECT_EQ(grava(1), 3);  // the same beneficiary twice in one import
  fb::Query q(t.get());
  // IMPCOMPS remembers who has come up in the current import. Emptying it starts a new one, so the
  // next save answers 2 again instead of 3.
  q.setSql("DELETE FROM IMPCOMPS");
  q.execute();
  EXPECT_EQ(grava(1), 2);
}

// Texts the program sends to the declaration database, run as written.
TEST_F(BancoModeloTest, TheProgramsSqlTextsRunUnchanged) {
  // The search at the end of the test needs this item, with code 0561 and the name FULANO.
  grava({});
  using P = std::vector<std::pair<const char*, fb::Value>>;
  const fb::Value um = fb::Value::integer(1);
  const fb::Value pf = fb::Value::text("1");
  const fb::Value nr = fb::Value::text("123456789");
  // Each entry is a text with its parameters, line breaks and spacing included. They run in order
  // on one database and are committed one by one, so a text added here must not remove the item
  // stored above.
  const std::vector<std::pair<const char*, P>> textos = {
      {"SELECT COUNT(ft.nr_pf_pj) REGS\nFROM fontes ft\nWHERE ft.fonte_dk <> 1\nAND ft.in_tipo = 0\nAND ft.in_pf_pj = "
       "2\nAND ft.nr_pf_pj = :NI",
       {{"NI", fb::Value::text("123456780001")}}},
      {"SELECT COUNT(ft.nr_pf_pj) REGS, ft.nm_nm_empr NOME FROM fontes ft\nWHERE ft.fonte_dk <> 1\nAND ft.in_tipo = "
       "0\nAND ft.nr_pf_pj like '12345678%'\ngroup by ft.nm_nm_empr",
       {}},
      {"SELECT COUNT(ft.nr_pf_pj) REGS, ft.in_tipo TIPO FROM fontes ft\nWHERE ft.fonte_dk <> 1\nAND ft.nr_pf_pj like "
       "'12345678%'\ngroup by ft.in_tipo",
       {}},
      {"Select * from FONTES\nwhere FONTE_DK > 1\norder by IN_TIPO, NR_PF_PJ", {}},
      {"Select * from FONTES\nwhere FONTE_DK > 1\nand IN_TIPO = 1\norder by IN_PF_PJ, NR_PF_PJ", {}},
      {"Select count(*) As Total from FONTES\nwhere FONTE_DK > 1\nand IN_TIPO = 0", {}},
      {"Select IN_TIPO from FONTES\nwhere FONTE_DK = 1", {}},
      {"Select * from FONTES_IMPRESSAO", {}},
      {"select * from FONTES", {}},
      {"select NR_ADVOGADO from FONTES", {}},
      {"Select * from BUSCA_VESK_ITENS(:FONTE_DK)", {{"FONTE_DK", um}}},
      {"Select * from BUSCA_VESK_ITENS_CHAVE(:FONTE_DK)", {{"FONTE_DK", um}}},
      {"Select * from BUSCA_VESK_ITENS_BENEF(:FONTE_DK)", {{"FONTE_DK", um}}},
      {"Select * from BUSCA_VESK_ITEM(:NumReg, :FONTE_DK, :TRIB_TRIBU_IN, :E_IN_PF_PJ_IN , :E_NR_PF_PJ_IN, "
       ":E_PROCESSO_IN, :E_VARA_IN, :E_MUNICIPIO_IN)\norder by VESK_ITEM_DK",
       {{"NumReg", fb::Value::null()},
        {"FONTE_DK", um},
        {"TRIB_TRIBU_IN", fb::Value::text("0561")},
        {"E_IN_PF_PJ_IN", pf},
        {"E_NR_PF_PJ_IN", nr},
        {"E_PROCESSO_IN", fb::Value::text("")},
        {"E_VARA_IN", fb::Value::text("")},
        {"E_MUNICIPIO_IN", fb::Value::text("")}}},
      {"Select TOTAL FROM TOTAL_VESK_ITENS(1)", {}},
      {"SELECT * FROM VESK_ITENS_DO_BENEF(:E_IN_PF_PJ_IN, :E_NR_PF_PJ_IN)", {{"E_IN_PF_PJ_IN", pf}, {"E_NR_PF_PJ_IN", nr}}},
      {"Select count(*) As Total from VESK_ITENS", {}},
      {"Select * from BUSCA_BENEFICIARIOS", {}},
      {"Select * from BUSCA_BENEFICIARIOS_NOME", {}},
      {"Select Sum(TOT_BENEF) As Total from RESUMOS", {}},
      {"Select * from RESUMOS\norder by E_FONTE_DK", {}},
      {"Select * from BUSCA_RESUMO_TOTAL", {}},
      {"select * from BUSCA_RESUMOS\nwhere ((IN_TIPO = 0) and (FONTE_DK = 1))\nor IN_TIPO = 1", {}},
      {"select * from BUSCA_RESUMOS\nwhere IN_TIPO = 0", {}},
      {"SELECT * FROM BUSCA_CODIGOS_DEC", {}},
      {"Select * from BUSCA_COMPROV_PF(:NR_PF)", {{"NR_PF", nr}}},
      {"Select * from BUSCA_COMPENSAVEL(:NR_PF)", {{"NR_PF", nr}}},
      {"Select * from BUSCA_COMPROV_PJ(:NR_PJ)", {{"NR_PJ", fb::Value::text("123456780001")}}},
      {"Select * from BUSCA_COMPROV_PJ_COMPL(:NR_PJ)", {{"NR_PJ", fb::Value::text("123456780001")}}},
      {"Select 0 AS E_FONTE_DK, 0 AS VESK_ITEM_DK, '0000' AS TRIB_TRIBU,B.IN_PF_PJ, B.NR_PF_PJ, B.NM_NM_EMPR from "
       "BENEFICIARIOS B\n    WHERE  IN_PF_PJ = '1'\n    AND  NR_PF_PJ >= '000000000'",
       {}},
      {"Select E_FONTE_DK, D.VESK_ITEM_DK, D.TRIB_TRIBU, B.IN_PF_PJ, B.NR_PF_PJ, B.NM_NM_EMPR from BENEFICIARIOS B\n"
       "  JOIN VESK_ITENS D\n    ON D.E_IN_PF_PJ = B.IN_PF_PJ \n  JOIN FONTES C\n    ON E_FONTE_DK = C.FONTE_DK \n"
       "    AND D.E_NR_PF_PJ = B.NR_PF_PJ \n    AND (('01' LIKE '%'|| C.IN_TIPO || '%') OR (C.FONTE_DK = 1))\n"
       "    AND  D.TRIB_TRIBU = '0561'\n    AND  B.NM_NM_EMPR_CV >= 'FUL'\n    AND  B.NM_NM_EMPR_CV <= "
       "'FULzzzzzzzzzzz'\n    AND  B.NM_NM_EMPR_CV LIKE '%FUL%'",
       {}},
      {"EXECUTE PROCEDURE EXCLUI_COMPROV_PF(:NR_PF)", {{"NR_PF", nr}}},
      {"EXECUTE PROCEDURE EXCLUI_COMPROV_PJ(:NR_PJ)", {{"NR_PJ", fb::Value::text("123456780001")}}},
      {"DELETE FROM IMPCOMPS", {}},
      {"DELETE FROM IMPITENS", {}},
      {"EXECUTE PROCEDURE INSERE_IMPITENS", {}},
      {"alter index IMPITENS_IDX1 active", {}},
      {"SET STATISTICS INDEX PK_FONTES", {}},
      {"SET STATISTICS INDEX PK_RESUMOS", {}},
      {"SET STATISTICS INDEX PK_BENEFICIARIOS", {}},
      {"SET STATISTICS INDEX BENEFICIARIOS_IDX1", {}},
      {"SET STATISTICS INDEX BENEFICIARIOS_IDX2", {}},
      {"SET STATISTICS INDEX VESK_ITENS_IDX1", {}},
      {"SET STATISTICS INDEX VESK_ITENS_IDX2", {}},
      {"SET STATISTICS INDEX VESK_ITENS_IDX3", {}},
      {"SET STATISTICS INDEX VESK_ITENS_IDX4", {}},
      {"SET STATISTICS INDEX PK_VESK_ITENS", {}},
      {"SET STATISTICS INDEX PK_JUDICIAIS", {}},
      {"SELECT * FROM VERSAO", {}},
  };
  for (const auto& [sql, params] : textos) {
    SCOPED_TRACE(sql);
    fb::Query q(t.get());
    try {
      q.setSql(sql);
      for (const auto& [nome, valor] : params) q.setParam(nome, valor);
      // The first word decides: selects, in these three spellings, are opened to fetch rows, and
      // the rest, such as EXECUTE, DELETE, SET and alter, are executed.
      if (q.sql().rfind("Select", 0) == 0 || q.sql().rfind("SELECT", 0) == 0 || q.sql().rfind("select", 0) == 0)
        q.open();
      else
        q.execute();
      // Firebird carries out schema changes such as alter index at commit, so the commit stays
      // inside the try to catch their errors too. Retaining keeps the transaction usable for the
      // next text.
      t->commitRetaining();
    } catch (const fb::Error& e) {
      // Records the failure and goes on, so one run reports every text that the engine rejects;
      // the trace above names which one.
      ADD_FAILURE() << e.text();
    }
  }
  // The search by name finds the item through the beneficiary's plain name.
  fb::Query busca(t.get());
  // Takes the search from the list by a fragment that occurs in just one entry, which avoids a
  // second copy of the text that could drift from it.
  for (const auto& texto : textos)
    if (std::string(texto.first).find("NM_NM_EMPR_CV LIKE") != std::string::npos) busca.setSql(texto.first);
  busca.open();
  // FULANO lies between FUL and FULzzzzzzzzzzz and contains FUL. The item belongs to source 1, so
  // the join also depends on the template having a FONTES row with that key.
  EXPECT_EQ(busca.recordCount(), 1);
}

TEST_F(BancoModeloTest, ValidationBackupAndRestoreServicesWorkOnADeclarationDatabase) {
  for (int i = 0; i < 20; ++i) {
    Item it;
    // Adding 10 keeps the suffix at two digits, so the numbers run from 100000010 to 100000029,
    // all nine digits long.
    it.numero = "1000000" + std::to_string(10 + i);
    grava(it);
  }
  // The backup works through a connection of its own and sees only committed rows, so the 20 items
  // must be committed before it.
  t->commit();
  fb::Services servicos("SYSDBA", "tulipbark");
  // The write mode changes while the program has the database open.
  servicos.setForcedWrites(arquivo.string(), true);
  // Validation needs the database to itself, so the program's connection has to be closed first.
  db->disconnect(platform::fb::Database::EndAction::Commit);

  // An empty report means that validation found no errors.
  EXPECT_EQ(servicos.validate(arquivo.string()), "");
  const fs::path copia = dados() / "copia.fbk";
  servicos.backup(arquivo.string(), copia.string());
  EXPECT_GT(fs::file_size(copia), 0u);
  const fs::path restaurado = dados() / "RESTAURADO.FDB";
  servicos.restore(copia.string(), restaurado.string(), false);
  servicos.setForcedWrites(restaurado.string(), true);
  // Restoring over an existing file needs the replace option.
  EXPECT_THROW(servicos.restore(copia.string(), restaurado.string(), false), fb::Error);
  servicos.restore(copia.string(), restaurado.string(), true);

  // Counts the rows through a new connection to the restored file, which shows that the data came
  // through both backup and restore and that the file opens normally.
  fb::Database r(restaurado.string());
  r.connect();
  fb::Transaction rt(&r);
  fb::Query q(&rt);
  q.setSql("Select count(*) As Total from VESK_ITENS");
  q.open();
  EXPECT_EQ(q.field("Total").asInt(), 20);
  q.close();
  rt.commit();
  r.disconnect(platform::fb::Database::EndAction::Commit);

  // A file that is no database fails with the engine's message.
  testsupport::writeFile(dados() / "LIXO.FDB", std::string(16384, 'x'));
  // A file the engine cannot open is signalled by an exception, not by a report text as in the
  // validation above.
  EXPECT_THROW(servicos.validate((dados() / "LIXO.FDB").string()), fb::Error);
}

} // namespace
