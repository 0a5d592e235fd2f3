// Income proofs built in memory from items whose code rows carry each REGIME:
// where every item goes, the main item, the partial lines and their clamping,
// the deduction check, the complementary texts, the legal entity's monthly
// lines and descriptions, and the yearly ceilings of box 4 line 01.

#include "support/TestSupport.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/comprovantes/ComprovantePJ.h"
#include "vesk2010/model/comprovantes/MonetarioMais65.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vesk;
using testsupport::cp;

namespace {

// Raw amounts are integers scaled by this factor, so the tests write whole currency units as n * R
// and compare exactly, with no floating point.
constexpr std::int64_t R = TMonetario::kEscala;

// Gives each test its own error list, declaration, beneficiary and items. The year passed in
// decides the shape of box 3: the tests below get the plain box with "2006" and the detailed one
// with "2009". The default beneficiary number is a person's; the tests of legal entities pass a
// 14-digit one.
struct Declaracao {
  explicit Declaracao(const char* ano, const char* ni = "11144477735") : beneficiario(&vesk) {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi("12345678000195");
    vesk.AtribuiAnoCalendario(ano);
    // Runs after the year is set, because the rules tested here change with the year; calculated
    // earlier, they would not reflect the year the test asked for.
    vesk.CalculaRegras2007();
    beneficiario.AtribuiNi(ni);
  }

  // An item whose code row has the given REGIME; anexo "0" is the
  // declarant's own source.
  TVeskItem& Item(const char* codigo, const char* regime, const char* anexo = "0", std::uint8_t in4 = 0) {
    // Each item lives on the heap behind its own pointer, so the reference returned here stays
    // valid when later calls make the vector grow. Tests keep several of these references at once.
    itens.push_back(TVeskItem::Create(vesk, vesk));
    TVeskItem& item = *itens.back();
    item.AnexoCodigo = anexo;
    TCodigoRetencao& c = item.CodigoRetencao();
    c.DefineCodigo(codigo);
    c.DefineRegime(regime);
    c.DefineResumo(std::string("Resumo ") + codigo);
    c.DefineIn4(in4);
    return item;
  }

  // The order of these members matters. They are destroyed in reverse, so the items go first, then
  // the beneficiary that was given the declaration's address, then the declaration, and last the
  // error list it was told to use.
  TErros erros;
  TVesk vesk;
  TBeneficiarioVesk beneficiario;
  std::vector<std::unique_ptr<TVeskItem>> itens;
};

// Income, deductions and tax of one month, in currency units.
void Mes(TVeskItem& item, int mes, std::int64_t renda, std::int64_t deducao, std::int64_t imposto) {
  // Months run from 1 to 13, where 13 is the thirteenth salary. Each call sets all three series of
  // the month, so a zero argument writes a zero.
  item.Rendimentos().Rendimento(mes).AtribuiValor(renda * R);
  item.Rendimentos().Deducoes(mes).AtribuiValor(deducao * R);
  item.Rendimentos().ImpostoRetido(mes).AtribuiValor(imposto * R);
}

// Integer division drops the cents: 19,99 would come out as 19. Checks that depend on cents
// compare Valor() or the text instead.
std::int64_t U(const TMonetario& m) { return m.Valor() / R; }

// Turns the exception of a refused text into its message number, with 0 for an accepted one, so
// that tables of cases can hold both outcomes. An exception of another type still escapes and
// fails the test.
int Lancado(TMonetario& m, const char* texto) {
  try {
    m.AtribuiTexto(texto);
  } catch (const EMonetarioInvalido& e) {
    return e.Numero();
  }
  return 0;
}

} // namespace

