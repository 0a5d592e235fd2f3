/*
 * Feeds small tables of monthly amounts to ValidaRegras and compares the complete, ordered list of
 * messages it produces, so a missing, extra or reordered message fails the case. The table shared
 * by both rule sets runs once as 2006 and once as 2010, and each of those two tests appends a case
 * of its own before calling Confere. The other tests build their items outside Confere, for states
 * such as a rectifying declaration, an annex item or a refused year. The order of steps is the
 * same throughout: set up the declaration, create the item, put in its amounts if it has any, then
 * validate.
 */
#include "ItensVesk.h"
#include "vesk2010/model/itens/VeskItemRegras.h"

#include <gtest/gtest.h>


using namespace vesk;
using namespace testsupport;

namespace {

// The unnamed namespace keeps this type apart from the Caso of the other test file, which has
// different fields; without it, one program holding both would define the same name twice.
struct Caso {
  const char* nome;
  const char* codigo;
  const char* beneficiario;
  // Each entry is a series key, a month from 1 to 13 (13 is the thirteenth month's pay) and an
  // amount in cents, so 10000001 is 100.000,01 reais.
  std::vector<Valor> valores;
  // Type ("01" error, "00" warning), message number, object kind and full text. An empty list
  // demands that validation report nothing.
  std::vector<Linha> esperado;
};

// Runs the cases on a declaration of each rule set.
void Confere(const char* ano, const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    // A new declaration for each case keeps the amounts and settings of one case out of the next.
    DeclaracaoItens d(ano);
    auto item = d.Item(c.codigo, c.beneficiario);
    // Guards against judging a case by another year's rules. An ASSERT in a helper leaves the
    // helper, so a failure here skips the remaining cases of the table, while the EXPECTs below
    // let the loop go on.
    ASSERT_EQ(item->CodigoRetencao().Ano, ano) << c.nome;
    Poe(*item, c.valores);
    TErros erros;
    item->ValidaRegras(erros);
    EXPECT_EQ(Linhas(erros), c.esperado) << ano << ": " << c.nome;
    // The table does not hold these two fields, so they are checked here for each message; a case
    // that expects no message checks nothing in this loop.
    for (const TErro& e : erros) {
      EXPECT_EQ(e.AQuemPertence(), "1") << c.nome;
      EXPECT_EQ(e.QuemEh(), "10") << c.nome;
    }
  }
}

// Ends with the code 3249, so an expected line only adds the kind of amount, if any, the
// beneficiary and the month. It is a std::string so that + can join literals to it.
const std::string k199 =
    "Só deverão ser informados no código de receita 3249 os valores retidos até 16 de janeiro de 2002, pois o "
    "mesmo foi extinto, conforme ADE Pelmora nº 9/2002: 3249";

