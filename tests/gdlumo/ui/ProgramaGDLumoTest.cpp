// Start-up of the program over a real program folder: the guards, the table
// check with the index rebuild, the windows created and the splash gone.
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/ui/ProgramaGDLumo.h"
#include "gdlumo/ui/declaracao/TfmSemEmpregados.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/selecao/TfrmT8Munic.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/TfmInicioRegras.h"
#include "gdlumo/ui/ugMultInst.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "platform/windows/Dialogs.h"
#include "platform/processes/SingleInstance.h"
#include "platform/table/Query.h"
#include "platform/table/Table.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform::table;

namespace {

class ProgramaGDLumoTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::InstanceGuard::setFolder(guardas.path());
    // The tips window stays off: it is modal and has its own tests.
    Table resp(banco, "bd8resp");
    resp.open();
    resp.insert();
    resp.fieldByName("InDicas").setAsBoolean(true);
    resp.post();
  }
  void TearDown() override {
    gdlumo::LiberaGuardasInstancia();
    platform::InstanceGuard::setFolder({});
  }

  gdlumo_test::PastaPrograma programa;
  Database banco{"GDLUMO", programa.dados()};
  testsupport::TempDir guardas;
  platform::ScriptedDialogs dialogos;
};

TEST_F(ProgramaGDLumoTest, StartsWithTablesCheckedAndMissingIndexesRebuilt) {
  banco.dropIndex("Bd8emp", "Main");
  banco.dropIndex("TbUf", "ISgUf");
  gdlumo::TProgramaGDLumo programa;
  ASSERT_FALSE(programa.Inicia().has_value());
  EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join("|").toStdString();
  EXPECT_TRUE(banco.hasIndex("Bd8emp", "Main"));
  EXPECT_TRUE(banco.hasIndex("TbUf", "ISgUf"));

  EXPECT_FALSE(programa.splashExiste());
  ASSERT_NE(programa.principal(), nullptr);
  EXPECT_EQ(gdlumo::fmGDLUMO(), programa.principal());
  EXPECT_NE(gdlumo::dmGDLumo(), nullptr);
  EXPECT_EQ(gdlumo::fmInicioRegras(), programa.dicas());
  // The windows that live for the whole run.
  EXPECT_EQ(gdlumo::fmConEstab(), programa.listaEstabelecimentos());
  EXPECT_NE(gdlumo::fmConEmpreg(), nullptr);
  EXPECT_NE(gdlumo::fmTb8Cnae(), nullptr);
  EXPECT_NE(gdlumo::frmT8Munic(), nullptr);
  EXPECT_NE(gdlumo::fmSemEmpregados(), nullptr);
  // The report module is there for every window that prints, on the data folder.
  ASSERT_NE(gdlumo::dmRaveRelatorios(), nullptr);
  EXPECT_EQ(gdlumo::dmRaveRelatorios(), programa.relatorios());
  EXPECT_EQ(programa.relatorios()->Banco().folder(), gdlumo::dmGDLumo()->dbLumo().folder());
  EXPECT_TRUE(programa.principal()->isVisible());
  EXPECT_EQ(programa.principal()->windowTitle(),
            QString::fromUtf8("GDLumo2009 - Gerador de Declaração Lumo [Versão: 2009.01.00] "));
  QApplication::processEvents(); // the first activation finds the tips turned off
  EXPECT_FALSE(programa.dicas()->isVisible());
  EXPECT_FALSE(programa.dicas()->tmContagem()->isActive());

  // A second start while this one runs ends without a word.
  gdlumo::TProgramaGDLumo segundo;
  EXPECT_EQ(segundo.Inicia(), 0);
  EXPECT_EQ(segundo.principal(), nullptr);
  EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(ProgramaGDLumoTest, MissingTableFileStopsTheStartWithNoWindow) {
  banco.dropIndex("Bd8emp", "Main");
  std::filesystem::remove(banco.tableFile("tbDefi"));
  gdlumo::TProgramaGDLumo programa;
  EXPECT_EQ(programa.Inicia(), 0);
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text,
            QString::fromUtf8("Faltam arquivos para execução do sistema. Instale novamente o GDLUMO."));
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Warning);
  EXPECT_EQ(programa.principal(), nullptr);
  EXPECT_EQ(gdlumo::dmGDLumo(), nullptr);
  EXPECT_FALSE(programa.splashExiste());
  EXPECT_FALSE(banco.hasIndex("Bd8emp", "Main"));
}

// A folder whose links hold the description of another code (the bulk
// bond change of an older version left them so): the first start mends
// them and says so once; the next start has nothing to say.
TEST_F(ProgramaGDLumoTest, StaleDescriptionsAreMendedAtTheFirstStartAndSaidOnce) {
  auto nome = [&](const char* codigo) {
    Query q(banco);
    q.setSql({std::string("select NoVinculo from tb8vinc where CoVinculo = '") + codigo + "'"});
    q.open();
    return q.valueAt(0);
  };
  {
    Table vinc(banco, "Bd8vinc");
    vinc.open();
    for (int i = 0; i < 10; ++i) {
      vinc.insert();
      vinc.setValue("AnBase", "2009");
      vinc.setValue("CoCgcCeiEstabelecimento", "00123456789012");
      vinc.setValue("NuPrefixoEstabelecimento", "00");
      vinc.setValue("CoPisPasepEmpregado", "1000000000" + std::to_string(i));
      vinc.setValue("NoEmpregado", "EMPREGADO " + std::to_string(i));
      vinc.setValue("CoVinculo", "15");
      vinc.setValue("TxtVinculo", nome("20").substr(0, 100));
      vinc.post();
    }
  }
  {
    gdlumo::TProgramaGDLumo programa;
    ASSERT_FALSE(programa.Inicia().has_value());
    ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join("|").toStdString();
    EXPECT_EQ(dialogos.shown()[0].text,
              QString::fromUtf8("As descrições de códigos gravadas em 10 vínculo(s) não eram as dos seus códigos e "
                                "foram corrigidas conforme as tabelas de códigos do programa."));
    EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Information);
  }
  Query q(banco);
  q.setSql({"select count(*) from bd8vinc where TxtVinculo = substr((select NoVinculo from tb8vinc where CoVinculo "
            "= '15'), 1, 100)"});
  q.open();
  EXPECT_EQ(q.valueAt(0), "10");
  gdlumo::LiberaGuardasInstancia();

  dialogos.clear();
  gdlumo::TProgramaGDLumo outra;
  ASSERT_FALSE(outra.Inicia().has_value());
  EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join("|").toStdString();
}

// Another copy holding only the program's own guard: the box, then the end.
TEST_F(ProgramaGDLumoTest, SecondCopySeenByTheProgramGuardIsToldSo) {
  platform::InstanceGuard outraCopia("GDLumo");
  ASSERT_TRUE(outraCopia.held());
  gdlumo::TProgramaGDLumo programa;
  EXPECT_EQ(programa.Inicia(), 0);
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("Este programa já está sendo executado."));
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Error);
  EXPECT_EQ(programa.principal(), nullptr);
}

TEST_F(ProgramaGDLumoTest, SecondCopySeenByTheFirstGuardEndsSilently) {
  platform::InstanceGuard outraCopia("This is a unique string!");
  gdlumo::TProgramaGDLumo programa;
  EXPECT_EQ(programa.Inicia(), 0);
  EXPECT_TRUE(dialogos.shown().empty());
  EXPECT_EQ(programa.principal(), nullptr);
  EXPECT_FALSE(platform::InstanceGuard::heldElsewhere("GDLumo")); // it never got that far
}

} // namespace
