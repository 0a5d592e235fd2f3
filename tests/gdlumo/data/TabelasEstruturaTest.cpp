// Structure copies and index rebuilds on real table files.
#include "gdlumo/data/EstruturasTrabalho.h"
#include "gdlumo/data/TabelasEstrutura.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"
#include "TabelasGDLumo.h"

#include <gtest/gtest.h>

using namespace platform::table;

namespace {

// Runs structure copies, index rebuilds and work-table creation against table files in a program
// folder built anew for each test. The functions under test find the tables by folder path, by the
// name GDLUMO or through a Database, and the tests then read the result back through banco, which
// is open on the same folder. Refused rebuilds are observed twice: in the returned false and in
// the warning that dialogos records.
class TabelasEstruturaTest : public ::testing::Test {
protected:
  // Must stay declared before banco, which takes its folder from it while the fixture is being
  // constructed.
  gdlumo_test::PastaPrograma programa;
  Database banco{"GDLUMO", programa.dados()};
  // Messages accumulate within a test, so later checks expect a higher count or look at the last
  // entry.
  platform::ScriptedDialogs dialogos;
};

TEST_F(TabelasEstruturaTest, CopiesFieldsAndOptionallyIndexesIntoAnEmptyTable) {
  {
    // The source gets a row so that the empty copy below proves that only the structure travels.
    // The block ends this table's use before the copy starts.
    Table vinc(banco, "Bd8vinc");
    vinc.open();
    vinc.insert();
    vinc.setValue("AnBase", "2009");
    vinc.post();
  }
  gdlumo::CriaTabelaPelaEstrutura("Bd8vinc", "Te8vinc", programa.dados().string(), true);
  auto origem = banco.structure("Bd8vinc");
  auto copia = banco.structure("Te8vinc");
  ASSERT_EQ(copia.fields.size(), 100u);
  for (size_t i = 0; i < copia.fields.size(); ++i) {
    EXPECT_EQ(copia.fields[i].name, origem.fields[i].name);
    EXPECT_EQ(copia.fields[i].size, origem.fields[i].size);
  }
  ASSERT_NE(copia.primaryIndex(), nullptr);
  EXPECT_EQ(copia.primaryIndex()->fields.size(), 11u);
  Table te8(banco, "Te8vinc");
  te8.open();
  EXPECT_TRUE(te8.isEmpty());
  te8.close();

  gdlumo::CriaTabelaPelaEstrutura("bd8resp", "Te8resp", programa.dados().string(), false);
  EXPECT_TRUE(banco.structure("te8resp").indexes.empty());
  EXPECT_EQ(banco.structure("te8resp").field("InRetificacao")->type, FieldType::Boolean);
  // Bd8emp does have a primary index, so its absence here shows the effect of the false flag;
  // bd8resp has none to copy in the first place.
  gdlumo::CriaTabelaPelaEstrutura("Bd8emp", "Te8emp", programa.dados().string(), false);
  EXPECT_TRUE(banco.structure("te8emp").indexes.empty());

  // A missing source is reported in two ways: this function throws, while CopiaEstruturaTabela
  // returns false.
  EXPECT_THROW(gdlumo::CriaTabelaPelaEstrutura("Nada", "Te8x", programa.dados().string(), true), TableNotFound);
  EXPECT_FALSE(gdlumo::CopiaEstruturaTabela("Nada", "Te8x", "GDLUMO", true));
  // Te8emp already exists without indexes from the step above, so this copy must replace it for
  // the primary index to appear.
  EXPECT_TRUE(gdlumo::CopiaEstruturaTabela("Bd8emp", "Te8emp", "GDLUMO", true));
  EXPECT_NE(banco.structure("te8emp").primaryIndex(), nullptr);
}

TEST_F(TabelasEstruturaTest, RebuildsPrimaryAndCaseInsensitiveIndexes) {
  // Dropped first, so that the indexes found later can only come from the rebuild.
  banco.dropIndex("Bd8emp", "Main");
  banco.dropIndex("TbUf", "ISgUf");
  // The part before the point names the table, and the key fields are separated by semicolons.
  // Case is ignored in both: "BD8EMP" reaches Bd8emp, and "SgUF" below matches the field SgUf.
  EXPECT_TRUE(gdlumo::RecriaIndice("GDLUMO", "BD8EMP.PX", "Main", gdlumo::ixPrimary,
                                   "AnBase;CoCgcCeiEstabelecimento;NuPrefixoEstabelecimento"));
  EXPECT_TRUE(gdlumo::RecriaIndice("GDLUMO", "TBUF.XG0", "ISgUf", gdlumo::ixCaseInsensitive, "SgUF"));
  // Rebuilding an index that is there replaces it.
  EXPECT_TRUE(gdlumo::RecriaIndice("GDLUMO", "TBUF.PX", "Main", gdlumo::ixPrimary, "CoUF;SgUF"));
  auto emp = banco.structure("Bd8emp");
  ASSERT_NE(emp.primaryIndex(), nullptr);
  EXPECT_EQ(emp.primaryIndex()->name, "Main");
  EXPECT_EQ(emp.primaryIndex()->fields.size(), 3u);
  auto uf = banco.structure("TbUf");
  ASSERT_NE(uf.index("ISgUf"), nullptr);
  EXPECT_TRUE(uf.index("ISgUf")->caseInsensitive);
  EXPECT_FALSE(uf.index("ISgUf")->primary);
  // Main and ISgUf only: rebuilding Main while it existed did not add a third index.
  EXPECT_EQ(uf.indexes.size(), 2u);
  Table t(banco, "TbUf");
  t.open();
  // Moves findKey from the primary key, CoUf and SgUf, to SgUf alone, so one value is enough; the
  // lower-case key then tests the case-insensitive option.
  t.setIndexName("ISgUf");
  EXPECT_TRUE(t.findKey({"mg"}));
  EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(TabelasEstruturaTest, RefusesABadNameAndATableInUse) {
  // Without a point the table cannot be told from the index, so the call is refused with a
  // warning.
  EXPECT_FALSE(gdlumo::RecriaIndice("GDLUMO", "BD8EMPPX", "Main", gdlumo::ixPrimary, "AnBase"));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("Parâmetro TabelaIndice deve conter nome da Tabela.indice"));
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Warning);

