// The lists' searches on real tables: prefix searches on the number and the
// name, the letter filters, the kinds of rows the number search reaches, and
// typed "%" and "_" that match only themselves.
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/data/cadastro/PadraoPesquisa.h"
#include "gdlumo/data/cadastro/PesquisaEstabelecimentos.h"
#include "gdlumo/data/cadastro/PesquisaVinculos.h"
#include "gdlumo/data/TabelasGDLumo.h"

#include <gtest/gtest.h>

using namespace cadastro_teste;

namespace {

// There is no SetUp: each test writes the rows it needs into empty tables, sets a filter and
// compares the names that come back. nomes() and empregados() keep the order of the search
// results, so the expected lists check the ordering as well as the selection. contexto is the
// establishment whose links are searched, and its fields decide which links belong to the list.
class PesquisaCadastroTest : public ::testing::Test {
protected:
  std::vector<std::string> nomes(const gdlumo::FiltroEstabelecimentos& f) {
    std::vector<std::string> saida;
    for (const auto& l : gdlumo::PesquisaEstabelecimentos(banco, f)) saida.push_back(l.razaoSocial);
    return saida;
  }
  std::vector<std::string> empregados(const gdlumo::FiltroVinculos& f) {
    std::vector<std::string> saida;
    for (const auto& l : gdlumo::PesquisaVinculos(banco, contexto, f)) saida.push_back(l.nome);
    return saida;
  }

