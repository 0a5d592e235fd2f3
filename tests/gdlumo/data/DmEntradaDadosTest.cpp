// The data-entry and responsible-person data modules over real tables: the
// link counts, the link list, the eleven-field key of the links and the
// exclusive work copies.
#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/TabelasEstrutura.h"
#include "TabelasGDLumo.h"

#include <gtest/gtest.h>

using platform::table::KeyViolation;
using platform::table::Table;

namespace {

struct Vinculo {
  std::string prefixo, pis, admissao, nome, nacionalidade, cbo;
};

// Year and establishment are fixed, so the rows differ only in the fields of Vinculo. A duplicate
// key makes the call throw and leaves the table with an unfinished insert, which the caller has to
// cancel.
void insere(Table& t, const Vinculo& v) {
  t.insert();
  t.setValue("AnBase", "2009");
  t.setValue("CoCgcCeiEstabelecimento", "11222333000181");
  t.setValue("NuPrefixoEstabelecimento", v.prefixo);
  t.setValue("CoPisPasepEmpregado", v.pis);
  t.setValue("DaAdmissaoEmpregado", v.admissao);
  t.setValue("NoEmpregado", v.nome);
  t.setValue("CoNacionalidade", v.nacionalidade);
  t.setValue("CoCbo", v.cbo);
  t.post();
}

class DmEntradaDadosTest : public ::testing::Test {
protected:
  // Built before the test body and destroyed after it, so a data module created in the body is
  // gone before its folder is.
  gdlumo_test::PastaPrograma programa;
};

TEST_F(DmEntradaDadosTest, CountsLinksAndForeignersOfOneEstablishment) {
  gdlumo::TdmEntradaDados dm;
  // Creating the module also registers it as the current one, which dmEntradaDados() hands out.
  EXPECT_EQ(gdlumo::dmEntradaDados(), &dm);
  EXPECT_EQ(dm.ContadorAvisoCnae, 1);
  EXPECT_EQ(dm.ContadorAvisoNatJur, 1);
  dm.ta8Empreg.open();
  insere(dm.ta8Empreg, {"01", "12345678901", "01022009", "ANA", "10", "411010"});
  insere(dm.ta8Empreg, {"01", "12345678902", "01022009", "BOB", "23", "411010"});
  insere(dm.ta8Empreg, {"01", "12345678903", "01022009", "CID", "41", "411010"});
  insere(dm.ta8Empreg, {"02", "12345678904", "01022009", "DEA", "10", "411010"});
  for (auto* q : {&dm.quContaEmpreg, &dm.quContaEstrang}) {
    // Parameters can be set by position, here year, establishment and prefix, or by name as done
    // further down.
    q->setParam(0, "2009");
    q->setParam(1, "11222333000181");
    q->setParam(2, "01");
    q->open();
  }
  // DEA belongs to prefix 02 and is not counted. Of the other three, ANA has nationality 10 and is
  // not taken as a foreigner, while BOB with 23 and CID with 41 are.
  EXPECT_EQ(dm.quContaEmpreg.intValue("COUNT(*)"), 3);
  EXPECT_EQ(dm.quContaEstrang.intValue("COUNT(*)"), 2);
  dm.quContaEmpreg.setParam("sPrefixo", "03");
  // Opening again without closing first runs the query with the new prefix. A count of nothing is
  // still a row, holding 0.
  dm.quContaEmpreg.open();
  EXPECT_EQ(dm.quContaEmpreg.intValue("COUNT(*)"), 0);

  dm.quConVinculo.open();
  // The list is not limited to one prefix, so DEA is in it too.
  EXPECT_EQ(dm.quConVinculo.recordCount(), 4);
  EXPECT_TRUE(dm.quConVinculo.hasField("daNascimentoEmpregado"));
}

TEST_F(DmEntradaDadosTest, OneLinkPerElevenKeyFields) {
  gdlumo::TdmEntradaDados dm;
  dm.ta8Empreg.open();
  insere(dm.ta8Empreg, {"01", "12345678901", "01022009", "ANA", "10", "411010"});
  // Same person, same establishment, another admission: a second link.
  insere(dm.ta8Empreg, {"01", "12345678901", "01082009", "ANA", "10", "411010"});
  EXPECT_THROW(insere(dm.ta8Empreg, {"01", "12345678901", "01082009", "ANA", "10", "411010"}), KeyViolation);
  // Gives up the refused insert before the table is moved to another row; the count of 2 below
  // shows that nothing of it stayed.
  dm.ta8Empreg.cancel();
  // The key walk is in key order: admission "01022009" before "01082009".
  dm.ta8Empreg.first();
  EXPECT_EQ(dm.ta8Empreg.value("DaAdmissaoEmpregado"), "01022009");
  EXPECT_EQ(dm.ta8Empreg.recordCount(), 2);
}

TEST_F(DmEntradaDadosTest, OccupationCodeOfTheLinkList) {
  struct Caso {
    const char* guardado;
    const char* mostrado;
  };
  // Only a six-digit code gets the hyphen, after its fourth digit. All zeros stand for no code and
  // show as empty, and a shorter code is shown unchanged.
  for (auto [guardado, mostrado] : {Caso{"000000", ""}, Caso{"123456", "1234-56"}, Caso{"12345", "12345"},
                                    Caso{"", ""}})
    EXPECT_EQ(gdlumo::TdmEntradaDados::quConVinculoCoCboGetText(guardado), mostrado) << guardado;
}

TEST_F(DmEntradaDadosTest, WorkCopiesAreHeldExclusively) {
  // The work tables have to exist before the module opens them, so their structure is copied from
  // the declaration tables first.
  ASSERT_TRUE(gdlumo::CopiaEstruturaTabela("Bd8emp", "Te8emp", "GDLUMO", true));
  ASSERT_TRUE(gdlumo::CopiaEstruturaTabela("Bd8vinc", "Te8vinc", "GDLUMO", true));
  gdlumo::TdmDadosResp dm;
  EXPECT_EQ(gdlumo::dmDadosResp(), &dm);
  EXPECT_FALSE(dm.AssistenteRetificacao);
  EXPECT_FALSE(dm.PaginaConcluida);
  dm.AbreTe8Emp();
  dm.AbreTe8Vinc();
  // A second table object on the same file, named here in lower case and with its extension. It is
  // refused while the module holds te8Vinc open, and the same object can be opened once that is
  // closed.
  Table outro(dm.banco(), "te8vinc.db");
  EXPECT_THROW(outro.open(), platform::table::TableBusy);
  dm.te8Vinc.close();
  outro.open();
  EXPECT_TRUE(outro.active());
}

} // namespace
