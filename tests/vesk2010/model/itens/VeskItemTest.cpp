/*
 * Checks items built through TVeskItem::Create, which takes the declaration and the item's source:
 * the declaration itself or an annex. The tests fill an item's parts (income, compensation, sub
 * judice deposits, beneficiary) and read back what the item derives from them: month and year
 * totals, the net of a month, the changed flag, copies, and the sums handed to TResumo and
 * TTotaisVeskItem. The rule set comes from the declaration's Regras2007, so the year must be set
 * and CalculaRegras2007 run before items are created. Errors raised in an item's parts end up in
 * the list the declaration was given.
 */
#include "vesk2010/model/declaracao/ResumoItem.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/itens/VeskItemRegras.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace vesk;

namespace {

// Amounts pass through AtribuiValor and Valor as scaled integers, so 10 * R stands for ten units.
constexpr std::int64_t R = TMonetario::kEscala;  // one currency unit

// An annex source (fund, club or court case).
struct FonteAnexo : TVeskAnexo {
  // Keeps the pointer without owning the list, so the list must outlive the annex.
  void DefineErros(TErros* erros) override { erros_ = erros; }
};

// A declaration ready to create items from. The constructor connects the error list first, then
// sets the year, and then derives Regras2007 from it; swapping the last two would derive the rules
// without the wanted year.
struct Declaracao {
  explicit Declaracao(const char* ano = "2009") {
    vesk.DefineErros(&erros);
    vesk.AtribuiAnoCalendario(ano);
    vesk.CalculaRegras2007();
  }
  // Declared before vesk so that it is destroyed after it: vesk holds a pointer to this list.
  TErros erros;
  TVesk vesk;
};

} // namespace

TEST(VeskItem, RuleSetFixedAtCreation) {
  Declaracao d("2009");
  ASSERT_EQ(d.vesk.Regras2007, 1);
  auto item07 = TVeskItem::Create(d.vesk, d.vesk);
  EXPECT_NE(dynamic_cast<TVeskItem07*>(item07.get()), nullptr);
  EXPECT_EQ(item07->DeducaoEspecializada, 1);
  EXPECT_EQ(item07->Regras2007(), 1);

  // Overwrites the flag while the year stays 2009: Create looks at the flag, so the next item is a
  // TVeskItem06 with DeducaoEspecializada 0.
  d.vesk.Regras2007 = 0;
  auto item06 = TVeskItem::Create(d.vesk, d.vesk);
  EXPECT_NE(dynamic_cast<TVeskItem06*>(item06.get()), nullptr);
  EXPECT_EQ(item06->DeducaoEspecializada, 0);
  // The item made before keeps its class.
  EXPECT_NE(dynamic_cast<TVeskItem07*>(item07.get()), nullptr);

  // State of a new item whose source is the declaration: action 2, annex code "0" and an empty
  // key.
  EXPECT_EQ(item07->Acao(), 2);
  EXPECT_EQ(item07->AnexoCodigo, "0");
  EXPECT_TRUE(item07->ObtemVeskItemDk().empty());
  // Lenient setters of the parts report to the declaration's list.
  item07->Beneficiario().CarregaNi("111.444.777-36");
  // The number ends in 36 where the valid one used in other tests ends in 35, so its check digit
  // fails. The setter records one error instead of throwing.
  EXPECT_EQ(d.erros.Quantidade(), 1);
}

TEST(VeskItem, AnnexItemKnowsItsSource) {
  Declaracao d;
  FonteAnexo fundo;
  fundo.ObtemContribuinte().AtribuiNi("11222333000181");
  fundo.ObtemContribuinte().DefineTipoFonte(0);
  auto item = TVeskItem::Create(d.vesk, fundo);
  EXPECT_EQ(item->AnexoCodigo, "1");
  EXPECT_TRUE(item->Beneficiario().EmAnexo());
  EXPECT_EQ(item->Beneficiario().NiAnexo(), "11222333000181");
  // The fund itself cannot be its own beneficiary.
  EXPECT_EQ(item->Beneficiario().Valida(std::string("11222333000181")), 251);

  // These values, like the annex code, must survive Limpa, while the key, the amounts and the
  // process text set below must not. Action 3 differs from the initial 2, so a reset would show.
  item->ItemJudicial = 1;
  item->DefineAcao(3);
  item->DefineVeskItemDk("42");
  item->Rendimentos().Rendimento(1).AtribuiValor(10 * R);
  item->Processo().AtribuiTexto("123");
  item->Limpa();
  EXPECT_EQ(item->AnexoCodigo, "1");
  EXPECT_EQ(item->ItemJudicial, 1);
  EXPECT_EQ(item->Acao(), 3);
  EXPECT_TRUE(item->ObtemVeskItemDk().empty());
  EXPECT_EQ(item->Rendimentos().TotalRendimentos.Valor(), 0);
  EXPECT_TRUE(item->Processo().ObtemTexto().empty());
}