// One item of each REGIME goes into a single proof, with amounts chosen so that each total can be
// traced to the item it came from.
TEST(ComprovantePF, EachRegimeFeedsItsBoxAndThirteenthGoesToBox5) {
  Declaracao d("2009");  // rules from 2007 on: detailed box 3
  TComprovantePF c(d.beneficiario);
  ASSERT_TRUE(c.Quadro3.Detalhado());
  TVeskItem& assalariado = d.Item("0561", "C");
  Mes(assalariado, 1, 5000, 800, 300);
  Mes(assalariado, 13, 4000, 500, 200);
  assalariado.Rendimentos().PrevidenciaOficial(1).AtribuiValor(550 * R);
  assalariado.Rendimentos().PensaoAlimenticia(1).AtribuiValor(250 * R);
  assalariado.SubJudice().PrevidenciaOficial(2).AtribuiValor(40 * R);
  TVeskItem& exclusiva = d.Item("8053", "E", "1");
  Mes(exclusiva, 2, 1000, 100, 150);
  TVeskItem& parcial = d.Item("5204", "P", "1");
  Mes(parcial, 3, 800, 0, 40);
  TVeskItem& fora = d.Item("9999", "F", "1");
  Mes(fora, 4, 7000, 0, 700);
  TVeskItem& outro = d.Item("7777", "X", "1");
  Mes(outro, 5, 9000, 0, 0);
  Mes(outro, 13, 600, 0, 100);
  for (auto& i : d.itens) c.AdicionaItem(*i);

  EXPECT_EQ(c.QuantidadeItens(), 5);
  EXPECT_TRUE(c.TemItemDoDeclarante());
  EXPECT_EQ(c.QuantidadeTotaisItens(), 4);  // "F" leaves no snapshot
  EXPECT_EQ(U(c.Quadro3.Linha01), 5000);
  EXPECT_EQ(U(c.Quadro3.TotalLinha01), 5000);
  // 550 of the salary's month 1 plus 40 from its suspended series in month 2: official social
  // security under judicial suspension still counts in this line.
  EXPECT_EQ(U(c.Quadro3.Linha02), 590);
  EXPECT_EQ(U(c.Quadro3.TotalLinha02), 590);
  EXPECT_EQ(U(c.Quadro3.TotalLinha03), 0);
  EXPECT_EQ(U(c.Quadro3.TotalLinha04), 250);
  EXPECT_EQ(U(c.Quadro3.TotalLinha05), 300);
  // Only the salary's month-1 deductions count. Its 500 of month 13 and the 100 of the "E" item
  // stay out.
  EXPECT_EQ(U(c.Quadro3.DeducoesInformadas), 800);
  // The line itself holds only the "E" item: 1000 of income less 100 of deductions less 150 of
  // tax.
  EXPECT_EQ(U(c.Quadro5.Linha02), 750);
  // The total also takes the partial item. Nothing has been typed on its line, so its whole 800
  // less 40 of tax lands here, giving 1510.
  EXPECT_EQ(U(c.Quadro5.TotalLinha02), 750 + 800 - 40);
  // 4000 - 200 of the salary (under these rules its month-13 deductions are
  // the four itemised series, all 0), 600 - 100 of the other code.
  EXPECT_EQ(U(c.Quadro5.Linha01), 3800 + 500);
  ASSERT_EQ(c.QuantidadeRendimentosParciais(), 1);
  EXPECT_EQ(c.IndiceRendimentoParcial("5204"), 0);
  EXPECT_EQ(c.IndiceRendimentoParcial("0561"), -1);
  // The other code has the largest income and names box 2.
  EXPECT_EQ(c.NaturezaRendimento.ObtemTexto(), "Resumo 7777");
  EXPECT_TRUE(c.NaturezaEhPadrao());
  // The comparison with the default ignores case and surrounding blanks, so retyping the same
  // summary does not count as another description.
  c.NaturezaRendimento.AtribuiTexto("  resumo 7777 ");
  EXPECT_TRUE(c.NaturezaEhPadrao());
  c.NaturezaRendimento.AtribuiTexto("Outra natureza");
  EXPECT_FALSE(c.NaturezaEhPadrao());
  EXPECT_FALSE(c.SemValores());

  // Clearing must empty the items, the main item, the texts and the totals, yet leave the proof
  // ready to be filled again, which the last lines of the test check.
  c.Limpa();
  EXPECT_EQ(c.QuantidadeItens(), 0);
  EXPECT_FALSE(c.TemItemDoDeclarante());
  EXPECT_FALSE(c.TemRendimentos());
  EXPECT_EQ(c.ItemPrincipal(), nullptr);
  EXPECT_EQ(c.NaturezaRendimento.ObtemTexto(), "");
  for (const TMonetario* m : std::initializer_list<const TMonetario*>{&c.Quadro3.TotalLinha01, &c.Quadro3.TotalLinha02, &c.Quadro3.TotalLinha05,
                              &c.Quadro5.Linha01, &c.Quadro5.TotalLinha02})
    EXPECT_EQ(m->Valor(), 0);
  // The cleared boxes still follow their lines.
  c.AdicionaItem(assalariado);
  EXPECT_EQ(U(c.Quadro3.TotalLinha01), 5000);
  // The item added again is a "C" one, which feeds box 3 only. Anything but 0 here would be left
  // over from before the clearing.
  EXPECT_EQ(U(c.Quadro5.TotalLinha02), 0);
}

