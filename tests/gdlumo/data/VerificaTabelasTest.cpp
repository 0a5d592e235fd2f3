// The start-up check over a real data folder: missing table files stop the
// start, missing indexes are rebuilt before any window opens.
#include "gdlumo/data/TabelasEstrutura.h"
#include "gdlumo/data/VerificaTabelas.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Table.h"
#include "TabelasGDLumo.h"

#include <gtest/gtest.h>

using namespace platform::table;

namespace {

class VerificaTabelasTest : public ::testing::Test {
protected:
  gdlumo_test::PastaPrograma programa;
  Database banco{"GDLUMO", programa.dados()};
  platform::ScriptedDialogs dialogos;
};

TEST_F(VerificaTabelasTest, CompleteFolderPassesUntouched) {
  EXPECT_TRUE(gdlumo::VerificaTabelas(programa.dados()));
  EXPECT_TRUE(dialogos.shown().empty());
}

// Each table missing in turn stops the check, the last one tested included;
// no index is rebuilt on the way out.
TEST_F(VerificaTabelasTest, AnyMissingTableFileStopsTheStartBeforeIndexes) {
  banco.dropIndex("Bd8emp", "Main");
  for (std::string_view tabela : {"BD8EMP.DB", "TB8MSG.DB", "TBUFCEP.DB", "tbDefi.DB"}) {
    std::filesystem::path arquivo = banco.tableFile(tabela);
    std::filesystem::path guardado = programa.pasta() / "guardado.db";
    std::filesystem::rename(arquivo, guardado);
    EXPECT_FALSE(gdlumo::VerificaTabelas(programa.dados())) << tabela;
    std::filesystem::rename(guardado, arquivo);
    EXPECT_FALSE(banco.hasIndex("Bd8emp", "Main")) << tabela;
  }
  EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(VerificaTabelasTest, MissingIndexesAreRebuiltWithTheirKeysAndOptions) {
  banco.dropIndex("Bd8emp", "Main");
  banco.dropIndex("TbUf", "Main");
  banco.dropIndex("TbUf", "ISgUf");
  banco.dropIndex("PISINDEV", "Main");
  banco.dropIndex("Bd8vinc", "IPisPasep"); // a table of an older installation
  ASSERT_TRUE(gdlumo::VerificaTabelas(programa.dados()));
  EXPECT_TRUE(dialogos.shown().empty());

  auto estruturaEmp = banco.structure("Bd8emp");
  const IndexDef* emp = estruturaEmp.index("Main");
  ASSERT_NE(emp, nullptr);
  EXPECT_TRUE(emp->primary);
  EXPECT_EQ(joinFieldList(emp->fields), "AnBase;CoCgcCeiEstabelecimento;NuPrefixoEstabelecimento");
  auto uf = banco.structure("TbUf");
  ASSERT_NE(uf.index("Main"), nullptr);
  EXPECT_TRUE(uf.index("Main")->primary);
  EXPECT_EQ(uf.index("Main")->fields.size(), 2u);
  ASSERT_NE(uf.index("ISgUf"), nullptr);
  EXPECT_TRUE(uf.index("ISgUf")->caseInsensitive);
  EXPECT_FALSE(uf.index("ISgUf")->primary);
  EXPECT_TRUE(banco.hasIndex("PISINDEV", "Main"));
  auto vinc = banco.structure("Bd8vinc");
  ASSERT_NE(vinc.index("IPisPasep"), nullptr);
  EXPECT_FALSE(vinc.index("IPisPasep")->primary);
  EXPECT_EQ(joinFieldList(vinc.index("IPisPasep")->fields), "CoPisPasepEmpregado;AnBase");
}

// A table held by another user cannot get its index back: the warning is
// shown and the start goes on with the other indexes.
TEST_F(VerificaTabelasTest, BusyTableIsReportedAndTheCheckGoesOn) {
  banco.dropIndex("tb8MSG", "Main");
  banco.dropIndex("tbDefi", "Main");
  {
    Table emUso(banco, "TB8MSG.DB");
    emUso.open(OpenMode::Exclusive);
    EXPECT_TRUE(gdlumo::VerificaTabelas(programa.dados()));
  }
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_TRUE(dialogos.shown()[0].text.startsWith(QString::fromUtf8("Nenhum usuário pode estar usando o sistema: \"")));
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Warning);
  EXPECT_FALSE(banco.hasIndex("tb8MSG", "Main"));
  EXPECT_TRUE(banco.hasIndex("tbDefi", "Main"));
}

TEST_F(VerificaTabelasTest, IndexNameWithoutPointIsRefused) {
  EXPECT_FALSE(gdlumo::RecriaIndiceInicial(programa.dados(), "BD8EMPPX", "Main", "AnBase", gdlumo::ixPrimary));
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("Parâmetro TabelaIndice deve conter nome da Tabela.indice"));
}

} // namespace
