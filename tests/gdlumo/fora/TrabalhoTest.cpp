// The clerk's short job, keyboard only, on the optimised program: what was
// typed is what the tables hold once the program ended.
#include "GdlumoFora.h"

#include <gtest/gtest.h>

namespace {

using namespace gdlumo_fora;

// Works on a fresh installation, not on the fixture's copy, so the rows read below come from this
// run's typing. The tables are read only after FazDeclaracao has returned the program's end, and a
// wrong end does not stop the comparison of the fields.
TEST(GdlumoForaTrabalho, UmEstabelecimentoEUmEmpregadoDigitadosFicamGravados) {
  fora::Instalacao i("gdlumo");
  EXPECT_EQ(FazDeclaracao(i), fora::Fim{});

  const fora::Linha e = Linha(i, "bd8emp");
  // The stored form, not the typed look: the street number is zero-filled to six characters
  // ("000123"), the postal code and telephone carry no separators, and codes such as "02" and "05"
  // keep their leading zero.
  const fora::Linha esperado = {{"AnBase", "2009"},
                                {"CoCgcCeiEstabelecimento", kCnpj},
                                {"NoRazaoEstabelecimento", kRazao},
                                {"EdEstabelecimento", "RUA DAS FLORES"},
                                {"NuEnderecoEstabelecimento", "000123"},
                                {"NoBairroEstabelecimento", "CENTRO"},
                                {"CoCepEstabelecimento", "01001000"},
                                {"CoMunicipio", "3550308"},
                                {"NuDDD", "11"},
                                {"NuTelefone", "32345678"},
                                {"TxEmailEstabelecimento", "padaria@exemplo.com.br"},
                                {"CoCnae2", "4721102"},
                                {"CoNaturezaJuridica", "2062"},
                                {"NuProprietEstabelecimento", "02"},
                                {"MeDataBase", "05"},
                                {"InPorte", "1"},
                                {"InOptanteSimples", "1"},
                                {"InParticipaPAT", "2"},
                                {"InCentralizada", "2"},
                                {"InSindicalizada", "2"}};
  // Only the columns listed are compared, so others may change freely. `at` does not make up an
  // empty value for a column the row lacks.
  for (const auto& [campo, valor] : esperado) EXPECT_EQ(e.at(campo), valor) << campo;

  const fora::Linha v = Linha(i, "bd8vinc");
  // The employee's row carries the same kCnpj as the establishment's, which ties the two. Dates
  // are day, month and year run together, so 15031980 is 15 March 1980, and amounts are nine
  // digits, zero-filled. Of the monthly amounts just January, February and December are checked.
  const fora::Linha vinculo = {{"CoCgcCeiEstabelecimento", kCnpj},
                               {"CoPisPasepEmpregado", kPis},
                               {"NoEmpregado", kEmpregado},
                               {"DaNascimentoEmpregado", "15031980"},
                               {"CoTipoRaca", "2"},
                               {"InDeficienteFisico", "2"},
                               {"InSexo", "1"},
                               {"CoNacionalidade", "10"},
                               {"CoInstrucao", "07"},
                               {"CoCpfEmpregado", "11144477735"},
                               {"DaAdmissaoEmpregado", "01012009"},
                               {"CoTipoAdmissao", "2"},
                               {"VaSalContratualEmpregado", "000100000"},
                               {"HoSemanaisEmpregado", "44"},
                               {"CoTipoSalarioContratual", "1"},
                               {"CoCbo", "421125"},
                               {"CoVinculo", "10"},
                               {"CoMunicipioTrabalho", "3550308"},
                               {"VaJaneiroEmpregado", "000120000"},
                               {"VaFevereiroEmpregado", "000120000"},
                               {"VaDezembroEmpregado", "000120000"},
                               {"InSindicalizadoVinculo", "2"}};
  // Each field is an expectation of its own, named by its column, so one run shows all the fields
  // that differ.
  for (const auto& [campo, valor] : vinculo) EXPECT_EQ(v.at(campo), valor) << campo;
}

} // namespace
