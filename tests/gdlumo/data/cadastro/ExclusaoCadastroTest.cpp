// Deleting an establishment with its links and a link without PIS, on real
// table files: both tables in one transaction, the progress it reports, and
// a deletion that fails at any point leaving both tables as they were.
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/data/cadastro/ContagemVinculos.h"
#include "gdlumo/data/cadastro/ExclusaoEstabelecimento.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "platform/table/Connection.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using namespace cadastro_teste;

namespace {

// gtest builds this fixture anew for each test: SetUp fills a program folder, the test runs its
// deletions, and the tables are then read back. The target shares its registration with a second
// prefix and a second year, so a deletion that ignored part of the key would show in the row
// counts. The failing cases end in esperaIntacto, which compares the tables with what SetUp wrote.
class ExclusaoCadastroTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Three of the five links below belong to this row, which is what its stored counter 000003
    // says; the other two sit under prefix 01 and under 2010.
    GravaEstabelecimento(banco, "2009", alvo, "00", "PADARIA", "1", {{"NuVinculosEstabelecimento", "000003"}});
    GravaEstabelecimento(banco, "2009", alvo, "01", "PADARIA FILIAL");
    GravaEstabelecimento(banco, "2010", alvo, "00", "PADARIA 2010");
    for (int i = 0; i < 3; ++i) GravaVinculo(banco, "2009", alvo, "00", Pis(1200000000 + i), "EMPREGADO " + std::to_string(i));
    GravaVinculo(banco, "2009", alvo, "01", Pis(1200000010), "DA FILIAL");
    GravaVinculo(banco, "2010", alvo, "00", Pis(1200000011), "DE 2010");
  }
  // The totals are those of SetUp, so this fits only a test that has added no rows of its own. The
  // row is asserted to exist before its mark is read, because a missing row would also give an
  // empty mark and let that check pass.
  void esperaIntacto() {
    EXPECT_EQ(Conta(banco, "Bd8emp"), 3);
    EXPECT_EQ(Conta(banco, "Bd8vinc"), 5);
    Campos estabelecimento = Estabelecimento(banco, "2009", alvo, "00");
    ASSERT_FALSE(estabelecimento.empty());
    EXPECT_EQ(estabelecimento["InOpcaoAberta"], ""); // no pending deletion left either
  }

  // The folder must be declared before the database, which is opened on its path; members are
  // destroyed in reverse, so the database goes first.
  gdlumo_test::PastaPrograma programa;
  platform::table::Database banco{"GDLUMO", programa.dados()};
  const std::string alvo = Cnpj(12345678);
};

