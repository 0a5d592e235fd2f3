/*
 * Checks four validators that each judge one group of an item's amounts: ordinary values,
 * suspended values, judicial deposits and compensations. Confere creates a declaration for the
 * case's year and operation, fills an item, calls the one validator the case selects and compares
 * the complete, ordered list of messages. Where a message of ValidaRegras names a single month,
 * the ones here gather the months of a rule in one line, as in "(Jan, Fev)". The last test runs
 * all four validators over one error list to show how a refused year changes their answers.
 */
#include "ItensVesk.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

// Selects the validator that Confere calls. The enum is unscoped so that table rows can use the
// bare names. A new value needs its own branch in the switch there; without one nothing is
// validated, and a case expecting no messages would pass unnoticed.
enum Verificacao { Valores, SubJudice, Deposito, Compensacao };

struct Caso {
  const char* nome;
  // Set for each case because the same amounts can give different results: for a legal entity with
  // A in February and D in March, 2010 reports February and 2006 reports March.
  const char* ano;
  Verificacao verificacao;
  const char* codigo;
  const char* beneficiario;
  std::vector<Valor> valores;
  // The third value of each line is 0 here, unlike the object kinds that ValidaRegras gives.
  std::vector<Linha> esperado;
  // Kept last with a default so that rows can leave it out. In these tables an import matters for
  // code 3223 under 2006, where it turns 108 from an error into a warning; 0916 stays an error.
  std::uint8_t operacao = 2;  // analysis; 1 is an import
};

// Stops just before the list of months, which each case appends. As a plain pointer it has to be
// wrapped in std::string before + can join a literal to it.
const char* const kTexto198 =
    "O código 8045, conforme ADE Pelmora nº 9/2002, a partir de 17 de janeiro de 2002, aplica-se somente a "
    "beneficiário pessoa jurídica.: ";

void Confere(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    DeclaracaoItens d(c.ano);
    // The operation is set before the item is created and validated, because the type of message
    // 108 can depend on it.
    d.vesk.DefineOperacao(c.operacao);
    auto item = d.Item(c.codigo, c.beneficiario);
    // A wrong year would make the expected lines meaningless, so this leaves Confere and skips the
    // cases that follow.
    ASSERT_EQ(item->CodigoRetencao().Ano, c.ano) << c.nome;
    Poe(*item, c.valores);
    TErros erros;
    // Exactly one validator runs for each case, so amounts belonging to another group must leave
    // the list empty, as the case with only suspended income under Deposito shows.
    switch (c.verificacao) {
    case Valores: item->ValidaValores(erros); break;
    case SubJudice: item->ValidaValoresSubJudice(erros); break;
    case Deposito: item->ValidaDepositoJudicial(erros); break;
    case Compensacao: item->ValidaCompensacao(erros); break;
    }
    EXPECT_EQ(Linhas(erros), c.esperado) << c.ano << ": " << c.nome;
    // These validators leave the owner empty, whereas ValidaRegras fills it in, and they offer the
    // Ok button alone.
    for (const TErro& e : erros) {
      EXPECT_TRUE(e.AQuemPertence().empty()) << c.nome;
      EXPECT_EQ(e.Botoes(), Botao::Ok) << c.nome;
    }
  }
}

} // namespace

