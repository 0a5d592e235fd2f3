/*
 * Checks an object that holds monthly series of amounts, each with months 1 to 13 and a total over
 * months 1 to 12 only. The tests write months through the accessors and read the totals, the
 * change flag and the "all zero" questions. SomaDeducoes has to be called to carry the four
 * component series into Deducoes; until then the deductions do not follow them. The last test
 * repeats the pattern for a derived object with a further series of deposits.
 */
#include "vesk2010/model/valores/RendimentosTributaveis.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;

namespace {

constexpr std::int64_t kE = TMonetario::kEscala;

struct Contador : IObservador {
  void Atualiza(IObservavel*) override { ++alteracoes; }
  void LiberaObservavel(IObservavel*) override {}
  int alteracoes = 0;
};

using Serie = std::function<TMonetario&(TRendimentosTributaveis&, int)>;

} // namespace

// A series of the object with the total that must follow it.
#define SERIE(Metodo, Total)                                                         \
  {                                                                                  \
    #Metodo, [](TRendimentosTributaveis& r, int m) -> TMonetario& { return r.Metodo(m); }, \
        [](const TRendimentosTributaveis& r) -> const TMonetarioTotal& { return r.Total; } \
  }

TEST(RendimentosTributaveis, TotalsCoverMonthsOneToTwelve) {
  // Each row pairs a series with its own total, so one loop covers them all; nome only labels
  // failures.
  struct Caso {
    const char* nome;
    Serie serie;
    std::function<const TMonetarioTotal&(const TRendimentosTributaveis&)> total;
  } casos[] = {
      SERIE(Rendimento, TotalRendimentos),
      SERIE(Deducoes, TotalDeducoes),
      SERIE(ImpostoRetido, TotalImposto),
      SERIE(PrevidenciaOficial, TotalPrevidenciaOficial),
      SERIE(PrevidenciaPrivada, TotalPrevidenciaPrivada),
      SERIE(Dependentes, TotalDependentes),
      SERIE(PensaoAlimenticia, TotalPensao),
  };
  for (const auto& c : casos) {
    // A fresh object per series, so SemValores must first be true and then turn false because of
    // this series alone.
    TRendimentosTributaveis r;
    EXPECT_TRUE(r.SemValores());
    // Month m gets m units, so a missing or doubled month would shift the sum. Month 13 is filled
    // too: were it counted, the total would be 91 instead of 78.
    for (int mes = 1; mes <= 13; ++mes) c.serie(r, mes).AtribuiValor(mes * kE);
    EXPECT_EQ(c.total(r).Valor(), 78 * kE) << c.nome;  // 1 + ... + 12
    EXPECT_FALSE(r.SemValores());
    c.serie(r, 13).AtribuiValor(0);
    c.serie(r, 1).AtribuiValor(-1 * kE);  // a negative month reads 0
    EXPECT_EQ(c.total(r).Valor(), 77 * kE) << c.nome;
  }
  TRendimentosTributaveis r;
  // Months start at 1, so 0 is out of range just as 14 is.
  EXPECT_THROW(r.Rendimento(0), std::out_of_range);
  EXPECT_THROW(r.Rendimento(14), std::out_of_range);
}

TEST(RendimentosTributaveis, ThirteenthMonthAndTheChangeFlag) {
  TRendimentosTributaveis r;
  r.DefineAlterado(false);
  EXPECT_FALSE(r.Alterado());
  EXPECT_TRUE(r.RendimentoZerado());

  // Month 13 stays out of the total, so the flag and RendimentoZerado cannot be derived from the
  // total alone.
  r.Rendimento(13).AtribuiValor(100 * kE);
  EXPECT_EQ(r.TotalRendimentos.Valor(), 0);
  EXPECT_TRUE(r.Alterado());
  EXPECT_FALSE(r.RendimentoZerado());

  // Month 13 of a deduction series alone does not count until it reaches
  // the deductions.
  r.DefineAlterado(false);
  r.Dependentes(13).AtribuiValor(150 * kE);
  EXPECT_FALSE(r.Alterado());
  // Carries the 150 into month 13 of the deductions, and it is that write that raises the flag.
  r.SomaDeducoes();
  EXPECT_TRUE(r.Alterado());
  EXPECT_EQ(r.Deducoes(13).Valor(), 150 * kE);
  EXPECT_FALSE(r.DeducoesZeradas());

  // Once set, the flag stays until cleared, whatever the values do.
  r.Deducoes(13).AtribuiValor(0);
  r.Dependentes(13).AtribuiValor(0);
  r.Rendimento(13).AtribuiValor(0);
  EXPECT_TRUE(r.Alterado());

  r.DefineAlterado(false);
  r.ImpostoRetido(3).AtribuiValor(kE);
  EXPECT_TRUE(r.Alterado());
  EXPECT_FALSE(r.ImpostoZerado());
  EXPECT_TRUE(r.TotalImposto.Alterado());
  // Clearing goes down to the totals and the single months, not just the object's own flag.
  r.DefineAlterado(false);
  EXPECT_FALSE(r.TotalImposto.Alterado());
  EXPECT_FALSE(r.ImpostoRetido(3).Alterado());
}