  Table emUso(banco, "Bd8emp");
  // The exclusive open makes the rebuild fail as busy; the warning then carries the error's text
  // between quotes.
  emUso.open(OpenMode::Exclusive);
  EXPECT_FALSE(gdlumo::RecriaIndice("GDLUMO", "BD8EMP.PX", "Main", gdlumo::ixPrimary, "AnBase"));
  ASSERT_EQ(dialogos.shown().size(), 2u);
  EXPECT_TRUE(dialogos.shown()[1].text.startsWith(QString::fromUtf8("Nenhum usuário pode estar usando o sistema: \"")));
  EXPECT_TRUE(dialogos.shown()[1].text.contains("Table is busy"));
  EXPECT_TRUE(dialogos.shown()[1].text.endsWith("\""));
  // Released before the structure is read, to check that the failed rebuild left the old index in
  // place.
  emUso.close();
  EXPECT_NE(banco.structure("Bd8emp").primaryIndex(), nullptr); // untouched

  // A table that does not exist gets the fixed sentence, ending in "!" and with no quoted reason.
  EXPECT_FALSE(gdlumo::RecriaIndice("GDLUMO", "SEMTABELA.PX", "Main", gdlumo::ixPrimary, "AnBase"));
  EXPECT_EQ(dialogos.shown().back().text, QString::fromUtf8("Nenhum usuário pode estar usando o sistema!"));
}

TEST_F(TabelasEstruturaTest, WorkTablesAreCreatedAfreshFromTheirStructures) {
  struct Caso {
    const char* nome;
    const TableStructure& estrutura;
    size_t campos;
  };
  const Caso casos[] = {{"Te8ErrWa", gdlumo::EstruturaTe8ErrWa(), 15},
                        {"te8ProID", gdlumo::EstruturaTe8ProID(), 39},
                        {"te8ProES", gdlumo::EstruturaTe8ProES(), 8},
                        {"Te8stru", gdlumo::EstruturaTe8Stru(), 7},
                        {"TE8Imp", gdlumo::EstruturaTE8Imp(), 11}};
  for (const auto& caso : casos) {
    // The first call creates the table; the row posted next gives the second call something to
    // discard. The inner block closes the table before it is replaced.
    gdlumo::CriaTabelaTrabalho(banco, caso.nome, caso.estrutura);
    {
      Table t(banco, caso.nome);
      t.open();
      t.insert();
      // Addressed by position because the five structures do not share a known field name.
      t.field(0).setAsString("x");
      t.post();
    }
    gdlumo::CriaTabelaTrabalho(banco, caso.nome, caso.estrutura); // replaces, empty
    auto s = banco.structure(caso.nome);
    EXPECT_EQ(s.fields.size(), caso.campos) << caso.nome;
    EXPECT_TRUE(s.indexes.empty()) << caso.nome;
    Table t(banco, caso.nome);
    t.open();
    EXPECT_TRUE(t.isEmpty()) << caso.nome;
  }
  // The log as the error report reads it.
  Table log(banco, "te8errwa");
  log.open();
  log.insert();
  log.setValue("errwar", "err");
  log.setValue("retorno", "0040");
  log.post();
  log.insert();
  log.setValue("errwar", "war");
  log.setValue("retorno", "0314");
  log.post();
  Query q(banco);
  // The double quotes delimit a text value here, not a field name. Of the two rows posted, only
  // the "err" one with 0040 may come back.
  q.setSql({"Select * ", "from Te8ErrWA where errwar = \"err\" "});
  q.open();
  ASSERT_EQ(q.recordCount(), 1);
  EXPECT_EQ(q.value("retorno"), "0040");
}

} // namespace
