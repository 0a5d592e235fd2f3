/*
 * Checks how the markers and amounts of type 2 and type 8 lines are read into an item, under the
 * rules before 2007 and under the 2007 rules. The table cases build a line, usually spoil one spot
 * and compare the complete message, where an empty text means that the line was accepted. The
 * readers add to a message string and mark a table of variants already seen, both owned by the
 * caller, so a fresh table stands for a new group and a reused one for further lines of the same
 * group. Two single tests follow amounts into their series and feed unreadable lines of many
 * lengths.
 */
#include "tests/vesk2010/layout/LinhaTeste.h"

#include "vesk2010/layout/leitura/LeitorValores.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;
using namespace linhateste;
using testsupport::cp;

namespace {

// Units of Valor() per currency unit. Lines carry cents, so an amount v in a line is v * R / 100
// in the model: 1234 stands for 12,34.
constexpr std::int64_t R = TMonetario::kEscala;

struct Declaracao {
  // Without a layout year the calendar year serves for both. CalculaRegras2007 takes no year, so
  // the year must be set on the declaration before it runs.
  explicit Declaracao(const char* ano, const char* anoLeiaute = nullptr) {
    vesk.DefineErros(&erros);
    vesk.AtribuiAnoCalendario(ano);
    vesk.CalculaRegras2007();
    vesk.DefineAnoLeiaute(anoLeiaute ? anoLeiaute : ano);
    item = TVeskItem::Create(vesk, vesk);
    item->CodigoRetencao().DefineCodigo("0561");
    // Lets the code have court values, without which markers 1, 2 and 3 are refused. The cases
    // with admiteJudicial false clear it again.
    item->CodigoRetencao().PermiteSubJudice = 1;
  }
  TErros erros;
  TVesk vesk;
  std::unique_ptr<TVeskItem> item;
};

// A type-2 line of a legal-entity declarant with every amount zero.
std::string Tipo2(std::string_view marcador) {
  std::string l = Branca();
  Poe(l, 1, "00000002");
  Poe(l, 9, "2");
  Poe(l, 10, "11222333000181");
  Poe(l, 24, "0561");
  Poe(l, 28, "1");
  Poe(l, 29, "00011144477735");
  ZeraValores(l, 58);
  Poe(l, 688, marcador);
  return l;
}

// A process-form type-8 line.
std::string Tipo8(std::string_view indicadores, char tipoBeneficiario = '1') {
  std::string l = Branca();
  Poe(l, 1, "00000005");
  Poe(l, 9, "8");
  Poe(l, 10, "00000000000000123");
  // The item of Declaracao has code 0561, and the message of CompensationWithoutCourtValues names
  // 0561: that text takes the code from the item, while its 00000005 is the sequence of the line.
  Poe(l, 27, "5936");
  Poe(l, 31, std::string(1, tipoBeneficiario));
  Poe(l, 32, "00011144477735");
  // The amounts of type 8 lie three columns further right than in type 2: January starts at 61 +
  // 45 = 106, the thirteenth month ends at 690 and the indicators take 691 and 692.
  ZeraValores(l, 61);
  Poe(l, 691, indicadores);
  return l;
}

const std::string kM = " inválido ou excede o máximo permitido de R$ 99.999.999.999,99.";
const std::string kF = " inválida ou excede o máximo permitido de R$ 99.999.999.999,99.";
const std::string kZ = " esta coluna deve ser preenchida com zeros.";

struct Caso {
  const char* nome;
  const char* ano;            // calendar year of the declaration
  std::function<std::string()> linha;
  const char* esperado;       // UTF-8
  bool admiteJudicial = true;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class LeValoresAnterior : public testing::TestWithParam<Caso> {};

TEST_P(LeValoresAnterior, MessageText) {
  const Caso& c = GetParam();
  Declaracao d(c.ano);
  d.item->CodigoRetencao().PermiteSubJudice = c.admiteJudicial ? 1 : 0;
  // Value-initialised, so no variant has been seen yet; an entry already set would make the line a
  // duplicate within its group.
  TVariantesAnterior lidas{};
  std::string mensagem;
  // Failures are appended to mensagem one after another, which is why the expected texts of two
  // faults are joined into one string.
  LeValoresLeiauteAnterior(c.linha(), 2, mensagem, *d.item, lidas);
  EXPECT_EQ(mensagem, cp(c.esperado));
}

const std::string kRend = " Rendimento(1ª Coluna) /";

// 58, 73 and 88 are the bases of the three amount columns, and 45 is added per month: 103 is the
// January income, 73 + 45 * 13 = 658 the deductions of the thirteenth month.
INSTANTIATE_TEST_SUITE_P(
    Tipo2, LeValoresAnterior,
    testing::Values(
        Caso{"MainLine", "2006", [] { return Tipo2("0"); }, ""},
        Caso{"BadMarker", "2006", [] { return Tipo2("7"); },
             "Identificador de situação do rendimento / imposto (posição 688) inválido"},
        Caso{"CutLine", "2006", [] { return Tipo2("0").substr(0, 300); },
             "Tamanho inválido do registro. Verifique o leiaute especificado pela OZT"},
        Caso{"BadDeclarantCnpj", "2006",
             [] {
               std::string l = Tipo2("0");
               return Poe(l, 10, "11222333000182");
             },
             "Número de inscrição no CNPJ inválido: 11222333000182."},
        Caso{"BlankInsideIncome", "2006",
             [] {
               std::string l = Tipo2("0");
               return Poe(l, 103 + 5, " ");
             },
             " Rendimento(1ª Coluna) /Jan inválido ou excede o máximo permitido de R$ 99.999.999.999,99."},
        Caso{"DeductionsFeminineFailure", "2006",
             [] {
               std::string l = Tipo2("0");
               return Poe(l, 73 + 45 * 13, "00000000000000X");
             },
             " Dedução(2ª Coluna) /13º inválida ou excede o máximo permitido de R$ 99.999.999.999,99."},
        Caso{"CodeWithoutCourtValues", "2006", [] { return Tipo2("1"); },
             "00000002  O código de receita 0561 não admite valores de compensação de imposto por decisão judicial.",
             false},
        Caso{"SuspendedWithoutCourtValues", "2006", [] { return Tipo2("2"); },
             "00000002  O código de receita 0561 não admite valores com exigibilidade suspensa.", false},
        Caso{"DepositWithoutCourtValues", "2006", [] { return Tipo2("3"); },
             "00000002  O código de receita 0561 não admite valores com depósito judicial.", false},
        Caso{"DepositSecondColumnMustBeZero", "2006",
             [] {
               // A deposit line may use its first column alone. The smallest amount, 0,01, in
               // column 2 of February and column 3 of March gives one message for each, in month
               // order.
               std::string l = Tipo2("3");
               PoeValor(l, 58, 2, 2, 1);
               PoeValor(l, 58, 3, 3, 1);
               return l;
             },
             " Depósito(2ª Coluna) /Fev esta coluna deve ser preenchida com zeros."
             " Depósito(3ª Coluna) /Mar esta coluna deve ser preenchida com zeros."},
        Caso{"CompensationThirdColumn", "2006",
             [] {
               std::string l = Tipo2("1");
               PoeValor(l, 58, 1, 3, 5);
               return l;
             },
             " Compensação(3ª Coluna) /Jan esta coluna deve ser preenchida com zeros."},
        Caso{"Rules2007DeductionsMustBeZero", "2009",
             [] {
               // Even the reader of the earlier layout refuses deductions in the main line when
               // the declaration follows the 2007 rules; the message then lacks the name of the
               // series.
               std::string l = Tipo2("0");
               PoeValor(l, 58, 4, 2, 100);
               return l;
             },
             "(2ª Coluna) /Abr esta coluna deve ser preenchida com zeros."},
        Caso{"AboveMaximum", "2006",
             [] {
               std::string l = Tipo2("0");
               // Fifteen nines are 9.999.999.999.999,99, a well-formed number above the maximum.
               return Poe(l, 88 + 45 * 1, "999999999999999");
             },
             " Imposto(3ª Coluna) /Jan inválido ou excede o máximo permitido de R$ 99.999.999.999,99."}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

class LeValores2007 : public testing::TestWithParam<Caso> {};

TEST_P(LeValores2007, MessageText) {
  const Caso& c = GetParam();
  Declaracao d(c.ano);
  d.item->CodigoRetencao().PermiteSubJudice = c.admiteJudicial ? 1 : 0;
  TVariantes2007 lidas{};
  std::string mensagem;
  LeValoresLeiaute2007(c.linha(), 2, mensagem, *d.item, lidas);
  EXPECT_EQ(mensagem, cp(c.esperado));
}

// With two marker columns the situation and the deduction are refused separately: 50 fails at 688,
// while 04 has a valid situation and fails at 689.
INSTANTIATE_TEST_SUITE_P(
    Tipo2, LeValores2007,
    testing::Values(
        Caso{"MainLine", "2009", [] { return Tipo2("00"); }, ""},
        Caso{"UnknownPair", "2009", [] { return Tipo2("04"); },
             "Identificador da dedução (posição 689) registro tipo 2 inválido"},
        Caso{"BadSituation", "2009", [] { return Tipo2("50"); },
             "Identificador de situação do rendimento / imposto (posição 688) inválido"},
        Caso{"MainLineWithDeductions", "2009",
             [] {
               std::string l = Tipo2("00");
               PoeValor(l, 58, 1, 2, 100);
               PoeValor(l, 58, 2, 2, 100);
               return l;
             },
             " Registro Tipo 2 (2ª Coluna) /Jan esta coluna deve ser preenchida com zeros."
             " Registro Tipo 2 (2ª Coluna) /Fev esta coluna deve ser preenchida com zeros."},
        Caso{"SuspendedPensionLabel", "2009",
             [] {
               std::string l = Tipo2("22");
               return Poe(l, 58 + 45 * 12, "0000000000000-1");
             },
             " Dedução Previdêndicia Privada e ao FAPI (1ª Coluna) /Dez inválido ou excede o máximo permitido de R$ "
             "99.999.999.999,99."},
        Caso{"SuspendedBreakdownWithoutCourtValues", "2009", [] { return Tipo2("21"); },
             "00000002  O código de receita 0561 não admite valores com exigibilidade suspensa.", false},
        Caso{"DependantsFeminine", "2009",
             [] {
               std::string l = Tipo2("01");
               // Fifteen blanks do not count as zero: an amount without value must be written with
               // zeros.
               return Poe(l, 73 + 45 * 2, "               ");
             },
             " Dedução de Dependente (2ª Coluna) /Fev inválida ou excede o máximo permitido de R$ "
             "99.999.999.999,99."}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

class CarregaValoresTipo8 : public testing::TestWithParam<Caso> {};

TEST_P(CarregaValoresTipo8, MessageText) {
  const Caso& c = GetParam();
  Declaracao d(c.ano);
  d.item->CodigoRetencao().PermiteSubJudice = c.admiteJudicial ? 1 : 0;
  std::string mensagem;
  const std::string linha = c.linha();
  // The rules of the declaration, not the line, choose the reader: 2006 leads to
  // CarregaValoresProcesso, 2009 to CarregaValoresDeducoesProcesso.
  if (d.vesk.Regras().Regras2007()) {
    TVariantes2007 lidas{};
    CarregaValoresDeducoesProcesso(linha, mensagem, *d.item, lidas);
  } else {
    TVariantesAnterior lidas{};
    CarregaValoresProcesso(linha, mensagem, *d.item, lidas);
  }
  EXPECT_EQ(mensagem, cp(c.esperado));
}

// A blank in column 691 means the main line before the 2007 rules but is refused under them. The
// message for a bad indicator ends with a point in the first reader and without one in the second,
// and the comparison is exact.
INSTANTIATE_TEST_SUITE_P(
    Processo, CarregaValoresTipo8,
    testing::Values(
        Caso{"BlankIndicatorIsMain", "2006", [] { return Tipo8(" "); }, ""},
        Caso{"BadIndicatorWithPoint", "2006", [] { return Tipo8("7"); },
             "Identificador de situação do rendimento / imposto (posição 691) inválido."},
        Caso{"BadIndicatorRules2007", "2009", [] { return Tipo8("70"); },
             "Identificador de situação do rendimento / imposto (posição 691) inválido"},
        Caso{"BlankIndicatorRules2007", "2009", [] { return Tipo8(" 0"); },
             "Identificador de situação do rendimento / imposto (posição 691) inválido"},
        Caso{"UnknownPair", "2009", [] { return Tipo8("13"); },
             "Identificador da dedução (posição 692) registro tipo 8 inválido"},
        Caso{"DeductionsForLegalEntity", "2009", [] { return Tipo8("02", '2'); },
             "Deduções não são permitidas para beneficiário PJ: 00000000000000."},
        Caso{"MainSecondColumnZeros", "2009",
             [] {
               std::string l = Tipo8("00");
               PoeValor(l, 61, 13, 2, 1);
               return l;
             },
             " Registro Tipo 8 (2ª Coluna) /13º esta coluna deve ser preenchida com zeros."},
        Caso{"Rules2006DeductionsRead", "2006",
             [] {
               std::string l = Tipo8("0");
               return Poe(l, 76 + 45 * 3, "12345678901234A");
             },
             " Dedução(2ª Coluna) /Mar inválida ou excede o máximo permitido de R$ 99.999.999.999,99."},
        Caso{"CompensationWithoutCourtValues", "2009", [] { return Tipo8("1 "); },
             "00000005  O código de receita 0561 não admite valores de compensação de imposto por decisão "
             "judicial.",
             false}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace

TEST(LeitorValores, AmountsReachTheirSeries) {
  Declaracao d("2009");
  // One table for the three lines, as within a group: 00, 01 and 3 are different variants, kept in
  // entries 0, 1 and 7, and may follow one another.
  TVariantes2007 lidas{};
  std::string mensagem;
  std::string principal = Tipo2("00");
  PoeValor(principal, 58, 1, 1, 100000);  // income 1.000,00 in January
  PoeValor(principal, 58, 13, 3, 1234);   // tax 12,34 in the thirteenth
  LeValoresLeiaute2007(principal, 2, mensagem, *d.item, lidas);
  // In a 01 line the columns are three different deductions: official pension, dependants and
  // alimony, in this order.
  std::string deducoes = Tipo2("01");
  PoeValor(deducoes, 58, 2, 1, 500);
  PoeValor(deducoes, 58, 2, 2, 700);
  PoeValor(deducoes, 58, 2, 3, 900);
  LeValoresLeiaute2007(deducoes, 2, mensagem, *d.item, lidas);
  std::string deposito = Tipo2("3 ");
  PoeValor(deposito, 58, 6, 1, 4200);
  LeValoresLeiaute2007(deposito, 2, mensagem, *d.item, lidas);
  ASSERT_EQ(mensagem, "");
  const TRendimentosTributaveis& r = d.item->Rendimentos();
  EXPECT_EQ(r.Rendimento(1).Valor(), 1000 * R);
  EXPECT_EQ(r.ImpostoRetido(13).Valor(), 1234 * R / 100);
  EXPECT_EQ(r.PrevidenciaOficial(2).Valor(), 5 * R);
  EXPECT_EQ(r.Dependentes(2).Valor(), 7 * R);
  EXPECT_EQ(r.PensaoAlimenticia(2).Valor(), 9 * R);
  EXPECT_EQ(d.item->SubJudice().DepositoJudicial(6).Valor(), 42 * R);
  EXPECT_TRUE(lidas[0] && lidas[1] && lidas[7]);
  EXPECT_FALSE(lidas[2]);

  // The same variant twice in one group is a duplicate.
  LeValoresLeiaute2007(principal, 2, mensagem, *d.item, lidas);
  EXPECT_EQ(mensagem, cp("Código/beneficiário duplicado no arquivo"));
}

TEST(LeitorValores, AnyBytesNeverReadPastTheLine) {
  Declaracao d("2009");
  // The lengths lie around the ends of fields, 688 and 689 for the type 2 markers, 691 and 692 for
  // the type 8 indicators, with empty, very short and overlong lines besides.
  for (std::size_t tamanho : {0u, 1u, 9u, 687u, 688u, 689u, 691u, 692u, 729u, 2000u}) {
    std::string linha(tamanho, '\xff');
    // Longer lines get a valid situation in column 688, so the type 2 readers are not stopped by
    // that marker.
    if (tamanho > 688) linha[687] = '0';
    std::string m1, m2, m3, m4;
    TVariantesAnterior a{}, c{};
    TVariantes2007 b{}, e{};
    LeValoresLeiauteAnterior(linha, 1, m1, *d.item, a);
    LeValoresLeiaute2007(linha, 2, m2, *d.item, b);
    CarregaValoresProcesso(linha, m3, *d.item, c);
    CarregaValoresDeducoesProcesso(linha, m4, *d.item, e);
    // Whatever the length, the four readers must each report something; a read past the end would
    // itself show only as a crash or under a memory checker.
    EXPECT_FALSE(m1.empty() || m2.empty() || m3.empty() || m4.empty()) << tamanho;
  }
}