// What both rule sets answer alike.
std::vector<Caso> CasosComuns() {
  // Limits are tested one cent apart, since a value equal to the limit passes: tax 1500000 plus
  // compensation 500000 is exactly 20.000,00 and gives nothing, but with 500001 it gives 104. The
  // 5706 pair works the other way round: 500 in January plus 500 in December is 10,00 and warns,
  // 1001 does not. For 291, deductions of 40000 plus tax of 60000 equal the income of 100000; for
  // 302, a suspended deduction of 1 exceeds a suspended income of 0.
  return {
      {"extinguished code: one error per kind of amount",
       "3249",
       kEmpresa,
       {{"I", 3, 10000}, {"si", 3, 5000}, {"ca", 3, 1000}},
       {{"01", 199, 22, k199 + " 44.556.677/0001-86 Mar."},
        {"01", 199, 24, k199 + " Exigibilidade Suspensa 44.556.677/0001-86 Mar."},
        {"01", 199, 23, k199 + " Compensação 44.556.677/0001-86 Mar."},
        {"01", 113, 22,
         "Beneficiário pessoa jurídica não admite valores de exigibilidade suspensa: 3249 44.556.677/0001-86."},
        {"01", 115, 22,
         "Beneficiário pessoa jurídica não admite valores de compensação de imposto por decisão judicial: 3249 "
         "44.556.677/0001-86."}}},
      {"8045 is for legal entities only from 2002 on",
       "8045",
       kPessoa,
       {{"I", 1, 10000}},
       {{"01", 198, 22,
         "O código 8045, conforme ADE Pelmora nº 9/2002, a partir de 17 de janeiro de 2002, aplica-se somente a "
         "beneficiário pessoa jurídica.: 8045 111.444.777-35 Jan."}}},
      {"8045 for a legal entity", "8045", kEmpresa, {{"I", 1, 10000}}, {}},
      {"grid warnings of both grids",
       "0561",
       kPessoa,
       {{"I", 4, 100000}, {"D", 4, 40000}, {"T", 4, 60000}, {"sd", 4, 1}},
       {{"00", 291, 22,
         "Total [deduções + IRRF] igual ao rendimento. Verifique valores informados: 0561 111.444.777-35 Abr."},
        {"00", 302, 24,
         "Total [deduções + depósito judicial] maior do que o rendimento. Verifique valores informados: 0561 "
         "111.444.777-35 Abr."}}},
      {"income of an individual at the threshold", "0561", kPessoa, {{"I", 6, 10000000}}, {}},
      {"income of an individual above the threshold",
       "0561",
       kPessoa,
       {{"I", 6, 10000001}},
       {{"00", 102, 22, "Rendimento tributável maior que 100.000 reais: 0561 111.444.777-35 Jun."}}},
      {"deductions at the threshold", "0561", kPessoa, {{"I", 7, 5000000}, {"D", 7, 2000000}}, {}},
      {"deductions above the threshold",
       "0561",
       kPessoa,
       {{"I", 7, 5000000}, {"D", 7, 2000001}},
       {{"00", 103, 22, "Valor de deducões maior que 20.000 reais: 0561 111.444.777-35 Jul."}}},
      {"deductions the code does not admit: 108, never 103",
       "3223",
       kPessoa,
       {{"I", 5, 5000000}, {"D", 5, 2500000}},
       {{"01", 108, 22, "Dedução indevida para código/beneficiário: 3223 111.444.777-35 Mai."}}},
      {"tax with compensations above the threshold",
       "0561",
       kPessoa,
       {{"I", 8, 9000000}, {"T", 8, 1500000}, {"cp", 8, 500001}},
       {{"00", 104, 22,
         "Imposto retido, incluindo compensações por decisão judicial, maior que 20.000 reais: 0561 "
         "111.444.777-35 Ago."}}},
      {"tax with compensations at the threshold",
       "0561",
       kPessoa,
       {{"I", 8, 9000000}, {"T", 8, 1500000}, {"cp", 8, 500000}},
       {}},
      {"suspended deductions the code does not admit",
       "3223",
       kPessoa,
       {{"si", 2, 10000}, {"sd", 2, 100}},
       {{"01", 108, 22,
         "Dedução indevida para código/beneficiário: 3223 Exigibilidade Suspensa 111.444.777-35 Fev."}}},
      {"legal entity: income at the threshold", "1708", kEmpresa, {{"I", 9, 100000000}}, {}},
      {"legal entity: thresholds passed, deductions whatever the code",
       "5936",
       kEmpresa,
       {{"I", 9, 100000001}, {"D", 9, 1}, {"T", 9, 10000001}, {"sd", 9, 1}, {"si", 9, 100}},
       {{"00", 105, 22, "Rendimento tributável maior que 1.000.000 de reais: 5936 44.556.677/0001-86 Set."},
        {"01", 108, 22, "Dedução indevida para código/beneficiário: 5936 44.556.677/0001-86 Set."},
        {"00", 106, 22, "Imposto retido maior que 100.000 reais: 5936 44.556.677/0001-86 Set."},
        {"01", 108, 22,
         "Dedução indevida para código/beneficiário: 5936 Exigibilidade Suspensa 44.556.677/0001-86 Set."},
        {"01", 113, 22,
         "Beneficiário pessoa jurídica não admite valores de exigibilidade suspensa: 5936 44.556.677/0001-86."}}},
      {"thirteenth month of a code that admits it", "0561", kPessoa, {{"I", 13, 10000}}, {}},
      {"thirteenth month of a legal entity",
       "5936",
       kEmpresa,
       {{"I", 13, 10000}},
       {{"01", 109, 22, "Décimo terceiro indevido para o código de receita 5936 44.556.677/0001-86 13º."}}},
      {"thirteenth month of a code without it, in every kind",
       "0916",
       kPessoa,
       {{"I", 13, 10000}, {"j", 13, 100}, {"ca", 13, 100}},
       {{"01", 110, 22, "O código de receita 0916 111.444.777-35 não admite valores com exigibilidade suspensa."},
        {"01", 112, 22,
         "O código de receita 0916 111.444.777-35 não admite valores de compensação de imposto por decisão "
         "judicial."},
        {"01", 109, 22, "Décimo terceiro indevido para o código de receita 0916 111.444.777-35 13º."},
        {"01", 109, 22,
         "Décimo terceiro indevido para o código de receita 0916 Exigibilidade Suspensa 111.444.777-35 13º."},
        {"01", 109, 22, "Décimo terceiro indevido para o código de receita 0916 Compensação 111.444.777-35 13º."}}},
      {"only a judicial deposit: not empty",
       "0916",
       kPessoa,
       {{"j", 5, 100}},
       {{"01", 110, 22, "O código de receita 0916 111.444.777-35 não admite valores com exigibilidade suspensa."}}},
      {"an item without values",
       "0561",
       kPessoa,
       {},
       {{"01", 107, 22, "Valores iguais a zero em todos os meses: 0561 111.444.777-35."}}},
      {"5706 with an annual tax of 10,00",
       "5706",
       kPessoa,
       {{"I", 1, 100000}, {"T", 1, 500}, {"I", 12, 100000}, {"T", 12, 500}},
       {{"00", 256, 22,
         "Para o código 5706 beneficiários com os valores de IRRF anual menor ou igual a R$ 10,00 estão dispensados "
         "de apresentação: 111.444.777-35."}}},
      {"5706 with an annual tax of 10,01", "5706", kPessoa, {{"I", 1, 100000}, {"T", 1, 1001}}, {}},
  };
}

} // namespace