TEST(VeskItem, ObjectKindsBySource) {
  Declaracao d;
  FonteAnexo anexo;
  auto proprio = TVeskItem::Create(d.vesk, d.vesk);
  auto deAnexo = TVeskItem::Create(d.vesk, anexo);
  auto judicial = TVeskItem::Create(d.vesk, anexo);
  // Set after Create, on the same source as deAnexo: Objetos reads the flag when called, and moves
  // from the 27 to 32 range to 35 to 40.
  judicial->ItemJudicial = 1;
  struct Caso {
    const TVeskItem* item;
    TObjetosItem esperado;
  } casos[] = {{proprio.get(), {19, 20, 21, 22, 23, 24}},
               {deAnexo.get(), {27, 28, 29, 30, 31, 32}},
               {judicial.get(), {35, 36, 37, 38, 39, 40}}};
  for (const Caso& c : casos) {
    const TObjetosItem o = c.item->Objetos();
    // Arrays let the six codes be compared at once, and a failure prints them all.
    EXPECT_EQ((std::array<int, 6>{o.Codigo, o.Ni, o.Nome, o.Valores, o.Compensacao, o.SubJudice}),
              (std::array<int, 6>{c.esperado.Codigo, c.esperado.Ni, c.esperado.Nome, c.esperado.Valores,
                                  c.esperado.Compensacao, c.esperado.SubJudice}));
  }
}

TEST(VeskItem, MonthlyAndAnnualTotals) {
  Declaracao d;
  auto item = TVeskItem::Create(d.vesk, d.vesk);
  TRendimentosTributaveis& r = item->Rendimentos();
  TCompensacao& c = item->Compensacao();
  r.ImpostoRetido(3).AtribuiValor(100 * R);
  c.CompensadoAnoAtual(3).AtribuiValor(20 * R);
  c.CompensadoAnosAnteriores(3).AtribuiValor(5 * R);
  r.ImpostoRetido(13).AtribuiValor(70 * R);
  c.CompensadoAnoAtual(13).AtribuiValor(7 * R);
  c.CompensadoAnosAnteriores(13).AtribuiValor(3 * R);
  // A month's total is tax withheld plus both compensations: 100 + 20 + 5 = 125 for March, 70 + 7
  // + 3 = 80 for month 13.
  EXPECT_EQ(item->ObtemTotalMes(3).Valor(), 125 * R);
  // The year below stays at 125, so the compensations of month 13 (7 and 3) are left out along
  // with its tax.
  EXPECT_EQ(item->ObtemTotalMes(13).Valor(), 80 * R);
  // Month 13 of the tax is in no yearly total.
  EXPECT_EQ(item->TotalAno().Valor(), 125 * R);
  // The totals follow later changes.
  r.ImpostoRetido(4).AtribuiValor(1 * R);
  EXPECT_EQ(item->TotalAno().Valor(), 126 * R);
  EXPECT_EQ(item->ObtemTotalMes(4).Valor(), 1 * R);
}

