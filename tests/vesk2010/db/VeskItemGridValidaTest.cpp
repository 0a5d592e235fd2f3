/*
 * Fills one month of an item with amounts, runs one of the three grid checks of
 * TVeskItemGridValida on that month and compares the message numbers left in its queue. Preenche
 * writes the amounts and Retira drains the queue in order, so the expectations fix both which
 * messages appear and their sequence. The code and year given to DeclaracaoItens decide which
 * rules apply, and the large table varies these together with the amounts. The two smaller tests
 * cover a code whose dependants deduction is switched off and the queue itself.
 */
#include "ItensVesk.h"
#include "vesk2010/model/itens/VeskItemGridValida.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

// Amounts of one month, in hundredths (cents).
struct Mes {
  // Fields left out of a row are 0, and Preenche writes those zeros too.
  std::int64_t i = 0, d = 0, t = 0, ca = 0, cp = 0, dep = 0;  // ordinary series and compensation
  std::int64_t si = 0, sd = 0, n = 0, j = 0, sdep = 0;      // suspended series (sdep in ten-thousandths)
};

// Overwrites all eleven amounts of month m, so nothing set earlier in that month survives. Other
// months are left alone.
void Preenche(TVeskItem& item, int m, const Mes& v) {
  // One cent in the ten-thousandths that AtribuiValor takes, so 5000 in a row means 50.00.
  constexpr std::int64_t c = R / 100;
  item.Rendimentos().Rendimento(m).AtribuiValor(v.i * c);
  item.Rendimentos().Deducoes(m).AtribuiValor(v.d * c);
  item.Rendimentos().ImpostoRetido(m).AtribuiValor(v.t * c);
  item.Rendimentos().Dependentes(m).AtribuiValor(v.dep * c);
  item.Compensacao().CompensadoAnoAtual(m).AtribuiValor(v.ca * c);
  item.Compensacao().CompensadoAnosAnteriores(m).AtribuiValor(v.cp * c);
  item.SubJudice().Rendimento(m).AtribuiValor(v.si * c);
  item.SubJudice().Deducoes(m).AtribuiValor(v.sd * c);
  item.SubJudice().ImpostoRetido(m).AtribuiValor(v.n * c);
  item.SubJudice().DepositoJudicial(m).AtribuiValor(v.j * c);
  // Not scaled by c, because the suspended dependants check looks below the cent: 1506900 is
  // 150.69 and passes in 2010, while 1506901 is one ten-thousandth more and gives 297.
  item.SubJudice().Dependentes(m).AtribuiValor(v.sdep);
}

// Empties the queue as it reads, so a second call without a new check returns an empty vector.
std::vector<int> Retira(TVeskItemGridValida& grade) {
  std::vector<int> r;
  while (grade.TemMensagem()) r.push_back(grade.RetiraMensagem());
  return r;
}

} // namespace

