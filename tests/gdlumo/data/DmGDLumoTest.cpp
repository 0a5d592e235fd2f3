// The code-table data module over the shipped tables: opening order, key
// lookups the rules rely on, the case-insensitive state index, the state
// postal-code query and the message source of the message boxes.
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugMensagens.h"
#include "TabelasGDLumo.h"

#include <gtest/gtest.h>

using testsupport::cp;

namespace {

class DmGDLumoTest : public ::testing::Test {
protected:
  // Holds the folder the modules read their tables from. It exists before the test body starts and
  // outlives a module created in it.
  gdlumo_test::PastaPrograma programa;
};

TEST_F(DmGDLumoTest, OpensEveryCodeTableOnTheDataFolderBesideTheProgram) {
  // The global pointer follows the life of the module: null before, set inside the inner block,
  // null again after it. The block is there so that the destructor runs before the last check.
  EXPECT_EQ(gdlumo::dmGDLumo(), nullptr);
  {
    gdlumo::TdmGDLumo dm;
    EXPECT_EQ(gdlumo::dmGDLumo(), &dm);
    EXPECT_EQ(dm.dbLumo().name(), "GDLUMO");
    EXPECT_EQ(dm.dbLumo().folder(), programa.dados());
    for (auto* t : {&dm.taMunicipio, &dm.taUF, &dm.taCNAE, &dm.taNatJu, &dm.taNacionalidade, &dm.taMensagem,
                    &dm.taInstrucao, &dm.taAdmissao, &dm.taRaca, &dm.taCBO, &dm.taTpVinc, &dm.taDesl,
                    &dm.taSalario, &dm.taFaixaCEP, &dm.TaAfastamento, &dm.taDeficiente, &dm.tbSindic,
                    &dm.tbEmpreg, &dm.tbTrab, &dm.tbPisInval})
      EXPECT_TRUE(t->active()) << t->tableName();
  }
  EXPECT_EQ(gdlumo::dmGDLumo(), nullptr);
}

TEST_F(DmGDLumoTest, AMissingTableStopsTheCreation) {
  // Removes one of the code tables through a temporary database object before the module exists,
  // so the constructor is what meets the gap.
  platform::table::Database(std::string("GDLUMO"), programa.dados()).deleteTable("tbDefi");
  EXPECT_THROW(gdlumo::TdmGDLumo dm, platform::table::TableNotFound);
  // The destructor does not run for an object whose constructor threw, so the pointer has to be
  // null without its help.
  EXPECT_EQ(gdlumo::dmGDLumo(), nullptr);
}

TEST_F(DmGDLumoTest, RulesFindCodesByKeyAndLeaveTheRowCurrent) {
  gdlumo::TdmGDLumo dm;
  // findKey does more than answer yes or no: it makes the row found the current one, and the
  // value() calls below read from that row.
  ASSERT_TRUE(dm.taMunicipio.findKey({"3550308"}));
  EXPECT_EQ(dm.taMunicipio.value("NoMunicipio"), "SAO PAULO");
  EXPECT_EQ(dm.taMunicipio.value("InFaixa"), "1");
  ASSERT_TRUE(dm.taFaixaCEP.findKey({"3550308"}));
  EXPECT_EQ(dm.taFaixaCEP.value("CoCep1Inicial"), "01000");
  EXPECT_EQ(dm.taFaixaCEP.value("CoCep1Final"), "19999");
  // A code of the right length and state that is not in the table must not settle on a
  // neighbouring row.
  EXPECT_FALSE(dm.taMunicipio.findKey({"3599999"}));

  // The state row comes right before its municipalities in key order.
  ASSERT_TRUE(dm.taMunicipio.findKey({"35"}));
  EXPECT_EQ(dm.taMunicipio.value("NoMunicipio"), "SAO PAULO");
  // States and municipalities share one table. The key "35" sorts before "35" followed by five
  // more digits, so one step forward reaches the first municipality of the state.
  dm.taMunicipio.next();
  EXPECT_EQ(dm.taMunicipio.value("CoMunicipio").substr(0, 2), "35");
  EXPECT_EQ(dm.taMunicipio.value("CoMunicipio").size(), 7u);
  dm.taMunicipio.prior();
  // The first step back returns to the state row itself; the second passes it and reaches the rows
  // of state 33.
  dm.taMunicipio.prior();
  EXPECT_EQ(dm.taMunicipio.value("CoMunicipio").substr(0, 2), "33"); // the last municipality of RJ

  // The state table is searched by its code alone, the first field of its key.
  ASSERT_TRUE(dm.taUF.findKey({"53"}));
  EXPECT_EQ(dm.taUF.value("SgUf"), "DF");
  ASSERT_TRUE(dm.taCBO.findKey({"252210"}));
  EXPECT_TRUE(dm.taCBO.fieldByName("InCriticaCbo").asBoolean());
  ASSERT_TRUE(dm.taCBO.findKey({"411010"}));
  EXPECT_FALSE(dm.taCBO.fieldByName("InCriticaCbo").asBoolean());
  EXPECT_FALSE(dm.taCBO.fieldByName("InCriticaAna").asBoolean());
}

TEST_F(DmGDLumoTest, StateIndexIsCaseInsensitiveAndInAlphabeticalOrder) {
  gdlumo::TdmGDLumo dm;
  // Selecting another index changes both the order of the walk and the field that findKey
  // searches: from here on it takes the abbreviation instead of the code.
  dm.taUF.setIndexName("ISgUf");
  std::vector<std::string> siglas;
  for (dm.taUF.first(); !dm.taUF.eof(); dm.taUF.next()) siglas.push_back(dm.taUF.value("SgUf"));
  // The 26 states and the Federal District. It also guards the front() and back() calls below
  // against an empty list.
  ASSERT_EQ(siglas.size(), 27u);
  EXPECT_EQ(siglas.front(), "AC");
  EXPECT_EQ(siglas.back(), "TO");
  EXPECT_TRUE(std::is_sorted(siglas.begin(), siglas.end()));
  ASSERT_TRUE(dm.taUF.findKey({"sp"}));
  EXPECT_EQ(dm.taUF.value("CoUf"), "35");
  ASSERT_TRUE(dm.taUF.findKey({"Rs"}));
  EXPECT_EQ(dm.taUF.value("CoUf"), "43");
  EXPECT_FALSE(dm.taUF.findKey({"XX"}));
  // Needed before searching by number again: on the index by abbreviation "11" would be looked up
  // as a state abbreviation.
  dm.taUF.setIndexName(""); // back on the primary index
  ASSERT_TRUE(dm.taUF.findKey({"11"}));
  EXPECT_EQ(dm.taUF.value("SgUf"), "RO");
}

TEST_F(DmGDLumoTest, StatePostalCodeRangesThroughTheQuery) {
  gdlumo::TdmGDLumo dm;
  struct Caso {
    const char* uf;
    std::vector<std::pair<std::string, std::string>> faixas;
  };
  // State 35 has one range, 53 has two, which must come in ascending order, and 99 does not exist
  // and must give an empty result instead of an error.
  const Caso casos[] = {{"35", {{"01000", "19999"}}},
                        {"53", {{"70000", "72799"}, {"73000", "73699"}}},
                        {"99", {}}};
  for (const auto& caso : casos) {
    dm.qryUfCep.setParam("xCoUf", caso.uf);
    // The same query is opened again for each state without being closed, and has to give the rows
    // of the new parameter. It starts on the first row, so the loop needs no first().
    dm.qryUfCep.open();
    std::vector<std::pair<std::string, std::string>> faixas;
    for (; !dm.qryUfCep.eof(); dm.qryUfCep.next())
      faixas.emplace_back(dm.qryUfCep.value("CoCepInicial"), dm.qryUfCep.value("CoCepFinal"));
    EXPECT_EQ(faixas, caso.faixas) << caso.uf;
  }
}

TEST_F(DmGDLumoTest, MessageBoxesReadTheMessageTable) {
  gdlumo::TdmGDLumo dm;
  // Creating the module is enough to install the message source; the test does not register one
  // itself.
  auto* fonte = gdlumo::ObtemFonteMensagens();
  ASSERT_NE(fonte, nullptr);
  auto msg = fonte->busca("0040");
  ASSERT_TRUE(msg.has_value());
  EXPECT_EQ(msg->tipo, "ERR");
  EXPECT_FALSE(msg->texto.empty());
  auto pergunta = fonte->busca("1050");
  ASSERT_TRUE(pergunta.has_value());
  EXPECT_EQ(pergunta->tipo, "CNF");
  // An unknown code gives no message at all, which a caller can tell apart from a message with
  // empty text.
  EXPECT_FALSE(fonte->busca("9998").has_value());
}

TEST_F(DmGDLumoTest, FreeQueryJoinsDeclarationTables) {
  gdlumo::TdmGDLumo dm;
  {
    // The table object lives in its own block, so it is closed before the queries below read the
    // same table.
    platform::table::Table emp(dm.dbLumo(), "Bd8emp");
    emp.open();
    emp.insert();
    emp.setValue("AnBase", "2009");
    emp.setValue("CoCgcCeiEstabelecimento", "11222333000181");
    emp.setValue("NuPrefixoEstabelecimento", "01");
    emp.setValue("NoRazaoEstabelecimento", cp("PADARIA JOÃO"));
    emp.setValue("InInscrEstabelecimento", "1");
    emp.setValue("InLumoNegEstabelecimento", "0");
    // The code that the join below looks up in the municipality table to reach the name SAO PAULO.
    emp.setValue("CoMunicipio", "3550308");
    emp.post();
  }
  // The list filler's statement, and a join with a code table.
  dm.quBd8Emp.setSql({"Select CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento,",
                      "NoRazaoEstabelecimento, InInscrEstabelecimento", "from BD8Emp", "where anBase= :anBase",
                      " and InLumoNegEstabelecimento = \"0\""});
  // The value is set after the statement that names the parameter, and the row has to match both
  // the year and the "0" stored above.
  dm.quBd8Emp.setParam("anBase", "2009");
  dm.quBd8Emp.open();
  ASSERT_EQ(dm.quBd8Emp.recordCount(), 1);
  EXPECT_EQ(dm.quBd8Emp.value("NoRazaoEstabelecimento"), cp("PADARIA JOÃO"));
  dm.quBd8Emp.setSql({"select e.NoRazaoEstabelecimento, m.NoMunicipio from Bd8emp e",
                      "join tb8MUNIC m on m.CoMunicipio = e.CoMunicipio where e.AnBase = :ano"});
  // The new statement replaces the old one in the same query object and brings its own parameter,
  // ano in place of anBase.
  dm.quBd8Emp.setParam("ano", "2009");
  dm.quBd8Emp.open();
  ASSERT_EQ(dm.quBd8Emp.recordCount(), 1);
  EXPECT_EQ(dm.quBd8Emp.value("NoMunicipio"), "SAO PAULO");
}

} // namespace
