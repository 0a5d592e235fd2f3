// What every field rule shares: the two rules of no single field, the typed
// arguments that keep fields from being swapped, and the code tables that a
// rule needs open.
#include "gdlumo/data/regras/RegrasAfastamento.h"
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/data/regras/RegrasEstabelecimento.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/regras/RegrasNomesEnderecos.h"
#include "gdlumo/data/regras/RegrasRemuneracaoMensal.h"
#include "RegrasTeste.h"
#include "platform/table/TableTypes.h"
#include "support/TestSupport.h"

#include <type_traits>

using namespace gdlumo;
using testsupport::cp;

namespace {

class RegrasConvencoes : public gdlumo_test::RegrasTeste {};

TEST_F(RegrasConvencoes, FillingAndOwnUseText) {
  const struct {
    std::string texto;
    VarianteArquivo variante;
    const char* esperado;
  } preenchimento[] = {
      {"", VarianteArquivo::Nao, "0000"},
      {"", VarianteArquivo::Sim, "0030"},
      {"   ", VarianteArquivo::Sim, "0000"}, // blanks count as content
      {"000000000", VarianteArquivo::Sim, "0000"},
  };
  for (const auto& c : preenchimento)
    CONFERE(ValidaPreenchimento(c.texto, c.variante), c.esperado, '"' << c.texto << '"');

  const struct {
    std::string texto;
    const char* esperado;
  } uso[] = {
      {"", "0000"},          {"USO INTERNO", "0000"}, {" A1 ~ ", "0000"},        {"D'AVILA", "0020"},
      {"\"X\"", "0020"},     {cp("AÇÃO"), "0020"},    {"\tINTERNO", "0020"}, // untrimmed: a tab is no text
  };
  for (const auto& c : uso) CONFERE(ValidaTextoUso(c.texto), c.esperado, '"' << c.texto << '"');
}

// Rules of several fields take each field as its own type: the fields in the
// wrong order, or as plain texts, do not compile.
static_assert(std::is_invocable_v<decltype(ValidaCepUf), campo::Cep, campo::CodigoUf>);
static_assert(!std::is_invocable_v<decltype(ValidaCepUf), campo::CodigoUf, campo::Cep>);
static_assert(!std::is_invocable_v<decltype(ValidaCepUf), std::string, std::string>);
static_assert(!std::is_invocable_v<decltype(ValidaCepMunicipio), campo::Municipio, campo::Cep, SemCepMunicipal>);
static_assert(!std::is_invocable_v<decltype(ValidaDddUf), campo::CodigoUf, campo::Ddd>);
static_assert(!std::is_invocable_v<decltype(ValidaTelefoneCompleto), campo::Telefone, campo::Ddd>);
static_assert(!std::is_invocable_v<decltype(ValidaSimplesPorte), campo::Porte, campo::OptanteSimples>);
static_assert(!std::is_invocable_v<decltype(ValidaCpfResponsavelInscricao), campo::Cpf, campo::Inscricao,
                                   campo::TipoInscricao>);
static_assert(!std::is_invocable_v<decltype(ValidaRazaoSocial), std::string&, std::string>);
static_assert(!std::is_invocable_v<decltype(ValidaComplementoSemNumero), campo::Complemento,
                                   campo::NumeroLogradouro>);
static_assert(!std::is_invocable_v<decltype(ValidaPeriodoAfastamento), campo::FimAfastamento,
                                   campo::InicioAfastamento>);
static_assert(!std::is_invocable_v<decltype(ValidaRemuneracaoDezVezes), campo::ValorReferencia, campo::Mes,
                                   campo::ValorCentavos>);
// The monthly value's fields in another order do not compile.
static_assert(!std::is_invocable_v<decltype(ValidaRemuneracaoMensal), campo::ValorCentavos, campo::Mes,
                                   campo::TipoSalario, campo::Ano, campo::DataAdmissao, campo::DataDesligamento,
                                   campo::NaturezaJuridica, campo::Vinculo>);

TEST(RegrasSemTabelas, ARuleThatReadsATableFailsWithoutTheCodeTables) {
  ASSERT_EQ(dmGDLumo(), nullptr);
  EXPECT_THROW(ValidaMunicipio("3550308"), platform::table::TableError);
  EXPECT_THROW(ValidaCnae("4711302"), platform::table::TableError);
  // Rules that read no table answer as ever.
  EXPECT_EQ(ValidaCep("01001000"), "0000");
}

} // namespace