// Reaching the income and exceeding it are separate messages, so limits are tried at the exact sum
// and one cent beyond. For 0561, 40000 + 60000 equals the income of 100000 and gives 291; 60001
// gives 290. With compensation, 30000 + 60000 + 10000 gives 293, 10001 gives 292 and 9999 gives
// nothing. The suspended total works alike: 30000 + 50000 + 20000 gives 319, and one cent more
// gives 318.
TEST(VeskItemGridValida, ChecksOfEachGridOnShippedCodes) {
  enum Grade { Rendimentos, Compensacao, SubJudice };
  struct Caso {
    const char* ano;
    const char* codigo;
    Grade grade;
    Mes v;
    // In queue order. Code 5952 with 110000 not withheld and 100000 deposited against 100000
    // suspended gives 310 and then 313, without 314 for their sum; 314 appears when neither amount
    // reaches the income alone, as with 60000 + 50000.
    std::vector<int> esperado;
  } casos[] = {
      // Deductions and tax (codes with deductions, both rule sets).
      {"2010", "0561", Rendimentos, {.i = 100000, .d = 40000, .t = 60000}, {291}},
      {"2010", "0561", Rendimentos, {.i = 100000, .d = 40000, .t = 60001}, {290}},
      {"2006", "0561", Rendimentos, {.i = 100000, .d = 40000, .t = 60000}, {291}},
      {"2010", "0561", Rendimentos, {.i = 100000, .d = 30000, .t = 60000, .ca = 10000}, {293}},
      {"2010", "0561", Rendimentos, {.i = 100000, .d = 30000, .t = 60000, .ca = 10001}, {292}},
      {"2006", "3208", Rendimentos, {.i = 100000, .d = 30000, .t = 60000, .cp = 10001}, {292}},
      {"2010", "0561", Rendimentos, {.i = 100000, .d = 30000, .t = 60000, .ca = 9999}, {}},
      {"2010", "0561", Rendimentos, {.ca = 5000}, {292}},
      // Tax alone (codes without deductions outside the withheld-value list).
      {"2010", "0916", Rendimentos, {.ca = 5000}, {299}},
      {"2006", "5706", Rendimentos, {.i = 5000, .t = 5000}, {299}},
      {"2006", "5706", Rendimentos, {.i = 5000, .t = 5001}, {298}},
      {"2010", "5706", Rendimentos, {.i = 5000, .t = 4000, .cp = 1000}, {301}},
      {"2010", "5706", Rendimentos, {.i = 5000, .t = 4000, .cp = 1001}, {300}},
      {"2010", "5706", Rendimentos, {.i = 5000, .t = 4000, .cp = 999}, {}},
      // Withheld value (codes of the list): no tax check.
      {"2010", "5952", Rendimentos, {.i = 5000, .t = 5000}, {317}},
      {"2006", "9060", Rendimentos, {.i = 5000, .t = 5001}, {316}},
      {"2010", "5952", Rendimentos, {.i = 5000, .t = 4999, .ca = 9000}, {}},
      // Dependants: a multiple of the year's amount, cut to cents.
      {"2010", "0561", Rendimentos, {.i = 900000, .d = 30138, .dep = 30138}, {}},
      {"2010", "0561", Rendimentos, {.i = 900000, .d = 30000, .dep = 30000}, {297}},
      {"2009", "0561", Rendimentos, {.i = 900000, .d = 43260, .dep = 43260}, {}},
      {"2009", "0561", Rendimentos, {.i = 900000, .d = 43259, .dep = 43259}, {296}},
      {"2008", "3208", Rendimentos, {.i = 900000, .d = 1, .dep = 13798}, {295}},
      {"2007", "0561", Rendimentos, {.i = 900000, .d = 1, .dep = 13204}, {294}},
      {"2010", "0561", Rendimentos, {.i = 900000, .d = 0, .dep = 30000}, {}},  // no deductions, no check
      {"2006", "0561", Rendimentos, {.i = 900000, .d = 30000, .dep = 30000}, {}},
      // Compensation grid: deductions and tax, or tax alone.
      {"2010", "0561", Compensacao, {.i = 5000, .ca = 5000}, {293}},
      {"2010", "0916", Compensacao, {.i = 5000, .ca = 6000}, {300}},
      {"2010", "0916", Compensacao, {.i = 5000, .ca = 5000}, {301}},
      {"2010", "5952", Compensacao, {.i = 5000, .t = 6000}, {}},
      // Suspended grid: deductions and deposit.
      {"2010", "0561", SubJudice, {.i = 900000, .si = 100000, .sd = 60000, .j = 40000}, {303}},
      {"2010", "0561", SubJudice, {.i = 900000, .si = 100000, .sd = 60000, .j = 40001}, {302}},
      {"2006", "0588", SubJudice, {.i = 900000, .sd = 1}, {302}},
      {"2010", "0561", SubJudice, {.i = 900000}, {}},
      // Dependants under suspension: not cut to cents.
      {"2010", "0561", SubJudice, {.i = 900000, .si = 900000, .sd = 1, .sdep = 1506900}, {}},
      {"2010", "0561", SubJudice, {.i = 900000, .si = 900000, .sd = 1, .sdep = 1506901}, {297}},
      {"2008", "0561", SubJudice, {.i = 900000, .si = 900000, .sd = 1, .sdep = 1000000}, {309}},
      {"2007", "0561", SubJudice, {.i = 900000, .si = 900000, .sd = 1, .sdep = 1000000}, {308}},
      // Tax not withheld and deposit (withheld-value codes).
      {"2010", "5952", SubJudice, {.i = 900000, .si = 100000, .n = 60000, .j = 40000}, {315}},
      {"2010", "5952", SubJudice, {.i = 900000, .si = 100000, .n = 60000, .j = 50000}, {314}},
      {"2010", "5952", SubJudice, {.i = 900000, .si = 100000, .n = 60000, .j = 30000}, {}},
      {"2010", "5952", SubJudice, {.i = 900000, .si = 100000, .n = 100000}, {311}},
      {"2010", "5952", SubJudice, {.i = 900000, .si = 100000, .n = 100001}, {310}},
      {"2010", "5952", SubJudice, {.i = 900000, .si = 100000, .j = 100000}, {313}},
      {"2010", "5952", SubJudice, {.i = 900000, .si = 100000, .n = 110000, .j = 100000}, {310, 313}},
      // Total under suspension, with the ordinary income.
      {"2010", "0561", SubJudice, {.i = 100000, .d = 30000, .t = 50000, .n = 20000}, {319}},
      {"2010", "0561", SubJudice, {.i = 100000, .d = 30000, .t = 50000, .n = 20001}, {318}},
      {"2006", "0561", SubJudice, {.i = 100000, .d = 30000, .t = 49999, .n = 20000}, {}},
      {"2010", "0916", SubJudice, {.i = 100000, .t = 50000, .n = 90000}, {}},  // code without suspension
  };
  for (const Caso& c : casos) {
    DeclaracaoItens d(c.ano);
    auto item = d.Item(c.codigo, kPessoa);
    // Makes sure the code entry belongs to the row's year, since the expected numbers depend on
    // it. ASSERT leaves the whole test at the first mismatch, so later rows do not run.
    ASSERT_EQ(item->CodigoRetencao().Ano, c.ano) << c.codigo;
    // Month 4 is both filled and checked; the two numbers must stay the same or the check would
    // read an empty month.
    Preenche(*item, 4, c.v);
    TVeskItemGridValida grade;
    // grade is new for each row and exactly one of these three calls runs, so the queue holds
    // messages of the chosen grid alone.
    if (c.grade == Rendimentos) grade.ValidaMesRendimentos(*item, 4);
    if (c.grade == Compensacao) grade.ValidaMesCompensacao(*item, 4);
    if (c.grade == SubJudice) grade.ValidaMesSubJudice(*item, 4);
    EXPECT_EQ(Retira(grade), c.esperado) << c.ano << ' ' << c.codigo << " grid " << c.grade << " case "
                                         << (&c - casos);
  }
}

