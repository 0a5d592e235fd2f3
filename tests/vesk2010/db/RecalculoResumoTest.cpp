// The recomputation of a declaration's totals on a real declaration
// database: own source, fund and court sources, what a finished run stores,
// and what a run stopped at each stage leaves behind (in memory and stored),
// including the next save of an item after a stop.

#include "ItensVesk.h"
#include "vesk2010/model/anexos/RecalculoResumo.h"
#include "vesk2010/model/declaracao/ColecaoResumo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"

#include <gtest/gtest.h>

#include <map>

using namespace vesk;
using testsupport::Cpf;
using testsupport::DeclaracaoItens;
using testsupport::GravaFonteAnexo;
using testsupport::GravaItemDe;
using testsupport::R;

namespace {

constexpr std::int64_t Um = TNumero::kEscala;

// A company of nature 0 in 2009 that administers funds and deposits
// court-ordered credits: three items of its own, two funds of two items each
// (in the order of their numbers) and one court case of one item. The stored totals are then spoilt (wrong
// values, not up to date), as after an import that replaced items.
struct Declaracao : DeclaracaoItens {
  Declaracao() : DeclaracaoItens("2009"), fundo1(vesk, 0), fundo2(vesk, 0), processo(vesk, 1) {
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    vesk.AtribuiNatureza(vesk.EntradaNatureza(0));
    vesk.DefineAdministradorFundos(1);
    vesk.DefineDepositarioJudicial(1);
    catalogo.IncluiDeclaracao(vesk);
    vesk.ObtemResumo().Zera();
    vesk.ObtemResumoTotal().Zera();
    for (int i = 0; i < 3; ++i)
      GravaItemDe(vesk, nullptr, "0561", Cpf(i), {{"I", 1, 100000}, {"T", 1, 1000}, {"si", 1, i == 0 ? 7000 : 0}});
    GravaFonteAnexo(vesk, fundo1, "11222333000181", "FUNDO UM");
    GravaFonteAnexo(vesk, fundo2, "44556677000186", "FUNDO DOIS");
    GravaFonteAnexo(vesk, processo, "20090012345670001", "");
    for (TAnexoFC* f : {&fundo1, &fundo2})
      for (int i = 0; i < 2; ++i) GravaItemDe(vesk, f, "6800", Cpf(10 + i), {{"I", 2, 50000}, {"T", 2, 500}});
    GravaItemDe(vesk, &processo, "5936", Cpf(20), {{"I", 3, 30000}});
    // Totals spoilt in memory and in the database.
    for (TVeskAnexo* f : {static_cast<TVeskAnexo*>(&vesk), static_cast<TVeskAnexo*>(&fundo1),
                          static_cast<TVeskAnexo*>(&fundo2), static_cast<TVeskAnexo*>(&processo)}) {
      TResumo& r = f->ObtemResumo();
      r.Zera();
      r.TOT_REND.AtribuiValor(9 * R);
      r.OK = 0;
      vesk.ObtemResumos().Grava(r);
    }
    vesk.CarregaTotais();
  }

  // Stored totals row of a source: TOT_BENEF, TOT_REND (in cents) and OK.
  std::string Linha(const TVeskAnexo& f) {
    auto l = testsupport::BancosVesk::PrimeiraLinha(
        TColecao::ObtemBancoDeclaracao(),
        "SELECT TOT_BENEF, CAST(TOT_REND * 100 AS BIGINT) AS REND, OK FROM RESUMOS WHERE E_FONTE_DK = " +
            f.ObtemFonteDk());
    return l["TOT_BENEF"] + "/" + l["REND"] + "/" + l["OK"];
  }

  TColecaoVesk catalogo;
  TAnexoFC fundo1, fundo2, processo;
};

// A run stopped before the item number `para` (1-based) is added.
bool ExecutaAte(TVesk& vesk, int para) {
  TRecalculoResumo recalculo(vesk);
  int vistos = 0;
  return recalculo.Executa([&] { return ++vistos < para; });
}

} // namespace

