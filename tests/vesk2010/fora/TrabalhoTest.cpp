// The clerk's short job, keyboard only, on the optimised program: what was
// typed is what the databases hold once the program ended.
#include "VeskFora.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk_fora;

// Runs FazDeclaracao on a fresh installation, then asks the declaration's own database and the
// catalogue what they hold. The reads start once the job has returned with the program's end, so
// they see what was left on disk and not what a window showed.
TEST(VeskForaTrabalho, UmaDeclaracaoDigitadaFicaGravada) {
  fora::Instalacao i("vesk2010");
  std::optional<std::string> copiado;
  EXPECT_EQ(FazDeclaracao(i, &copiado), fora::Fim{});
  EXPECT_EQ(copiado, std::optional<std::string>(kEmpresa));

  const fora::Linha item = Item(i);
  EXPECT_EQ(item.at("TRIB_TRIBU"), "0561");
  // The number is stored without the CPF's two check digits: 11144477735 is typed and 111444777 is
  // held.
  EXPECT_EQ(item.at("E_NR_PF_PJ"), "111444777");
  EXPECT_EQ(item.at("REND_01"), "10000.0000");
  EXPECT_EQ(item.at("REND_02"), "5000.0000");
  // The job types two amounts and moves down past February, so the third month stays at zero.
  EXPECT_EQ(item.at("REND_03"), "0.0000");
  EXPECT_EQ(fora::Isql(Declaracao(i), "SELECT NM_NM_EMPR FROM BENEFICIARIOS"),
            (std::vector<fora::Linha>{{{"NM_NM_EMPR", kBeneficiario}}}));
  EXPECT_EQ(fora::Isql(Declaracao(i), "SELECT NM_NM_EMPR FROM VESKS"),
            (std::vector<fora::Linha>{{{"NM_NM_EMPR", kEmpresa}}}));
  EXPECT_EQ(fora::Isql(Catalogo(i), "SELECT NM_NM_EMPR, AN_RETENCA, ARQUIVO FROM VESKS"),
            (std::vector<fora::Linha>{{{"NM_NM_EMPR", kEmpresa},
                                       {"AN_RETENCA", kAno},
                                       {"ARQUIVO", Declaracao(i).filename().string()}}}));
}

} // namespace