TEST(ComprovantePF, FirstOfEqualIncomesIsMainAndOnlyNItemStillHasIncome) {
  Declaracao d("2009");
  TComprovantePF c(d.beneficiario);
  TVeskItem& a = d.Item("0561", "C", "1");
  TVeskItem& b = d.Item("0588", "C", "1");
  Mes(a, 1, 100, 0, 0);
  Mes(b, 1, 100, 0, 0);
  c.AdicionaItem(a);
  c.AdicionaItem(b);
  EXPECT_EQ(c.NaturezaPadrao(), "Resumo 0561");
  EXPECT_FALSE(c.TemItemDoDeclarante());

  TComprovantePF so(d.beneficiario);
  TVeskItem& n = d.Item("3333", "N");
  Mes(n, 6, 2000, 0, 100);
  Mes(n, 13, 1000, 0, 100);
  so.AdicionaItem(n);
  EXPECT_TRUE(so.TemRendimentos());
  EXPECT_EQ(so.Quadro3.TotalLinha01.Valor(), 0);
  EXPECT_EQ(so.Quadro5.TotalLinha02.Valor(), 0);
  // Only month 13 of the "N" item is taken: 1000 less 100 of tax. Its 2000 of month 6 appears in
  // no line checked here.
  EXPECT_EQ(U(so.Quadro5.Linha01), 900);
}

TEST(ComprovantePF, PartialLineMovesTypedPartToBox3AndIsClampedToTheItem) {
  Declaracao d("2009");
  TComprovantePF c(d.beneficiario);
  TVeskItem& p = d.Item("5204", "P");
  Mes(p, 1, 1000, 0, 200);
  c.AdicionaItem(p);
  // This is a reference into the proof, so typing into the line changes the totals of boxes 3 and
  // 5 at once, with no call to recalculate.
  TRendimentoParcial& linha = c.RendimentoParcial(0);
  // Nothing typed: the whole income less the whole tax goes to box 5.
  EXPECT_EQ(U(c.Quadro3.TotalLinha01), 0);
  EXPECT_EQ(U(c.Quadro5.TotalLinha02), 800);

  linha.RendimentoCompensavel.AtribuiValor(600 * R);
  linha.ImpostoCompensavel.AtribuiValor(50 * R);
  EXPECT_EQ(U(c.Quadro3.TotalLinha01), 600);
  EXPECT_EQ(U(c.Quadro3.TotalLinha05), 50);
  // What was not typed stays in box 5: income 1000 - 600 = 400, less tax 200 - 50 = 150, which
  // leaves 250.
  EXPECT_EQ(U(c.Quadro5.TotalLinha02), 400 - 150);

  // The item holds 1000 of income and 200 of tax. After the adjustment neither typed amount
  // exceeds the item's, typed tax does not exceed typed income, and the tax left over does not
  // exceed the income left over. For 950/0, the remaining tax of 200 would face a remaining income
  // of 50, so 150 moves to the typed side.
  struct Caso {
    std::int64_t renda, imposto, rendaAjustada, impostoAjustado;
  };
  const Caso casos[] = {
      {5000, 100, 1000, 200},  // income cut to the item's; the tax left over joins the typed tax
      {900, 300, 900, 200},    // tax cut to the item's
      {100, 150, 100, 100},    // tax cut to the typed income
      {950, 0, 950, 150},      // remaining tax 200 over remaining income 50
      {1000, 0, 1000, 200},    // all the income typed: all the tax follows it
  };
  for (const Caso& k : casos) {
    linha.RendimentoCompensavel.AtribuiValor(k.renda * R);
    linha.ImpostoCompensavel.AtribuiValor(k.imposto * R);
    // The adjustment is a separate step: typing alone does not clamp, so the values set just above
    // may be out of range until this call.
    c.AjustaRendimentoParcial(0);
    EXPECT_EQ(U(linha.RendimentoCompensavel), k.rendaAjustada) << k.renda << "/" << k.imposto;
    EXPECT_EQ(U(linha.ImpostoCompensavel), k.impostoAjustado) << k.renda << "/" << k.imposto;
  }
  c.AjustaRendimentoParcial(1);  // no such line
  c.AjustaRendimentoParcial(-1);
}