TEST(RecalculoResumo, AFinishedRunStoresEverySourceAndMakesTheTotalCurrent) {
  Declaracao d;
  TRecalculoResumo recalculo(d.vesk);
  EXPECT_EQ(recalculo.TotalItens(), 8);
  int passos = 0;
  ASSERT_TRUE(recalculo.Executa([&] { return ++passos > 0; }));
  EXPECT_EQ(passos, 8);

  EXPECT_EQ(d.Linha(d.vesk), "3/300000/1");
  EXPECT_EQ(d.Linha(d.fundo1), "2/100000/1");
  EXPECT_EQ(d.Linha(d.fundo2), "2/100000/1");
  EXPECT_EQ(d.Linha(d.processo), "1/30000/1");

  const TResumo& proprio = d.vesk.ObtemResumo();
  EXPECT_EQ(proprio.OK, 1);
  EXPECT_EQ(proprio.TOT_REND.Valor(), 3000 * R);
  EXPECT_EQ(proprio.TOT_IRRF.Valor(), 30 * R);
  TResumo& total = d.vesk.ObtemResumoTotal();
  EXPECT_EQ(total.OK, 1);
  EXPECT_EQ(total.TOT_BENEF.Valor(), 8 * Um);
  EXPECT_EQ(total.TOT_REND.Valor(), (3000 + 2000 + 300) * R);
  EXPECT_EQ(total.TOT_IRRF.Valor(), (30 + 20) * R);
  EXPECT_EQ(total.TOT_REND_SUBJUD.Valor(), 70 * R);
  EXPECT_TRUE(total.TemValoresJudiciais());

  // What the database sums now is what the run found.
  TResumo lido(&d.vesk);
  d.vesk.ObtemResumos().CarregaTotal(lido);
  EXPECT_EQ(lido.OK, 1);
  EXPECT_EQ(lido.TOT_REND.Valor(), total.TOT_REND.Valor());
}

TEST(RecalculoResumo, WithoutAnnexFlagsOnlyTheOwnSourceIsSummed) {
  Declaracao d;
  d.vesk.DefineAdministradorFundos(0);
  d.vesk.DefineDepositarioJudicial(0);
  ASSERT_TRUE(ExecutaAte(d.vesk, 100));
  EXPECT_EQ(d.Linha(d.vesk), "3/300000/1");
  EXPECT_EQ(d.Linha(d.fundo1), "0/900/0");  // left alone
  EXPECT_EQ(d.vesk.ObtemResumoTotal().TOT_REND.Valor(), 3000 * R);
  EXPECT_EQ(d.vesk.ObtemResumoTotal().OK, 1);
}

TEST(RecalculoResumo, AnEmptyDeclarationEndsWithZeroTotalsUpToDate) {
  DeclaracaoItens d("2009");
  d.vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
  TColecaoVesk catalogo;
  catalogo.IncluiDeclaracao(d.vesk);
  d.vesk.ObtemResumoTotal().TOT_REND.AtribuiValor(5 * R);
  d.vesk.ObtemResumoTotal().OK = 0;
  TRecalculoResumo recalculo(d.vesk);
  EXPECT_EQ(recalculo.TotalItens(), 0);
  EXPECT_TRUE(recalculo.Executa([] { return true; }));
  EXPECT_EQ(d.vesk.ObtemResumoTotal().TOT_REND.Valor(), 0);
  EXPECT_EQ(d.vesk.ObtemResumoTotal().OK, 1);
}