// The messages do not follow their numbers: 109 comes before the deduction messages, and 361 comes
// after 360, 362 and 363. In the first case March holds both P and O, yet it appears only under
// 361, while O in April still gives 360.
TEST(VeskItemValores, OrdinarySeries) {
  // From 2007 on the series O, P, E and A are judged one by one and D is left out of the deduction
  // check: D in December under 6799 gives 199 but no 108. Before 2007 it is the reverse, so O and
  // P under 3223 give nothing and D gives 108.
  Confere({
      {"private pension hides the other deductions of its month",
       "2010", Valores, "3223", kPessoa,
       {{"P", 3, 100}, {"O", 3, 100}, {"O", 4, 100}, {"A", 5, 100}, {"E", 6, 100}, {"E", 7, 100}},
       {{"01", 360, 0, "Dedução de previdência oficial indevida para código/beneficiário: 3223;(Abr)."},
        {"01", 362, 0, "Dedução de pensão alimentícia indevida para código/beneficiário: 3223;(Mai)."},
        {"01", 363, 0, "Dedução de dependêntes indevida para código/beneficiário: 3223;(Jun, Jul)."},
        {"01", 361, 0, "Dedução de previdência privada indevida para código/beneficiário: 3223;(Mar)."}}},
      {"what the code admits under the rules from 2007",
       "2010", Valores, "3208", kPessoa,
       {{"O", 1, 100}, {"A", 1, 100}, {"E", 2, 100}, {"P", 13, 100}},
       {{"01", 109, 0, "Décimo terceiro indevido para o código de receita 3208."},
        {"01", 360, 0, "Dedução de previdência oficial indevida para código/beneficiário: 3208;(Jan)."},
        {"01", 361, 0, "Dedução de previdência privada indevida para código/beneficiário: 3208;(13º)."}}},
      {"all deductions of a code that admits them", "2010", Valores, "0561", kPessoa,
       {{"O", 1, 100}, {"P", 1, 100}, {"E", 1, 100}, {"A", 1, 100}, {"D", 1, 400}}, {}},
      {"3223 during an import: a warning", "2006", Valores, "3223", kPessoa,
       {{"D", 1, 100}, {"D", 2, 100}},
       {{"00", 108, 0, "Dedução indevida para código/beneficiário: 3223;(Jan, Fev)."}}, 1},
      {"3223 outside an import: an error", "2006", Valores, "3223", kPessoa,
       {{"D", 1, 100}, {"D", 2, 100}},
       {{"01", 108, 0, "Dedução indevida para código/beneficiário: 3223;(Jan, Fev)."}}},
      {"any other code: an error even in an import", "2006", Valores, "0916", kPessoa,
       {{"D", 5, 100}, {"D", 13, 100}},
       {{"01", 109, 0, "Décimo terceiro indevido para o código de receita 0916."},
        {"01", 108, 0, "Dedução indevida para código/beneficiário: 0916;(Mai, 13º)."}}, 1},
      {"the four series do not count before 2007", "2006", Valores, "3223", kPessoa,
       {{"O", 1, 100}, {"P", 2, 100}}, {}},
      {"legal entity under the rules from 2007", "2010", Valores, "5936", kEmpresa,
       {{"A", 2, 100}, {"D", 3, 100}},
       {{"01", 108, 0, "Dedução indevida para código/beneficiário: 5936;(Fev)."}}},
      {"legal entity before", "2006", Valores, "5936", kEmpresa,
       {{"A", 2, 100}, {"D", 3, 100}},
       {{"01", 108, 0, "Dedução indevida para código/beneficiário: 5936;(Mar)."}}},
      {"8045 for an individual", "2006", Valores, "8045", kPessoa,
       {{"I", 1, 100}, {"T", 3, 100}},
       {{"01", 198, 0, std::string(kTexto198) + "(Jan, Mar)."}}},
      {"extinguished code; a legal entity's total deductions do not count from 2007 on", "2010", Valores, "6799",
       kEmpresa, {{"D", 12, 100}},
       {{"01", 199, 0,
         "Só deverão ser informados no código de receita 6799 os valores retidos até 16 de janeiro de 2002, pois o "
         "mesmo foi extinto, conforme ADE Pelmora nº 9/2002: (Dez)."}}},
      {"thirteenth month of 0588", "2006", Valores, "0588", kPessoa, {{"I", 13, 100}}, {}},
      {"thirteenth month of a legal entity", "2010", Valores, "5936", kEmpresa,
       {{"T", 13, 100}},
       {{"01", 109, 0, "Décimo terceiro indevido para o código de receita 5936."}}},
      {"thirteenth month counts the four series from 2007 on", "2010", Valores, "0916", kPessoa,
       {{"E", 13, 100}},
       {{"01", 109, 0, "Décimo terceiro indevido para o código de receita 0916."},
        {"01", 363, 0, "Dedução de dependêntes indevida para código/beneficiário: 0916;(13º)."}}},
  });
}

// For a legal entity 113 replaces the finer checks: suspended deductions in February and income in
// month 13 add neither 108 nor 109.
TEST(VeskItemValores, SuspendedSeries) {
  // Deposits do not count here: under 8045, n in February and j in March report February alone.
  // Deductions follow the same split by year as the ordinary series, with so and sp judged
  // separately in 2010 and sd as a total in 2006.
  Confere({
      {"code without suspended values", "2010", SubJudice, "0916", kPessoa,
       {{"si", 1, 100}},
       {{"01", 110, 0, "O código de receita 0916 não admite valores com exigibilidade suspensa."}}},
      {"legal entity: only 113", "2006", SubJudice, "0561", kEmpresa,
       {{"si", 1, 100}, {"sd", 2, 100}, {"si", 13, 100}},
       {{"01", 113, 0,
         "Beneficiário pessoa jurídica não admite valores de exigibilidade suspensa: 44.556.677/0001-86."}}},
      {"deposits are not suspended series values", "2010", SubJudice, "0561", kEmpresa, {{"j", 1, 100}}, {}},
      {"deductions by series from 2007 on", "2010", SubJudice, "3223", kPessoa,
       {{"so", 1, 100}, {"sp", 2, 100}},
       {{"01", 360, 0, "Dedução de previdência oficial indevida para código/beneficiário: 3223;(Jan)."},
        {"01", 361, 0, "Dedução de previdência privada indevida para código/beneficiário: 3223;(Fev)."}}},
      {"3223 during an import", "2006", SubJudice, "3223", kPessoa,
       {{"sd", 2, 100}},
       {{"00", 108, 0, "Dedução indevida para código/beneficiário: 3223;(Fev)."}}, 1},
      {"8045 for an individual", "2006", SubJudice, "8045", kPessoa,
       {{"n", 2, 100}, {"j", 3, 100}},
       {{"01", 198, 0, std::string(kTexto198) + "(Fev)."}}},
      {"thirteenth month", "2010", SubJudice, "5706", kPessoa,
       {{"n", 13, 100}},
       {{"01", 109, 0, "Décimo terceiro indevido para o código de receita 5706."}}},
      {"thirteenth month of a code that admits it", "2010", SubJudice, "0561", kPessoa, {{"si", 13, 100}}, {}},
  });
}

