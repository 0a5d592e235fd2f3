/*
 * Checks the fixed catalogue of nine entries, each stored at the index equal to its code, and the
 * separate list of those currently allowed. Searching looks only in the allowed list.
 */
#include "vesk2010/model/valores/Naturezas.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vesk;
using testsupport::cp;

TEST(Naturezas, CatalogueAndAllowedOnes) {
  TNaturezas n;
  ASSERT_EQ(n.Todas().size(), 9u);
  for (std::uint8_t codigo = 0; codigo < 9; ++codigo) EXPECT_EQ(n.Todas()[codigo].Codigo(), codigo);
  EXPECT_EQ(n.Todas()[1].Descricao(), cp("Órgão, autarquia ou fundação da administração pública federal"));
  EXPECT_EQ(n.Todas()[5].Descricao(), cp("Pessoa Física"));
  EXPECT_EQ(n.Todas()[7].Descricao(), cp("Entidade com alteração de natureza jurídica (uso restrito)"));
  EXPECT_EQ(n.Todas()[8].Descricao(), "");
  EXPECT_TRUE(n.Permitidas().empty());

  n.AdicionaPermitida(&n.Todas()[0]);
  n.AdicionaPermitida(&n.Todas()[6]);
  // Compares addresses: the search returns the catalogue entry itself, not a copy.
  EXPECT_EQ(n.BuscaNatureza(6), &n.Todas()[6]);
  EXPECT_EQ(n.BuscaNatureza(5), nullptr);  // known, not allowed

  // Empties only the allowed list; the catalogue keeps its nine entries.
  n.LimpaPermitidas();
  for (std::uint8_t codigo = 0; codigo < 9; ++codigo) EXPECT_EQ(n.BuscaNatureza(codigo), nullptr);
  EXPECT_EQ(n.Todas().size(), 9u);
}