// A stop inside the own source's items changes nothing: the own source's
// total in memory keeps what it had, so the next save of an item adds to
// the right amount instead of storing a total that starts from zero.
TEST(RecalculoResumo, AStopAmongTheOwnItemsLeavesEveryTotalAsItWas) {
  Declaracao d;
  // The own source's total as loaded: right and up to date.
  TResumo& proprio = d.vesk.ObtemResumo();
  proprio.Zera();
  proprio.TOT_BENEF.AtribuiValor(3 * Um);
  proprio.TOT_REND.AtribuiValor(3000 * R);
  d.vesk.ObtemResumos().Grava(proprio);

  EXPECT_FALSE(ExecutaAte(d.vesk, 2));
  EXPECT_EQ(proprio.OK, 1);
  EXPECT_EQ(proprio.TOT_REND.Valor(), 3000 * R);
  EXPECT_EQ(d.vesk.ObtemResumoTotal().OK, 0);
  EXPECT_EQ(d.Linha(d.vesk), "3/300000/1");
  EXPECT_EQ(d.Linha(d.fundo1), "0/900/0");

  ASSERT_EQ(GravaItemDe(d.vesk, nullptr, "0561", Cpf(5), {{"I", 1, 50000}}), TColecaoVeskItem::Novo);
  EXPECT_EQ(d.Linha(d.vesk), "4/350000/1");
}

TEST(RecalculoResumo, AStopInTheAnnexLoopKeepsFinishedSourcesAndLeavesTheTotalStale) {
  Declaracao d;
  const std::int64_t totalAntes = d.vesk.ObtemResumoTotal().TOT_REND.Valor();
  // Own items 1-3 and the first fund's 4-5 are summed; the stop comes on
  // the second fund's first item.
  EXPECT_FALSE(ExecutaAte(d.vesk, 6));
  EXPECT_EQ(d.Linha(d.vesk), "3/300000/1");
  EXPECT_EQ(d.Linha(d.fundo1), "2/100000/1");
  EXPECT_EQ(d.Linha(d.fundo2), "0/900/0");
  EXPECT_EQ(d.Linha(d.processo), "0/900/0");
  EXPECT_EQ(d.vesk.ObtemResumo().OK, 1);
  EXPECT_EQ(d.vesk.ObtemResumo().TOT_REND.Valor(), 3000 * R);
  // The declaration's total is neither changed nor flagged current.
  EXPECT_EQ(d.vesk.ObtemResumoTotal().OK, 0);
  EXPECT_EQ(d.vesk.ObtemResumoTotal().TOT_REND.Valor(), totalAntes);

  // Stopped on the last item (the court case's): the funds are done, the
  // total still stale; a new run then finishes it.
  EXPECT_FALSE(ExecutaAte(d.vesk, 8));
  EXPECT_EQ(d.Linha(d.fundo2), "2/100000/1");
  EXPECT_EQ(d.Linha(d.processo), "0/900/0");
  EXPECT_EQ(d.vesk.ObtemResumoTotal().OK, 0);
  EXPECT_TRUE(ExecutaAte(d.vesk, 100));
  EXPECT_EQ(d.Linha(d.processo), "1/30000/1");
  EXPECT_EQ(d.vesk.ObtemResumoTotal().OK, 1);
}

// Items are read a page of keys at a time: every page is summed.
TEST(RecalculoResumo, EveryPageOfItemsIsSummed) {
  DeclaracaoItens d("2009");
  d.vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
  TColecaoVesk catalogo;
  catalogo.IncluiDeclaracao(d.vesk);
  TColecaoVeskItem& itens = ObtemItens(d.vesk);
  itens.DefineImportacao(true);
  itens.DefineModoLista(1);
  itens.DefineInterativo(false);
  for (int i = 0; i < 230; ++i) GravaItemDe(d.vesk, nullptr, "0561", Cpf(i), {{"I", 1, 100}});
  itens.DefineImportacao(false);
  TRecalculoResumo recalculo(d.vesk);
  int passos = 0;
  ASSERT_TRUE(recalculo.Executa([&] { return ++passos > 0; }));
  EXPECT_EQ(passos, 230);
  EXPECT_EQ(d.vesk.ObtemResumoTotal().TOT_BENEF.Valor(), 230 * Um);
  EXPECT_EQ(d.vesk.ObtemResumoTotal().TOT_REND.Valor(), 230 * R);
}