TEST(VeskItem, NetOfAMonthByRuleSet) {
  struct Caso {
    std::uint8_t regras2007;
    std::int64_t liquido;
  } casos[] = {
      {1, (1000 - 10 - 20 - 30 - 40 - 100 - 5) * R},  // the four deduction series
      {0, (1000 - 300 - 100 - 5) * R},               // the total deductions
  };
  // Both items are created under the 2009 rules and differ just in the flag set afterwards. The
  // four series add up to 100 and the total deductions are 300, so picking the wrong set shows:
  // 795 is expected with flag 1, 595 with flag 0.
  for (const Caso& c : casos) {
    Declaracao d;
    auto item = TVeskItem::Create(d.vesk, d.vesk);
    d.vesk.Regras2007 = c.regras2007;  // read when the net is computed
    TRendimentosTributaveis& r = item->Rendimentos();
    r.Rendimento(2).AtribuiValor(1000 * R);
    r.Deducoes(2).AtribuiValor(300 * R);
    r.PrevidenciaOficial(2).AtribuiValor(10 * R);
    r.PrevidenciaPrivada(2).AtribuiValor(20 * R);
    r.Dependentes(2).AtribuiValor(30 * R);
    r.PensaoAlimenticia(2).AtribuiValor(40 * R);
    r.ImpostoRetido(2).AtribuiValor(100 * R);
    item->Compensacao().CompensadoAnosAnteriores(2).AtribuiValor(5 * R);
    TMonetario liquido;
    item->CalculaLiquidoMes(2, liquido);
    EXPECT_EQ(liquido.ValorBruto(), c.liquido) << int(c.regras2007);
  }
  // Deductions and tax above the income: negative, read as 0.
  Declaracao d("2006");
  // For 2006 the total deductions apply. Under the newer rules the 80 would not count and the net
  // would be 70.
  auto item = TVeskItem::Create(d.vesk, d.vesk);
  item->Rendimentos().Rendimento(1).AtribuiValor(100 * R);
  item->Rendimentos().Deducoes(1).AtribuiValor(80 * R);
  item->Rendimentos().ImpostoRetido(1).AtribuiValor(30 * R);
  TMonetario liquido;
  item->CalculaLiquidoMes(1, liquido);
  // 100 - 80 - 30 = -10: ValorBruto keeps the sign that Valor hides.
  EXPECT_EQ(liquido.ValorBruto(), -10 * R);
  EXPECT_EQ(liquido.Valor(), 0);
}

TEST(VeskItem, ChangedStaysUntilCleared) {
  Declaracao d;
  auto item = TVeskItem::Create(d.vesk, d.vesk);
  // Clearing first gives a known start, whatever creation itself marked.
  item->DefineAlterado(false);
  EXPECT_FALSE(item->Alterado());
  item->Rendimentos().Rendimento(5).AtribuiValor(10 * R);
  EXPECT_TRUE(item->Alterado());
  // The flag records that a write happened; it does not compare values with an earlier state.
  item->Rendimentos().Rendimento(5).AtribuiValor(0);  // back to what it was
  EXPECT_TRUE(item->Alterado());
  item->DefineAlterado(false);
  EXPECT_FALSE(item->Alterado());

  // Each part reports its own change.
  const std::function<void(TVeskItem&)> mudancas[] = {
      [](TVeskItem& i) { i.Beneficiario().AtribuiNi("111.444.777-35"); },
      [](TVeskItem& i) { i.SubJudice().DepositoJudicial(2).AtribuiValor(R); },
      [](TVeskItem& i) { i.Compensacao().CompensadoAnoAtual(13).AtribuiValor(R); },
      [](TVeskItem& i) { i.Vara().AtribuiTexto("1a Vara"); },
      [](TVeskItem& i) { i.Municipio().AtribuiTexto("Lins"); },
      [](TVeskItem& i) { i.DefineCodigoRetencao(i.CodigoRetencao()); },
  };
  for (const auto& muda : mudancas) {
    // Without this reset, the mark left by the previous change would let the next one pass
    // unnoticed. The last change assigns the item its own code, so setting an equal value counts
    // too.
    item->DefineAlterado(false);
    muda(*item);
    EXPECT_TRUE(item->Alterado());
  }
}