  gdlumo_test::PastaPrograma programa;
  platform::table::Database banco{"GDLUMO", programa.dados()};
  gdlumo::TContextoEstabelecimento contexto{"2009", "00", "PADARIA", "1", "12300000000100", "00000000000000"};
};

TEST(PadraoPesquisaTest, TypedWildcardsAreEscaped) {
  EXPECT_EQ(gdlumo::PadraoComecaCom("123"), "123%");
  // The typed percent sign gets a backslash, and the bare one after it is the wildcard: 50%
  // becomes 50\%%.
  EXPECT_EQ(gdlumo::PadraoComecaCom("50%"), "50\\%%");
  EXPECT_EQ(gdlumo::PadraoComecaCom("A_B"), "A\\_B%");
  EXPECT_EQ(gdlumo::PadraoComecaCom("C:\\"), "C:\\\\%");
  EXPECT_EQ(gdlumo::PadraoComecaCom(""), "%");
}

TEST_F(PesquisaCadastroTest, EstablishmentsByNumberNameAndLetters) {
  GravaEstabelecimento(banco, "2009", "12300000000100", "00", "PADARIA");
  GravaEstabelecimento(banco, "2009", "12300000000100", "01", "PADARIA FILIAL");
  GravaEstabelecimento(banco, "2009", "12390000000100", "00", "ESCOLA");
  GravaEstabelecimento(banco, "2009", "45600000000100", "00", "FARMACIA");
  GravaEstabelecimento(banco, "2009", "12355500000100", "00", "SEM TIPO", "");
  GravaEstabelecimento(banco, "2009", "00123000000100", "00", "TIPO DOIS", "2");
  GravaEstabelecimento(banco, "2009", "12377700000100", "00", "TIPO DOIS SEM ZEROS", "2");
  GravaEstabelecimento(banco, "2010", "12300000000200", "00", "OUTRO ANO");
  GravaEstabelecimento(banco, "2009", "78900000000100", "00", "");

  using V = std::vector<std::string>;
  gdlumo::FiltroEstabelecimentos f{"2009"};
  // Nine rows are written and one is of 2010, which leaves eight; the row without a name is among
  // them.
  EXPECT_EQ(nomes(f).size(), 8u);
  // For kind "2" the text looked for is 00123, so 00123000000100 is found and 12377700000100 is
  // not, although it begins with the typed digits.
  f.inicioNumero = "123";
  // Rows come in key order; a kind "2" row is reached with "00" in front, a
  // row without a kind like any other.
  EXPECT_EQ(nomes(f), (V{"TIPO DOIS", "PADARIA", "PADARIA FILIAL", "SEM TIPO", "ESCOLA"}));
  f.inicioNumero = "1239";
  EXPECT_EQ(nomes(f), V{"ESCOLA"});
  f.inicioNumero = "123";
  // Number and name must both match: 123 alone reaches five rows, and the name leaves one of them.
  f.inicioNome = "PADARIA F";
  EXPECT_EQ(nomes(f), V{"PADARIA FILIAL"});

  gdlumo::FiltroEstabelecimentos letras{"2009"};
  letras.letra1 = "E";
  letras.letra2 = "F";
  EXPECT_EQ(nomes(letras), (V{"ESCOLA", "FARMACIA"}));
  letras.letra1 = "P";
  letras.letra2 = "";
  // One letter: a row without a name does not come with it.
  EXPECT_EQ(nomes(letras), (V{"PADARIA", "PADARIA FILIAL"}));
  // letra1 is still P, which would exclude ESCOLA if the letters were applied too.
  letras.inicioNome = "ES"; // a name given wins over the letters
  EXPECT_EQ(nomes(letras), V{"ESCOLA"});
}

TEST_F(PesquisaCadastroTest, TypedPercentAndUnderscoreMatchOnlyThemselves) {
  GravaEstabelecimento(banco, "2009", "11100000000100", "00", "50% DESCONTOS");
  GravaEstabelecimento(banco, "2009", "22200000000100", "00", "500 MILHAS");
  GravaEstabelecimento(banco, "2009", "33300000000100", "00", "A_B COMERCIO");
  GravaEstabelecimento(banco, "2009", "44400000000100", "00", "AXB COMERCIO");
  GravaEstabelecimento(banco, "2009", "55500000000100", "00", "O'HARA \"FILHOS\"");
  using V = std::vector<std::string>;
  gdlumo::FiltroEstabelecimentos f{"2009"};
  // Without escaping, this would also bring 500 MILHAS, and A_B below would bring AXB COMERCIO.
  f.inicioNome = "50%";
  EXPECT_EQ(nomes(f), V{"50% DESCONTOS"});
  f.inicioNome = "A_B";
  EXPECT_EQ(nomes(f), V{"A_B COMERCIO"});
  // Both kinds of quote are plain text in the search and must not end the pattern early.
  f.inicioNome = "O'HARA \"F";
  EXPECT_EQ(nomes(f), V{"O'HARA \"FILHOS\""});
  f.inicioNome = "%";
  EXPECT_TRUE(nomes(f).empty());
  // The filters combine, so the name has to be cleared: a leftover "%" would give an empty list by
  // itself and hide what the number search does.
  f.inicioNome.clear();
  f.inicioNumero = "_";
  EXPECT_TRUE(nomes(f).empty());
}

TEST_F(PesquisaCadastroTest, LinksOfOneEstablishmentByPisNameAndLetters) {
  const std::string outro = "45600000000100";
  GravaVinculo(banco, "2009", contexto.inscricao, "00", Pis(1200000000), "ANA SOUZA");
  GravaVinculo(banco, "2009", contexto.inscricao, "00", Pis(1200000001), "BRUNO LIMA", "01022009",
               {{"NuSequencialRegistro", "000042"}}); // loaded from a file
  GravaVinculo(banco, "2009", contexto.inscricao, "00", Pis(1300000000), "EDSON_SILVA");
  GravaVinculo(banco, "2009", contexto.inscricao, "00", "", "SEM PIS");
  GravaVinculo(banco, "2009", contexto.inscricao, "01", Pis(1200000002), "OUTRO PREFIXO");
  GravaVinculo(banco, "2009", outro, "00", Pis(1200000003), "OUTRA EMPRESA");
  GravaVinculo(banco, "2009", contexto.inscricao, "00", Pis(1200000004), "CEI VINCULADO",
               "01022009", {{"CoCgcVinculado", "00123456789012"}});
  GravaVinculo(banco, "2010", contexto.inscricao, "00", Pis(1200000005), "OUTRO ANO");

  using V = std::vector<std::string>;
  gdlumo::FiltroVinculos f;
  // Four of the eight links are left out, each for one difference from contexto: prefix,
  // registration, linked CEI or year. Order is by PIS, so the link without one comes first.
  EXPECT_EQ(empregados(f), (V{"SEM PIS", "ANA SOUZA", "BRUNO LIMA", "EDSON_SILVA"}));
  // Keeps the numbers beginning with 120; EDSON_SILVA begins with 130, and a link without PIS
  // matches no typed digits.
  f.inicioPis = "120";
  EXPECT_EQ(empregados(f), (V{"ANA SOUZA", "BRUNO LIMA"}));
  f.inicioNome = "B";
  EXPECT_EQ(empregados(f), V{"BRUNO LIMA"});
  // The row carries the whole key the employee form looks the link up by.
  EXPECT_EQ(gdlumo::PesquisaVinculos(banco, contexto, f).at(0).sequencial, "000042");
  gdlumo::FiltroVinculos letras;
  letras.letra1 = "E";
  letras.letra2 = "F";
  EXPECT_EQ(empregados(letras), V{"EDSON_SILVA"});
  gdlumo::FiltroVinculos sublinhado;
  sublinhado.inicioNome = "EDSON_";
  EXPECT_EQ(empregados(sublinhado), V{"EDSON_SILVA"});
  // As a wildcard the underscore would match the space in ANA SOUZA, so the empty list shows that
  // it is taken literally.
  sublinhado.inicioNome = "ANA_";
  EXPECT_TRUE(empregados(sublinhado).empty());
}

} // namespace
