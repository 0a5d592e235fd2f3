/*
 * Exercises the monthly compensation table and the free-text values for process, court and
 * municipality. Amounts go in month by month, and the tests read back totals, zero checks, copies
 * and change flags. The text values are stored untouched and carry a change flag of their own.
 */
#include "vesk2010/model/valores/Compensacao.h"
#include "vesk2010/model/valores/Processo.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {
// Amounts are scaled integers, so 4 * kE means four whole units.
constexpr std::int64_t kE = TMonetario::kEscala;

// Counts notifications, so a test can prove that none was sent.
struct Contador : IObservador {
  void Atualiza(IObservavel*) override { ++alteracoes; }
  void LiberaObservavel(IObservavel*) override {}
  int alteracoes = 0;
};
} // namespace

TEST(Compensacao, TotalsZeroChecksAndCopy) {
  TCompensacao c;
  EXPECT_TRUE(c.SemValores());
  c.CompensadoAnoAtual(3).AtribuiValor(-5 * kE);  // typed negative: reads 0
  EXPECT_TRUE(c.SemValores());
  EXPECT_TRUE(c.AnoAtualZerado());

  // Month 13 is held but left out of the total, so the zero checks must look at the slot itself: 4
  // units here give a total of 0 and still count as a value.
  c.CompensadoAnoAtual(13).AtribuiValor(4 * kE);
  EXPECT_EQ(c.TotalAnoAtual.Valor(), 0);
  EXPECT_FALSE(c.AnoAtualZerado());
  EXPECT_FALSE(c.SemValores());
  EXPECT_TRUE(c.AnosAnterioresZerado());

  c.CompensadoAnosAnteriores(12).AtribuiValor(7 * kE);
  EXPECT_EQ(c.TotalAnosAnteriores.Valor(), 7 * kE);
  EXPECT_FALSE(c.AnosAnterioresZerado());

  TCompensacao copia;
  // Filled beforehand to show that copying overwrites: month 3 ends at raw 0, neither this kE nor
  // the -5 * kE typed into the source.
  copia.CompensadoAnoAtual(3).AtribuiValor(kE);
  c.CopiaPara(copia);
  EXPECT_EQ(copia.CompensadoAnoAtual(3).ValorBruto(), 0);
  EXPECT_EQ(copia.CompensadoAnoAtual(13).Valor(), 4 * kE);
  EXPECT_EQ(copia.TotalAnosAnteriores.Valor(), 7 * kE);

  c.LimpaAnosAnteriores();
  EXPECT_TRUE(c.AnosAnterioresZerado());
  EXPECT_FALSE(c.AnoAtualZerado());
  c.Limpa();
  EXPECT_TRUE(c.SemValores());
}

TEST(Compensacao, ChangeFlag) {
  struct Caso {
    bool anoAtual;
    int mes;
    bool alterado;
  } casos[] = {{true, 1, true}, {true, 13, true}, {false, 12, true}, {false, 13, true}};
  for (const auto& k : casos) {
    TCompensacao c;
    // Cleared first, so that the flag seen below can only come from the assignment.
    c.DefineAlterado(false);
    EXPECT_FALSE(c.Alterado());
    (k.anoAtual ? c.CompensadoAnoAtual(k.mes) : c.CompensadoAnosAnteriores(k.mes)).AtribuiValor(kE);
    EXPECT_EQ(c.Alterado(), k.alterado) << k.anoAtual << " " << k.mes;
    (k.anoAtual ? c.CompensadoAnoAtual(k.mes) : c.CompensadoAnosAnteriores(k.mes)).AtribuiValor(0);
    EXPECT_TRUE(c.Alterado());  // stays until cleared
    c.DefineAlterado(false);
    EXPECT_FALSE(c.TotalAnoAtual.Alterado());
    EXPECT_FALSE(c.Alterado());
  }
}

TEST(Processo, FreeTextsKeptAsGivenWithTheirOwnFlag) {
  TProcesso processo;
  TVara vara;
  TMunicipio municipio;
  Contador contador;
  municipio.AdicionaObservador(&contador);
  municipio.AtribuiTexto("  S\xC3O PAULO / #1 ");
  EXPECT_EQ(municipio.ObtemTexto(), "  S\xC3O PAULO / #1 ");
  EXPECT_EQ(municipio.ObtemTextoFormatado(), municipio.ObtemTexto());
  EXPECT_EQ(contador.alteracoes, 0);  // nobody is told
  EXPECT_TRUE(municipio.Alterado());
  // Locals die in reverse order, contador before municipio, so it is detached while both exist.
  municipio.RemoveObservador(&contador);

  processo.AtribuiTexto("0001234-56.2010");
  processo.Limpa();
  EXPECT_EQ(processo.ObtemTexto(), "");
  EXPECT_TRUE(processo.Alterado());  // clearing keeps the flag
  processo.DefineAlterado(false);
  EXPECT_FALSE(processo.Alterado());

  vara.AtribuiTexto("2A VARA");
  TVara outra;
  vara.CopiaPara(outra);
  EXPECT_EQ(outra.ObtemTexto(), "2A VARA");
  EXPECT_FALSE(outra.Alterado());  // the flag is not copied
}