TEST(VeskItem, CopyAndThirteenthMonth) {
  Declaracao d;
  FonteAnexo anexo;
  auto origem = TVeskItem::Create(d.vesk, d.vesk);
  // An annex as source gives the destination code "1" against the origin's "0", so a copy that
  // overwrote it would be seen.
  auto destino = TVeskItem::Create(d.vesk, anexo);
  origem->DefineVeskItemDk("7");
  origem->Beneficiario().AtribuiNi("111.444.777-35");
  origem->Beneficiario().Nome.AtribuiTexto("MARIA DA SILVA");
  origem->CodigoRetencao().DefineCodigo("0561");
  origem->CodigoRetencao().DefineAnexo("0");
  origem->Rendimentos().Rendimento(13).AtribuiValor(500 * R);
  origem->Rendimentos().Dependentes(13).AtribuiValor(150 * R);
  origem->SubJudice().DepositoJudicial(13).AtribuiValor(9 * R);
  origem->SubJudice().Rendimento(13).AtribuiValor(8 * R);
  origem->Compensacao().CompensadoAnosAnteriores(13).AtribuiValor(3 * R);
  origem->Compensacao().CompensadoAnoAtual(1).AtribuiValor(4 * R);
  origem->Processo().AtribuiTexto("0001");
  destino->ItemJudicial = 1;
  destino->DefineAcao(1);
  // Set apart from the origin's 1 to show that CopiaPara does carry this field over, unlike the
  // annex code, ItemJudicial and the action.
  destino->DeducaoEspecializada = 0;

  origem->CopiaPara(*destino);
  EXPECT_EQ(destino->ObtemVeskItemDk(), "7");
  EXPECT_EQ(destino->Beneficiario().ObtemNi(), "11144477735");
  EXPECT_EQ(destino->Beneficiario().Nome.ObtemTexto(), "MARIA DA SILVA");
  EXPECT_EQ(destino->CodigoRetencao().Codigo(), "0561");
  EXPECT_EQ(destino->Rendimentos().Rendimento(13).Valor(), 500 * R);
  EXPECT_EQ(destino->SubJudice().DepositoJudicial(13).Valor(), 9 * R);
  EXPECT_EQ(destino->Compensacao().CompensadoAnoAtual(1).Valor(), 4 * R);
  EXPECT_EQ(destino->Processo().ObtemTexto(), "0001");
  EXPECT_EQ(destino->DeducaoEspecializada, 1);
  // What belongs to the destination stays.
  EXPECT_EQ(destino->AnexoCodigo, "1");
  EXPECT_EQ(destino->ItemJudicial, 1);
  EXPECT_EQ(destino->Acao(), 1);

  origem->ZeraDecimoTerceiro();
  EXPECT_EQ(origem->Rendimentos().Rendimento(13).Valor(), 0);
  EXPECT_EQ(origem->Rendimentos().Dependentes(13).Valor(), 0);
  EXPECT_EQ(origem->SubJudice().DepositoJudicial(13).Valor(), 0);
  EXPECT_EQ(origem->SubJudice().Rendimento(13).Valor(), 0);
  // Covers the 3 * R compensated in month 13, which is not read directly here; the total is zero
  // once that is cleared too.
  EXPECT_EQ(origem->ObtemTotalMes(13).Valor(), 0);
  EXPECT_EQ(origem->Compensacao().CompensadoAnoAtual(1).Valor(), 4 * R);  // other months stay
}

TEST(VeskItem, FeedsTheTotalsAndTheIncomeProofs) {
  Declaracao d;
  auto vazio = TVeskItem::Create(d.vesk, d.vesk);
  auto item = TVeskItem::Create(d.vesk, d.vesk);
  item->Rendimentos().Rendimento(1).AtribuiValor(1000 * R);
  item->Rendimentos().Rendimento(13).AtribuiValor(500 * R);
  item->Rendimentos().ImpostoRetido(1).AtribuiValor(50 * R);
  item->Compensacao().CompensadoAnoAtual(2).AtribuiValor(7 * R);
  item->SubJudice().DepositoJudicial(3).AtribuiValor(30 * R);
  TResumo resumo(&d.vesk);
  // With an empty item as the first argument, the totals come out as the second item's own
  // amounts.
  resumo.AtualizaTotais(*vazio, *item);
  // The count of beneficiaries is a scaled TNumero, so one beneficiary reads as kEscala.
  EXPECT_EQ(resumo.TOT_BENEF.Valor(), TNumero::kEscala);
  // Month 13 is included here: 1000 + 500. Tax withheld and compensation stay in separate totals,
  // 50 and 7.
  EXPECT_EQ(resumo.TOT_REND.Valor(), 1500 * R);
  EXPECT_EQ(resumo.TOT_IRRF.Valor(), 50 * R);
  EXPECT_EQ(resumo.TOT_ANO_ATU.Valor(), 7 * R);
  EXPECT_EQ(resumo.TOT_DEP_SUBJUD.Valor(), 30 * R);

  TTotaisVeskItem totais(*item);
  // Unlike the summary above, these totals leave month 13 out of the income and add the
  // compensation to the tax: 50 + 7 = 57.
  EXPECT_EQ(totais.Rendimentos.Valor(), 1000 * R);
  EXPECT_EQ(totais.ImpostoRetido.Valor(), 57 * R);
  EXPECT_EQ(totais.DepositosSubJudice.Valor(), 30 * R);
}
