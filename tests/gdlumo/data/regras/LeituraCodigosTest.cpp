// A stretch of code-table reads: the rules answer as call by call, the
// tables leave their transactions at its end, and a table another connection
// holds for writing is read as usual.
#include "gdlumo/data/regras/LeituraCodigos.h"
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "gdlumo/data/regras/RegrasEstabelecimento.h"
#include "RegrasTeste.h"

using namespace gdlumo;

namespace {

// A fixed set of rule checks runs while a LeituraCodigos object lives, after it is gone, and while
// a second table object holds a transaction on one code table. The object opens the transactions
// and ends them with its scope, so the inner braces in the cases decide what is measured.
class LeituraCodigosTest : public gdlumo_test::RegrasTeste {
protected:
  // Found and missing codes are mixed, so a lookup that stops finding rows or finds too many shows
  // up: 3599999 must still give 0090.
  static void confereRegras() {
    EXPECT_EQ(ValidaMunicipio("5208707"), "0000");
    EXPECT_EQ(ValidaCepMunicipio(campo::Cep{"73000000"}, campo::Municipio{"5208707"}, SemCepMunicipal::Aceita),
              "0082");
    EXPECT_EQ(ValidaCepMunicipio(campo::Cep{"74000000"}, campo::Municipio{"5208707"}, SemCepMunicipal::Aceita),
              "0000");
    EXPECT_EQ(ValidaMunicipio("3599999"), "0090");
    EXPECT_EQ(ValidaUf("go"), "0000");
    EXPECT_EQ(ValidaCnae("9999999"), "0361");
  }
};

TEST_F(LeituraCodigosTest, RulesAnswerAlikeWithinAndAfterAStretch) {
  {
    LeituraCodigos leitura;
    EXPECT_TRUE(dm().taMunicipio.inTransaction());
    EXPECT_TRUE(dm().taCNAE.inTransaction());
    EXPECT_FALSE(dm().taMensagem.inTransaction());
    confereRegras();
  }
  for (auto* t : {&dm().taMunicipio, &dm().taUF, &dm().taFaixaCEP, &dm().taCNAE, &dm().tbPisInval})
    EXPECT_FALSE(t->inTransaction()) << t->tableName();
  confereRegras();
}

TEST_F(LeituraCodigosTest, ATableHeldForWritingElsewhereIsReadAsUsual) {
  platform::table::Table outra(dm().dbLumo(), "tb8MUNIC.DB");
  outra.open();
  // This must come before the LeituraCodigos object, which then leaves taMunicipio out but still
  // takes taFaixaCEP.
  outra.startTransaction();
  {
    LeituraCodigos leitura;
    EXPECT_FALSE(dm().taMunicipio.inTransaction());
    EXPECT_TRUE(dm().taFaixaCEP.inTransaction());
    confereRegras();
  }
  outra.commit();
  EXPECT_FALSE(dm().taFaixaCEP.inTransaction());
}

// No fixture here: the case needs dmGDLumo() to be null.
TEST(LeituraCodigosSemTabelas, NeedsTheCodeTables) {
  ASSERT_EQ(dmGDLumo(), nullptr);
  EXPECT_THROW(LeituraCodigos leitura, platform::table::TableError);
}

} // namespace
