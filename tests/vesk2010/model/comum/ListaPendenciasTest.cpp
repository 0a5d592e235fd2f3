/*
 * Checks the list of pending errors and warnings shown to the user. A test fills the source list,
 * and AdicionaErros turns it into rows whose text starts with a two-digit kind, while errors and
 * warnings are counted separately. The counts include warnings that are not listed, and reaching
 * the limit changes what later calls show.
 */
#include "support/TestSupport.h"
#include "vesk2010/model/comum/ListaPendencias.h"

#include <gtest/gtest.h>

using namespace vesk;
using testsupport::cp;

namespace {

TErro Aviso(const char* arg) { return TErro::CreateDialogo(133, arg, TipoDialogo::Aviso, Botao::Ok); }
// The owner is always given as "5", so a row showing another owner proves that the list replaced
// it because of the object.
TErro Erro(const char* arg, std::uint8_t objeto = 19) {
  return TErro::CreatePendencia({.numero = 133, .argumentos = arg, .aQuemPertence = "5", .quemEh = "q", .objeto = objeto});
}

} // namespace

TEST(ListaPendencias, ListsRowsWithKindOwnerAndObject) {
  ListaPendencias lista;
  lista.ListaErros().Adiciona(Erro("a"));
  lista.ListaErros().Adiciona(Erro("b", 14));  // person responsible: owner "1"
  lista.ListaErros().Adiciona(Aviso("c"));
  EXPECT_FALSE(lista.AdicionaErros());
  ASSERT_EQ(lista.Linhas().size(), 3u);
  EXPECT_EQ(lista.Linhas()[0].descricao, cp("01Valor inválido a."));
  EXPECT_EQ(lista.Linhas()[0].aQuemPertence, "5");
  EXPECT_EQ(lista.Linhas()[1].aQuemPertence, "1");
  EXPECT_EQ(lista.Linhas()[2].descricao, cp("00Valor inválido c."));
  EXPECT_EQ(lista.Linhas()[2].gravidade, 0);
  EXPECT_EQ(lista.QtdErros(), 2);
  EXPECT_EQ(lista.QtdAvisos(), 1);
}

TEST(ListaPendencias, HiddenWarningsAreCountedNotListedAndErrorsGoOn) {
  ListaPendencias lista;
  lista.SetaMostraAvisos(false);
  lista.ListaErros().Adiciona(Aviso("w"));
  lista.ListaErros().Adiciona(Erro("e1"));
  lista.ListaErros().Adiciona(Erro("e2"));
  lista.AdicionaErros();
  EXPECT_EQ(lista.QtdAvisos(), 1);
  EXPECT_EQ(lista.QtdErros(), 2);
  ASSERT_EQ(lista.Linhas().size(), 2u);
  EXPECT_EQ(lista.Linhas()[1].descricao, cp("01Valor inválido e2."));
}

TEST(ListaPendencias, AfterTheLimitOnlyErrorsAreListed) {
  ListaPendencias lista;
  // These stop one short of the limit, so the single error added next is the one that reaches
  // 9999.
  for (int i = 0; i < 9998; ++i) lista.ListaErros().Adiciona(Aviso("w"));
  EXPECT_FALSE(lista.AdicionaErros());
  lista.ListaErros().Limpa();
  lista.ListaErros().Adiciona(Erro("9999"));
  EXPECT_TRUE(lista.AdicionaErros());
  const auto& l = lista.Linhas();
  // The 9999 entries are followed by a blank row, the notice and another blank row.
  ASSERT_EQ(l.size(), 9999u + 3);
  EXPECT_EQ(l[9999].descricao, "");
  EXPECT_EQ(l[10000].descricao, cp("08ATINGIDOS 9999 AVISOS OU ERROS! AGORA SOMENTE ERROS SERÃO MOSTRADOS."));
  EXPECT_EQ(l[10000].gravidade, 255);
  EXPECT_EQ(l[10001].descricao, "");

  lista.ListaErros().Limpa();
  lista.ListaErros().Adiciona(Aviso("depois"));  // reaches 10000: box unticked and disabled
  lista.ListaErros().Adiciona(Erro("depois"));
  // Only the call that reaches the limit answers true; the notice is not repeated afterwards.
  EXPECT_FALSE(lista.AdicionaErros());
  EXPECT_FALSE(lista.MostraAvisos());
  EXPECT_FALSE(lista.MostraAvisosHabilitado());
  // The 10002 rows from before plus the new error. The warning is counted below but gets no row.
  ASSERT_EQ(lista.Linhas().size(), 10003u);
  EXPECT_EQ(lista.Linhas().back().descricao, cp("01Valor inválido depois."));
  EXPECT_EQ(lista.QtdAvisos(), 9999);
  EXPECT_EQ(lista.QtdErros(), 2);
}

TEST(ListaPendencias, HeaderRows) {
  ListaPendencias lista;
  lista.AdicionaCabecalhoDeclaracao("12.345.678/0001-95", "EMPRESA", "2009");
  lista.AdicionaCabecalhoFundo("11.111.111/0001-11", "FUNDO");
  // The last argument chooses between the process and the lawyer wording, and an empty name leaves
  // no gap in the row.
  lista.AdicionaCabecalhoProcesso("123", "", true);
  lista.AdicionaCabecalhoProcesso("222.222.222-22", "ADV", false);
  lista.AdicionaLinha("");
  const auto& l = lista.Linhas();
  EXPECT_EQ(l[0].descricao, cp("0812.345.678/0001-95     EMPRESA     Ano-calendário: 2009"));
  EXPECT_EQ(l[1].descricao, "0911.111.111/0001-11     FUNDO     Fundos ou Clubes de Investimentos");
  EXPECT_EQ(l[2].descricao, "11123     Processo");
  EXPECT_EQ(l[3].descricao, "11222.222.222-22     ADV     Advogado");
  // Header rows, like the plain one added last, carry 255 in both fields, which sets them apart
  // from errors and warnings.
  for (const auto& linha : l) {
    EXPECT_EQ(linha.objeto, 255);
    EXPECT_EQ(linha.gravidade, 255);
  }
}