TEST(RendimentosTributaveis, SumOfDeductionsCopyAndClear) {
  TRendimentosTributaveis r;
  // Month 5 adds up to 10 + 20 + 30 + 40 = 100. Month 6 has only a negative amount, which is read
  // as 0.
  r.PrevidenciaOficial(5).AtribuiValor(10 * kE);
  r.PrevidenciaPrivada(5).AtribuiValor(20 * kE);
  r.Dependentes(5).AtribuiValor(30 * kE);
  r.PensaoAlimenticia(5).AtribuiValor(40 * kE);
  r.PensaoAlimenticia(6).AtribuiValor(-40 * kE);
  Contador contador;
  // Month 4 has no components, so it is written with the 0 it already holds and must stay silent.
  r.Deducoes(4).AdicionaObservador(&contador);
  r.SomaDeducoes();
  EXPECT_EQ(r.Deducoes(5).Valor(), 100 * kE);
  EXPECT_EQ(r.Deducoes(6).Valor(), 0);
  EXPECT_EQ(r.TotalDeducoes.Valor(), 100 * kE);
  EXPECT_EQ(contador.alteracoes, 0);  // an unchanged month notifies nobody

  r.Rendimento(2).AtribuiValor(-7 * kE);
  r.Rendimento(13).AtribuiValor(9 * kE);
  TRendimentosTributaveis copia;
  copia.Rendimento(2).AtribuiValor(3 * kE);
  // The copy takes what Valor reads, so -7 arrives as a true 0 and replaces the old 3.
  r.CopiaPara(copia);
  EXPECT_EQ(copia.Rendimento(2).ValorBruto(), 0);
  EXPECT_EQ(copia.Rendimento(13).Valor(), 9 * kE);
  EXPECT_EQ(copia.Deducoes(5).Valor(), 100 * kE);
  EXPECT_EQ(copia.TotalDeducoes.Valor(), 100 * kE);

  // Clears the resulting deductions only; the component series keep their amounts.
  r.LimpaDeducoes();
  EXPECT_EQ(r.TotalDeducoes.Valor(), 0);
  EXPECT_EQ(r.Dependentes(5).Valor(), 30 * kE);
  r.Limpa();
  EXPECT_TRUE(r.SemValores());
  EXPECT_EQ(contador.alteracoes, 0);
  r.Limpa();  // already at 0: nobody told
  // The counter dies before r, so it is taken off month 4 first.
  r.Deducoes(4).RemoveObservador(&contador);
  // Asks for the raw value because Valor would read 0 even if the -7 were still there.
  EXPECT_EQ(r.Rendimento(2).ValorBruto(), 0);
}

TEST(SubJudice, DepositsTheirTotalAndFlag) {
  TSubJudice s;
  EXPECT_TRUE(s.SemDepositoJudicial());
  EXPECT_TRUE(s.DepositoZerado());
  s.DefineAlterado(false);
  // As in the other series, month 13 raises the flag and counts as a deposit but stays out of the
  // total.
  s.DepositoJudicial(13).AtribuiValor(kE);
  EXPECT_TRUE(s.Alterado());
  EXPECT_FALSE(s.SemDepositoJudicial());
  EXPECT_FALSE(s.DepositoZerado());
  EXPECT_EQ(s.TotalDepositos.Valor(), 0);

  s.DefineAlterado(false);
  EXPECT_FALSE(s.Alterado());
  s.DepositoJudicial(12).AtribuiValor(2 * kE);
  EXPECT_EQ(s.TotalDepositos.Valor(), 2 * kE);
  EXPECT_TRUE(s.Alterado());

  // An inherited series is filled as well, to show that copying and clearing cover both the
  // deposits and the base object's months.
  s.Rendimento(1).AtribuiValor(5 * kE);
  TSubJudice copia;
  s.CopiaPara(copia);
  EXPECT_EQ(copia.TotalDepositos.Valor(), 2 * kE);
  EXPECT_EQ(copia.DepositoJudicial(13).Valor(), kE);
  EXPECT_EQ(copia.TotalRendimentos.Valor(), 5 * kE);

  s.Limpa();
  EXPECT_TRUE(s.SemValores());
  EXPECT_TRUE(s.SemDepositoJudicial());
  EXPECT_EQ(s.TotalDepositos.Valor(), 0);
}