// With the dependants deduction off, 3208 keeps only alimony and falls under the tax-alone rule.
// Tax of 5000 on income of 5000 therefore gives 299, not the 291 of codes with deductions.
TEST(VeskItemGridValida, AlimonyAloneIsNoDeduction) {
  DeclaracaoItens d("2010");
  auto item = d.Item("3208", kPessoa);  // dependants and alimony
  // Changes the item's own code entry and must come before the check that reads it.
  item->CodigoRetencao().DefineDeducaoDependentes(0);
  Preenche(*item, 1, {.i = 5000, .t = 5000});
  TVeskItemGridValida grade;
  grade.ValidaMesRendimentos(*item, 1);
  EXPECT_EQ(Retira(grade), std::vector<int>{299});
}

TEST(VeskItemGridValida, EachCheckStartsFromAnEmptyQueue) {
  DeclaracaoItens d("2010");
  auto item = d.Item("0561", kPessoa);
  // Breaks two rules at once: deductions equal the income, which gives 291, and 10.00 is no
  // multiple of the 2010 dependant amount, which gives 297.
  Preenche(*item, 1, {.i = 1000, .d = 1000, .dep = 1000});
  Preenche(*item, 2, {.i = 1000, .t = 1001});
  TVeskItemGridValida grade;
  grade.ValidaMesRendimentos(*item, 1);
  // Only counted, not drained: both messages must still be queued when month 2 is checked, or the
  // test would not show that a check discards old ones.
  EXPECT_EQ(grade.Quantidade(), 2);  // 291 and 297
  grade.ValidaMesRendimentos(*item, 2);
  // Month 2 has tax of 1001 on income of 1000, so 290 is its only message and nothing remains from
  // month 1.
  EXPECT_EQ(Retira(grade), std::vector<int>{290});
  // 0 means no message and is not queued, so a check's answer can be passed to Enfileira without
  // testing it first. Only the 7 comes back.
  grade.Enfileira(0);
  grade.Enfileira(7);
  EXPECT_EQ(Retira(grade), std::vector<int>{7});
  EXPECT_FALSE(grade.TemMensagem());
  // Asking an empty queue answers nothing and leaves it empty.
  EXPECT_EQ(grade.RetiraMensagem(), 0);
  // Taking from the empty queue must not push the count below zero.
  EXPECT_EQ(grade.Quantidade(), 0);
}