TEST(ComprovantePF, DeductionCheckOfThePlainBox) {
  // Typed deductions are compared with those of the items. Above them the answer is 190, below
  // them 339, and 0 when equal. The partial item's 300 joins the limit only once some compensable
  // income is typed on its line: 1300 is then accepted (1000 + 300), while 1400 gives 190.
  struct Caso {
    const char* ano;
    std::int64_t digitadas;       // typed lines 02 to 04
    std::int64_t compensavel;     // typed compensable income of the partial line
    std::uint16_t esperado;
  };
  // The "C" item holds 1000 of deductions, the partial line's item 300.
  const Caso casos[] = {
      {"2006", 1200, 0, 190}, {"2006", 1000, 0, 0},   {"2006", 800, 0, 339},
      {"2006", 1300, 10, 0},  {"2006", 1400, 10, 190}, {"2006", 0, 0, 339},
  };
  for (const Caso& k : casos) {
    Declaracao d(k.ano);
    TComprovantePF c(d.beneficiario);
    ASSERT_FALSE(c.Quadro3.Detalhado());
    TVeskItem& item = d.Item("0561", "C");
    Mes(item, 1, 5000, 1000, 0);
    TVeskItem& p = d.Item("5204", "P");
    Mes(p, 1, 2000, 300, 0);
    c.AdicionaItem(item);
    c.AdicionaItem(p);
    c.Quadro3.PrevidenciaOficial.AtribuiValor(k.digitadas * R / 2);
    // The second line takes the remainder rather than another half, so the two always add up to
    // the typed total even if the division rounds down.
    c.Quadro3.PensaoAlimenticia.AtribuiValor(k.digitadas * R - k.digitadas * R / 2);
    c.RendimentoParcial(0).RendimentoCompensavel.AtribuiValor(k.compensavel * R);
    EXPECT_EQ(c.ValidaDeducoes(), k.esperado) << k.digitadas << " " << k.compensavel;
    // Only 190 stops the printing. A proof with fewer deductions than the items hold, 339, can
    // still be printed.
    EXPECT_EQ(c.PodeImprimir(), k.esperado != 190);
  }
  // The detailed box never complains.
  Declaracao d("2009");
  TComprovantePF c(d.beneficiario);
  TVeskItem& item = d.Item("0561", "C");
  Mes(item, 1, 5000, 1000, 0);
  c.AdicionaItem(item);
  EXPECT_EQ(c.ValidaDeducoes(), 0);
}