TEST(VeskItemRegras, RulesOf2006) {
  std::vector<Caso> casos = CasosComuns();
  // Before 2007 only the letter T tells that a code admits deductions.
  casos.push_back({"the letter T admits deductions and suspended ones", "3280", kPessoa,
                   {{"I", 1, 100000}, {"D", 1, 100}, {"sd", 1, 100}, {"si", 1, 1000}},
                   {}});
  // The extra case stays clear of the grid warnings: deductions of 100 are below the income of
  // 100000, and suspended ones of 100 are below the suspended income of 1000.
  Confere("2006", casos);
}

TEST(VeskItemRegras, RulesOf2010) {
  std::vector<Caso> casos = CasosComuns();
  // Alimony alone admits deductions but no suspended ones.
  casos.push_back({"official and alimony only", "1889", kPessoa,
                   {{"I", 1, 100000}, {"D", 1, 100}, {"sd", 1, 100}, {"si", 1, 1000}},
                   {}});
  // The extra case repeats the amounts of the 2006 one under another code, so 291 and 302 stay out
  // of the result here too.
  Confere("2010", casos);
}

TEST(VeskItemRegras, ExtinguishedCodeInEveryMonthOfEitherRuleSet) {
  for (const char* ano : {"2006", "2010"}) {
    DeclaracaoItens d(ano);
    auto item = d.Item("6799", kEmpresa);
    // Months count from 1, so this fills all twelve and the thirteenth, and each has to raise its
    // own 199.
    for (int m = 1; m <= 13; ++m) item->Rendimentos().Rendimento(m).AtribuiValor(R);
    TErros erros;
    item->ValidaRegras(erros);
    std::vector<int> numeros;
    for (const TErro& e : erros) numeros.push_back(e.Numero());
    // Every month, then the thirteenth month of a legal entity.
    std::vector<int> esperado(13, 199);
    // The parentheses above make thirteen copies of 199; braces would make a list of the two
    // values 13 and 199. With this 109 the test expects fourteen messages.
    esperado.push_back(109);
    EXPECT_EQ(numeros, esperado) << ano;
  }
}

TEST(VeskItemRegras, EmptyItemOfARectifyingDeclarationIsStillAnError) {
  DeclaracaoItens d("2006");
  // For 2006 the rectifying type must not soften the error; the last test of this file shows the
  // same type giving a warning once 1998 is loaded.
  d.vesk.AtribuiTipoDeclaracao("R");
  auto item = d.Item("0561", kPessoa);
  TErros erros;
  item->ValidaRegras(erros);
  // Has to stop the test on an empty list, because element 0 is read next.
  ASSERT_EQ(erros.Quantidade(), 1);
  EXPECT_EQ(erros.ObtemErro(0).Numero(), 107);
  EXPECT_EQ(erros.ObtemErro(0).TipoDialogo(), TipoDialogo::Erro);
}