TEST_F(ExclusaoCadastroTest, EstablishmentAndItsLinksGoTogetherWithTheBarFollowing) {
  std::vector<std::pair<long long, long long>> passos;
  long long excluidos = gdlumo::ExcluiEstabelecimento(
      banco, {"2009", alvo, "00"}, [&](long long p, long long m) { passos.emplace_back(p, m); });
  EXPECT_EQ(excluidos, 3);
  // The total is the three links plus the establishment's own row, 3 + 1 = 4, while the returned
  // count takes in the links only.
  EXPECT_EQ(passos, (std::vector<std::pair<long long, long long>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
  EXPECT_TRUE(Estabelecimento(banco, "2009", alvo, "00").empty());
  // The other prefix and the other year keep theirs.
  EXPECT_EQ(Conta(banco, "Bd8emp"), 2);
  EXPECT_EQ(Conta(banco, "Bd8vinc"), 2);

  passos.clear();
  // With no such establishment the total is 0 links + 1, so the bar still gets its single step, 1
  // of 1, and the result is 0.
  EXPECT_EQ(gdlumo::ExcluiEstabelecimento(banco, {"2009", Cnpj(999), "00"},
                                          [&](long long p, long long m) { passos.emplace_back(p, m); }),
            0);
  EXPECT_EQ(passos, (std::vector<std::pair<long long, long long>>{{1, 1}}));
}

TEST_F(ExclusaoCadastroTest, FailureMidwayChangesNothing) {
  // The establishment's row and one link are gone when the failure comes.
  EXPECT_THROW(gdlumo::ExcluiEstabelecimento(banco, {"2009", alvo, "00"},
                                             [](long long p, long long) {
                                               // Thrown at step 2 of 4, from inside the deletion,
                                               // so there are rows to restore and rows not yet
                                               // reached.
                                               if (p == 2) throw std::runtime_error("disk full");
                                             }),
               std::runtime_error);
  esperaIntacto();

  // Someone reading the links holds them: the commit cannot complete.
  {
    platform::table::Connection leitor(banco.tableFile("Bd8vinc"), false);
    leitor.exec("BEGIN");
    auto consulta = leitor.prepare("select count(*) from bd8vinc");
    // One step leaves the read open, and consulta must stay alive until the deletion has tried to
    // commit.
    consulta.step();
    EXPECT_THROW(gdlumo::ExcluiEstabelecimento(banco, {"2009", alvo, "00"}), platform::table::TableBusy);
    // The stepped statement is dropped first, so that its read is over when the reader's
    // transaction ends.
    consulta = platform::table::Statement();
    leitor.exec("COMMIT");
  }
  esperaIntacto();

  // Someone writing the establishments: nothing starts.
  {
    platform::table::Table escritor(banco, "Bd8emp");
    escritor.open();
    // No row is written here: the open transaction alone is enough to make the deletion throw.
    escritor.startTransaction();
    EXPECT_THROW(gdlumo::ExcluiEstabelecimento(banco, {"2009", alvo, "00"}), platform::table::TableBusy);
    escritor.rollback();
  }
  esperaIntacto();
}

TEST_F(ExclusaoCadastroTest, LinkWithoutPisIsTheOneTheRowShowsAndTheCountersFollow) {
  const std::string outro = Cnpj(87654321);
  GravaEstabelecimento(banco, "2009", outro, "00", "MERCADO", "1",
                       {{"NuVinculosEstabelecimento", "000003"}, {"NuEstrangeirosEstabelec", "00001"}});
  GravaVinculo(banco, "2009", outro, "00", "", "PRIMEIRO SEM PIS", "01012009");
  GravaVinculo(banco, "2009", outro, "00", "", "SEGUNDO SEM PIS", "05052009", {{"CoNacionalidade", "20"}});
  GravaVinculo(banco, "2009", outro, "00", Pis(1500000000), "COM PIS");
  gdlumo::TContextoEstabelecimento contexto{"2009", "00", "MERCADO", "1", outro, "00000000000000"};

  gdlumo::LinhaVinculo segundo{"", "SEGUNDO SEM PIS", "05052009", "", "", "411005"};
  // Differs from segundo in the admission date only, so a search by name alone would wrongly find
  // it.
  gdlumo::LinhaVinculo inexistente{"", "SEGUNDO SEM PIS", "06062009", "", "", "411005"};
  EXPECT_TRUE(gdlumo::ExisteVinculoSemPis(banco, contexto, segundo));
  EXPECT_FALSE(gdlumo::ExisteVinculoSemPis(banco, contexto, inexistente));
  // No match gives nullopt, which keeps "nothing deleted" apart from a count of links left.
  EXPECT_EQ(gdlumo::ExcluiVinculoSemPis(banco, contexto, inexistente), std::nullopt);

  // The result is the number of links left, 3 - 1 = 2. The deleted one was the only link stored
  // with nationality 20, so the foreigners' counter falls from 1 to 0.
  EXPECT_EQ(gdlumo::ExcluiVinculoSemPis(banco, contexto, segundo), 2);
  Campos mercado = Estabelecimento(banco, "2009", outro, "00");
  EXPECT_EQ(mercado["NuVinculosEstabelecimento"], "000002");
  EXPECT_EQ(mercado["NuEstrangeirosEstabelec"], "00000");
  // The first link without PIS is still there.
  gdlumo::LinhaVinculo primeiro{"", "PRIMEIRO SEM PIS", "01012009", "", "", "411005"};
  EXPECT_TRUE(gdlumo::ExisteVinculoSemPis(banco, contexto, primeiro));
  EXPECT_EQ(gdlumo::ExcluiVinculoSemPis(banco, contexto, primeiro), 1);
  EXPECT_EQ(Estabelecimento(banco, "2009", outro, "00")["NuVinculosEstabelecimento"], "000001");
}

} // namespace