// The check on the code comes before the one on the beneficiary: 0916 with a legal entity gives
// 111 and not 114 as well, while 0561, which admits suspension, gets as far as 114.
TEST(VeskItemValores, DepositsAndCompensations) {
  // Suspended income does not count as a deposit, so under 8045 the si of April is missing from
  // "(Jan, Fev)". The two compensation series share one list of months: ca in January and cp in
  // March give "(Jan, Mar)".
  Confere({
      {"deposits of a code without suspension, legal entity or not", "2010", Deposito, "0916", kEmpresa,
       {{"j", 3, 100}},
       {{"01", 111, 0, "O código de receita 0916 não admite valores com depósito judicial."}}},
      {"deposits of a legal entity", "2006", Deposito, "0561", kEmpresa,
       {{"j", 3, 100}},
       {{"01", 114, 0,
         "Beneficiário pessoa jurídica não admite valores de exigibilidade suspensa (depósito judicial): "
         "44.556.677/0001-86."}}},
      {"deposits under 8045", "2010", Deposito, "8045", kPessoa,
       {{"j", 1, 100}, {"j", 2, 100}, {"si", 4, 100}},
       {{"01", 198, 0, std::string(kTexto198) + "(Jan, Fev)."}}},
      {"deposit in month 13", "2006", Deposito, "5706", kPessoa,
       {{"j", 13, 100}},
       {{"01", 109, 0, "Décimo terceiro indevido para o código de receita 5706."}}},
      {"deposit in month 13 of 0561", "2006", Deposito, "0561", kPessoa, {{"j", 13, 100}}, {}},
      {"no deposits", "2010", Deposito, "0916", kEmpresa, {{"si", 3, 100}}, {}},
      {"compensation of a code without suspension", "2010", Compensacao, "0916", kPessoa,
       {{"ca", 1, 100}},
       {{"01", 112, 0,
         "O código de receita 0916 não admite valores de compensação de imposto por decisão judicial."}}},
      {"compensation of a legal entity", "2006", Compensacao, "0561", kEmpresa,
       {{"cp", 2, 100}},
       {{"01", 115, 0,
         "Beneficiário pessoa jurídica não admite valores de compensação de imposto por decisão judicial: "
         "44.556.677/0001-86."}}},
      {"compensations under 8045", "2010", Compensacao, "8045", kPessoa,
       {{"ca", 1, 100}, {"cp", 3, 100}},
       {{"01", 198, 0, std::string(kTexto198) + "(Jan, Mar)."}}},
      {"compensation in month 13", "2010", Compensacao, "5706", kPessoa,
       {{"cp", 13, 100}},
       {{"01", 109, 0, "Décimo terceiro indevido para o código de receita 5706."}}},
  });
}

// A refused year reads as earlier than any year.
TEST(VeskItemValores, DeclarationWhoseYearWasRefused) {
  // Hides the Caso above; code, beneficiary and year are the same for all these cases, so only
  // amounts and messages remain.
  struct Caso {
    std::vector<Valor> valores;
    std::vector<Linha> esperado;
  } casos[] = {
      {{{"I", 13, 100}}, {{"01", 109, 0, "Décimo terceiro indevido para o código de receita 0588."}}},
      {{{"si", 2, 100}}, {{"01", 116, 0, "O ano-calendário não admite valores de exigibilidade suspensa."}}},
      {{{"j", 13, 100}},
       {{"01", 117, 0, "O ano-calendário não admite valores de exigibilidade suspensa (depósito judicial)."}}},
      {{{"ca", 1, 100}},
       {{"01", 118, 0, "O ano-calendário não admite valores de compensação de imposto por decisão judicial."}}},
  };
  for (const Caso& c : casos) {
    DeclaracaoItens d("2006");
    // Loaded before the item is created, so that the item belongs to a declaration without a valid
    // year.
    d.vesk.CarregaAnoCalendario("2001");
    auto item = d.Item("0588", kPessoa);
    Poe(*item, c.valores);
    TErros erros;
    // All four add to the same list, so a single expected message also proves that the other three
    // stay silent. A deposit in month 13 gives only 117 and no 109, so the objection to the year
    // takes the place of the thirteenth month check. Income in month 13 does give 109 for 0588,
    // which the 2006 case above accepts.
    item->ValidaValores(erros);
    item->ValidaValoresSubJudice(erros);
    item->ValidaDepositoJudicial(erros);
    item->ValidaCompensacao(erros);
    EXPECT_EQ(Linhas(erros), c.esperado);
  }
}