TEST(ComprovantePF, ModifiedFlagGathersBoxesTextsAndPartialLines) {
  Declaracao d("2006");
  TComprovantePF c(d.beneficiario);
  TVeskItem& p = d.Item("5204", "P");
  Mes(p, 1, 1000, 0, 0);
  c.AdicionaItem(p);
  c.DefineAlterado(false);
  EXPECT_FALSE(c.Alterado());
  for (int caso = 0; caso < 5; ++caso) {
    // The flag is lowered before each edit, so every pass proves that its own edit raises it, not
    // one made earlier.
    c.DefineAlterado(false);
    switch (caso) {
    case 0: c.Quadro3.PensaoAlimenticia.AtribuiValor(R); break;
    case 1: c.Quadro4.Linha07.AtribuiValor(R); break;
    case 2: c.InformacoesComplementares.AtribuiTexto("x"); break;
    case 3: c.NaturezaRendimento.AtribuiTexto("y"); break;
    default: c.RendimentoParcial(0).ImpostoCompensavel.AtribuiValor(R); break;
    }
    EXPECT_TRUE(c.Alterado()) << caso;
  }
  c.DefineAlterado(false);
  EXPECT_FALSE(c.Alterado());
  // Lowering the flag on the proof must reach its partial lines as well; otherwise a line would
  // keep reporting an edit already dealt with.
  EXPECT_FALSE(c.RendimentoParcial(0).Alterado());
}

TEST(ComprovantePF, ComplementaryLinesOfCodesAndSuspendedAmounts) {
  Declaracao d("2009");
  TComprovantePF c(d.beneficiario);
  TVeskItem& a = d.Item("0561", "C");
  Mes(a, 1, 1234, 0, 0);
  TVeskItem& b = d.Item("8053", "E");
  Mes(b, 1, 500, 0, 0);
  a.SubJudice().Rendimento(2).AtribuiValor(1000 * R);
  a.SubJudice().Rendimento(13).AtribuiValor(700 * R);
  a.SubJudice().DepositoJudicial(13).AtribuiValor(50 * R);
  b.SubJudice().Rendimento(3).AtribuiValor(300 * R);
  c.AdicionaItem(a);
  c.AdicionaItem(b);

  // Both builders append to the list they receive. The first entry is there to show that existing
  // lines survive.
  std::vector<std::string> linhas{"antes"};
  c.MontaInformacoesCodigos(linhas);
  EXPECT_EQ(linhas, (std::vector<std::string>{
                        "antes", cp("Os rendimentos seguintes estão informados nas linhas 3.01 e/ou 5.02:"),
                        " - Resumo 0561: R$ 1.234,00", " - Resumo 8053: R$ 500,00"}));

  linhas = {"antes"};
  c.MontaInformacoesSubJudice(linhas);
  // The entry already there, the heading, then a name line per code followed by its amounts: two
  // for the first code (monthly and thirteenth) and one for the second.
  ASSERT_EQ(linhas.size(), 7u);
  // The heading carries 232 leading blanks inside the same string, so any change to that padding
  // alters the text and fails here.
  EXPECT_EQ(linhas[1].substr(0, 232), std::string(232, ' '));
  EXPECT_EQ(linhas[1].substr(232),
            cp("Os rendimentos e os impostos depositados judicialmente, se for o caso, a seguir discriminados não "
               "foram adicionados às linhas 01 e 05 do Quadro 3, e linha 01 do Quadro 5, em razão de estarem com "
               "exigibilidade suspensa por determinação judicial."));
  EXPECT_EQ(linhas[2], " - Resumo 0561:");
  EXPECT_EQ(linhas[3], cp("    Rendimento Tributável: R$ 1.000,00"));
  // The thirteenth is shown net of its deposit, 700 - 50 = 650, with the deposit beside it. The
  // monthly line above has no deposit and leaves that part out.
  EXPECT_EQ(linhas[4], cp("    Décimo Terceiro Salário: R$ 650,00   Depósito Judicial: R$ 50,00"));
  EXPECT_EQ(linhas[5], " - Resumo 8053:");
  EXPECT_EQ(linhas[6], cp("    Rendimento Tributável: R$ 300,00"));
  // Suspended amounts make a proof with nothing else worth showing.
  EXPECT_FALSE(c.SemValores());

  // A single snapshot lists no codes; one without suspended amounts no lines.
  TComprovantePF um(d.beneficiario);
  TVeskItem& s = d.Item("3208", "C");
  Mes(s, 1, 10, 0, 0);
  um.AdicionaItem(s);
  linhas.clear();
  um.MontaInformacoesCodigos(linhas);
  um.MontaInformacoesSubJudice(linhas);
  EXPECT_TRUE(linhas.empty());
}