TEST(VeskItemRegras, ObjectKindsOfAnAnnexItem) {
  DeclaracaoItens d("2010");
  // Declared before the item, which is given its address, so it is destroyed only after the item.
  FonteAnexo processo;
  // This key is what AQuemPertence must return for each message below, instead of the "1" of the
  // items in the tables.
  processo.DefineFonteDk("5");
  processo.TipoJustica = 1;
  auto item = d.Item("5936", kEmpresa, &processo);
  item->ItemJudicial = 1;
  processo.Regras2007 = 1;
  // The annex is set before the code is loaded. The two ASSERTs make sure that the load succeeded
  // and left annex "2" in place, as the kinds expected below are those of an annex item.
  item->CodigoRetencao().DefineAnexo("2");
  ASSERT_TRUE(processo.ObtemCodigosRetencao().CarregaCodigo(item->CodigoRetencao()));
  ASSERT_EQ(item->CodigoRetencao().Anexo(), "2");
  item->Rendimentos().Rendimento(13).AtribuiValor(R);
  // With no suspended income beside it in February, this deduction accounts for 302, 108 and 113;
  // the income in month 13 accounts for 109.
  item->SubJudice().Deducoes(2).AtribuiValor(R);
  TErros erros;
  item->ValidaRegras(erros);
  std::vector<std::pair<int, int>> r;
  for (const TErro& e : erros) {
    r.emplace_back(e.Numero(), e.Objeto());
    EXPECT_EQ(e.AQuemPertence(), "5");
  }
  // In the tables 302 comes with kind 24 and ordinary 108, 113 and 109 with 22; an annex item must
  // give 40 and 38 instead.
  EXPECT_EQ(r, (std::vector<std::pair<int, int>>{{302, 40}, {108, 38}, {113, 38}, {109, 38}}));
}

// A declaration whose year was refused on loading holds an empty year, which
// reads as earlier than any year: the rules for years before 2002 apply.
TEST(VeskItemRegras, DeclarationWhoseYearWasRefused) {
  // Hides the Caso above. Confere cannot run these cases, as it has no step for loading another
  // year between creating the declaration and the item.
  struct Caso {
    const char* nome;
    const char* codigo;
    const char* beneficiario;
    std::vector<Valor> valores;
    std::vector<Linha> esperado;
  } casos[] = {
      {"the 2002 change does not apply yet", "6799", kEmpresa, {{"I", 1, 10000}}, {}},
      {"no suspended values nor compensations, and no 104",
       "0561",
       kPessoa,
       {{"I", 3, 9000000}, {"T", 3, 2000001}, {"si", 3, 100}, {"ca", 3, 100}},
       {{"01", 116, 22, "O ano-calendário não admite valores de exigibilidade suspensa: 111.444.777-35."},
        {"01", 118, 22,
         "O ano-calendário não admite valores de compensação de imposto por decisão judicial: 111.444.777-35."}}},
      {"0588 does not admit a thirteenth month yet",
       "0588",
       kPessoa,
       {{"I", 13, 100}},
       {{"01", 109, 22, "Décimo terceiro indevido para o código de receita 0588 111.444.777-35 13º."}}},
  };
  for (const Caso& c : casos) {
    DeclaracaoItens d("2006");
    // Has to come before d.Item, so that the item is created for the empty year. The ASSERT stops
    // the test if 2003 leaves a year in place, since the expected messages would then not apply.
    d.vesk.CarregaAnoCalendario("2003");
    ASSERT_TRUE(d.vesk.ObtemAnoCalendario().empty());
    auto item = d.Item(c.codigo, c.beneficiario);
    // An empty year must still give an item of type TVeskItem06 or one derived from it; for
    // another type the cast yields null.
    ASSERT_NE(dynamic_cast<TVeskItem06*>(item.get()), nullptr);
    Poe(*item, c.valores);
    TErros erros;
    item->ValidaRegras(erros);
    EXPECT_EQ(Linhas(erros), c.esperado) << c.nome;
  }

  // An empty item of a rectifying declaration before 1999 is only a warning.
  DeclaracaoItens d("2006");
  // Apart from the year loaded next, this is the setup of the empty rectifying item of 2006, where
  // 107 was an error.
  d.vesk.AtribuiTipoDeclaracao("R");
  d.vesk.CarregaAnoCalendario("1998");
  auto item = d.Item("0561", kPessoa);
  TErros erros;
  item->ValidaRegras(erros);
  EXPECT_EQ(Linhas(erros), (std::vector<Linha>{{"00", 107, 22,
                                                "Valores iguais a zero em todos os meses: 0561 111.444.777-35."}}));
}