TEST(ComprovantePF, WithoutValuesLooksAtTheLinesTheBoxShows) {
  Declaracao d("2006");
  TComprovantePF c(d.beneficiario);
  TVeskItem& zero = d.Item("0561", "C");
  c.AdicionaItem(zero);
  // Having income depends on the kind of item added, not on its amounts, so a code row with
  // nothing but zeros counts here and still leaves the proof without values.
  EXPECT_TRUE(c.TemRendimentos());
  EXPECT_TRUE(c.SemValores());
  c.Quadro3.PrevidenciaPrivada.AtribuiValor(R);  // typed line 03 of the plain box
  EXPECT_FALSE(c.SemValores());
}

TEST(ComprovantePJ, MonthlyLinesByCodeSplitIntoIN4AndCommonParts) {
  Declaracao d("2009", "44556677000186");
  TComprovantePJ c(d.beneficiario);
  TVeskItem& servicos = d.Item("1708", "J");
  Mes(servicos, 1, 1000, 0, 15);
  Mes(servicos, 4, 2000, 0, 30);
  // The last argument marks the code row as IN4, which is what sends its lines to that part of the
  // proof. The others keep the default 0 and form the common part.
  TVeskItem& csll = d.Item("5952", "J", "0", 1);
  Mes(csll, 2, 3000, 0, 139);
  TVeskItem& so13 = d.Item("3426", "J");
  Mes(so13, 13, 500, 0, 0);
  TVeskItem& n = d.Item("3333", "N");
  Mes(n, 3, 100, 0, 0);
  TVeskItem& f = d.Item("4444", "F");
  Mes(f, 3, 100, 0, 0);
  for (auto& i : d.itens) c.AdicionaItem(*i);

  EXPECT_EQ(c.QuantidadeItens(), 5);
  EXPECT_EQ(c.QuantidadeCodigos(), 3);  // the month-13 code stays, without lines
  // One line for each month from 1 to 12 with income, in the order the items were added and then
  // by month: 1708 in months 1 and 4, 5952 in month 2.
  ASSERT_EQ(c.QuantidadeRendimentosMensais(), 3);
  EXPECT_EQ(c.RendimentoMensal(0).Codigo(), "1708");
  EXPECT_EQ(c.RendimentoMensal(0).Mes(), 1);
  EXPECT_EQ(U(c.RendimentoMensal(1).Rendimento), 2000);
  EXPECT_EQ(U(c.RendimentoMensal(1).Imposto), 30);
  EXPECT_TRUE(c.RendimentoMensal(2).CodigoIN4());
  EXPECT_EQ(c.IndiceRendimentoMensal("5952", 2), 2);
  // A known code in a month without income has no line, and the search answers -1.
  EXPECT_EQ(c.IndiceRendimentoMensal("5952", 3), -1);
  EXPECT_TRUE(c.TemParteIN4());
  EXPECT_TRUE(c.TemParteComum());
  EXPECT_TRUE(c.TemRendimentos());

  c.Limpa();
  EXPECT_EQ(c.QuantidadeRendimentosMensais(), 0);
  EXPECT_EQ(c.QuantidadeCodigos(), 0);
  EXPECT_FALSE(c.TemRendimentos());
  // Only "N" and "F" items: nothing to show.
  c.AdicionaItem(n);
  c.AdicionaItem(f);
  EXPECT_FALSE(c.TemRendimentos());
  // Both items are still counted as added, so the number of items says nothing about whether there
  // is anything to show.
  EXPECT_EQ(c.QuantidadeItens(), 2);
}

TEST(ComprovantePJ, DescriptionEqualToTheCodesSummaryIsNotKept) {
  Declaracao d("2009", "44556677000186");
  TComprovantePJ c(d.beneficiario);
  TVeskItem& item = d.Item("1708", "J");
  Mes(item, 1, 1000, 0, 15);
  c.AdicionaItem(item);
  TRendimentoMensalPJ& linha = c.RendimentoMensal(0);
  c.DefineAlterado(false);
  // An empty description falls back to the code's summary when read, so the text alone does not
  // tell whether one was typed; DescricaoVazia does.
  EXPECT_TRUE(linha.DescricaoVazia());
  EXPECT_EQ(linha.Descricao(), "Resumo 1708");

  linha.DefineDescricao("  Consultoria  ");
  EXPECT_EQ(linha.Descricao(), "Consultoria");
  // The line was edited through its own reference, and the proof must still notice, since its flag
  // takes in those of its lines.
  EXPECT_TRUE(c.Alterado());
  c.DefineAlterado(false);
  linha.DefineDescricao(" RESUMO 1708 ");
  EXPECT_TRUE(linha.DescricaoVazia());
  EXPECT_EQ(linha.Descricao(), "Resumo 1708");
  // Going from "Consultoria" back to the default is a change even though nothing is stored any
  // more.
  EXPECT_TRUE(linha.Alterado());
  c.DefineAlterado(false);
  linha.DefineDescricao("resumo 1708");  // already empty: nothing changes
  EXPECT_FALSE(c.Alterado());
  c.InformacoesComplementaresIN4.AtribuiTexto("texto");
  EXPECT_TRUE(c.Alterado());
}

TEST(MonetarioMais65, CeilingOfEachYear) {
  struct Caso {
    const char* ano;
    const char* texto;
    int erro;
  };
  // Each ceiling is inclusive: in 2010, 19.488,95 is accepted and one cent more answers 197. Years
  // may share a ceiling, as 2002 and 2005 do here. For 2011 the table expects no yearly refusal at
  // 50.000,00, only the general maximum's 188.
  const Caso casos[] = {
      {"2010", "19.488,95", 0},   {"2010", "19.488,96", 197}, {"2009", "18.649,68", 196},
      {"2008", "17.846,54", 195}, {"2007", "17.077,98", 194}, {"2006", "16.249,44", 0},
      {"2006", "16.249,45", 193}, {"2005", "16.231,45", 192}, {"2002", "16.231,45", 192},
      {"2001", "11.700,01", 191}, {"1999", "11.700,00", 0},  {"2011", "50.000,00", 0},
      {"2011", "999.999.999.999,99", 188},
  };
  for (const Caso& k : casos) {
    TMonetarioMais65 m;
    m.DefineAno(k.ano);
    // A known amount goes in first, so a refused text can be seen to leave it untouched.
    m.AtribuiValor(7 * R);
    EXPECT_EQ(Lancado(m, k.texto), k.erro) << k.ano << " " << k.texto;
    if (k.erro) {
      EXPECT_EQ(m.Valor(), 7 * R);  // kept on failure
    }
  }
  // The plain value setter does not check.
  TMonetarioMais65 m;
  m.DefineAno("2010");
  m.AtribuiValor(30000 * R);
  EXPECT_EQ(U(m), 30000);
  // A fixed-width field above the year's ceiling answers the ceiling's
  // message, not the general maximum's.
  m.AtribuiValor(7 * R);
  // The field is 15 digits with the last two as cents, so this one reads 19.488,96. The refusal
  // comes back as a return value here, not as an exception.
  EXPECT_EQ(m.LeCampoFixo("000000001948896"), 197);
  EXPECT_EQ(U(m), 7);
  EXPECT_EQ(m.LeCampoFixo("000000001948895"), 0);
}

TEST(MonetarioMais65, ProofTakesTheDeclarationsYear) {
  Declaracao d("2010");
  TComprovantePF c(d.beneficiario);
  // The test never sets a year on the line. The proof must take it from the beneficiary's
  // declaration, or the 2010 ceiling would not apply.
  EXPECT_EQ(Lancado(c.Quadro4.Linha01, "19.488,96"), 197);
  EXPECT_EQ(Lancado(c.Quadro4.Linha01, "19.488,95"), 0);
}
