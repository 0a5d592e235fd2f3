/*
 * Builds declarations, sources and items from short scenario rows and compares the message number
 * that an item's key checks answer, where 0 means nothing to report. Montagem turns a Cenario into
 * a declaration and an annex source, and its Item method then places the item in one of them. The
 * table tests for the code and for beneficiary versus declarant go through Montagem, while the
 * key, validity-date and whole-item tests use DeclaracaoItens directly. Some codes recur in
 * several tests, so changing one rule can move expectations in more than one of them.
 */
#include "ItensVesk.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

// Not a Cnpj, so Montagem leaves the declarant's nature unset and natureza in the scenario has no
// effect.
constexpr const char* kDeclarantePessoa = "12345678909";

// How the item is placed: in the declarant's own source, a fund or club
// annex, or a court-case annex of the given court kind (0 federal, 1 labour).
enum Lugar { Proprio, Fundo, Judicial };

// ano comes first so that {"2010"} alone describes a company declarant with the item in its own
// source. Rows with designated initializers must name the fields in declaration order, so moving a
// field here can stop them from compiling.
struct Cenario {
  const char* ano;
  const char* declarante = kDeclarante;
  int natureza = 1;  // for a legal-entity declarant
  bool scp = false;
  bool depositario = false;
  Lugar lugar = Proprio;
  // Read for Judicial alone; Montagem gives sources of the other places 255 whatever stands here.
  int tipoJustica = 255;
  const char* anexo = nullptr;  // sheet asked for; the item's own by default
};

// A declaration, a source and an item as the scenario says.
struct Montagem {
  // The declaration's settings go in before Item creates anything. fonte is filled even for
  // Proprio, where Item passes a null source instead.
  explicit Montagem(const Cenario& c) : d(c.ano, c.declarante) {
    if (d.vesk.ObtemContribuinte().TipoNi() == TiposNi::Cnpj)
      d.vesk.AtribuiNatureza(d.vesk.EntradaNatureza(c.natureza));
    d.vesk.DefineScp(c.scp);
    d.vesk.DefineDepositarioJudicial(c.depositario ? 1 : 0);
    fonte.DefineFonteDk("7");
    // fonte is built apart from the declaration, so the rule-set flag is copied by hand. Otherwise
    // the source could follow other rules than the year in c.ano.
    fonte.Regras2007 = d.vesk.Regras2007;
    if (c.lugar != Judicial) fonte.ObtemContribuinte().AtribuiNi(kEmpresa);
    fonte.TipoJustica = static_cast<std::uint8_t>(c.lugar == Judicial ? c.tipoJustica : 255);
  }
  // An annex or court item is created with the address of fonte, so the Montagem must outlive it.
  // The loops below declare m before item, which destroys the item first.
  std::unique_ptr<TVeskItem> Item(const Cenario& c, const char* codigo, const char* beneficiario) {
    auto item = d.Item(codigo, beneficiario, c.lugar == Proprio ? nullptr : &fonte);
    item->ItemJudicial = c.lugar == Judicial ? 1 : 0;
    // Has to follow d.Item, because the sheet is set on the code entry that the item already
    // carries.
    if (c.anexo) item->CodigoRetencao().DefineAnexo(c.anexo);
    return item;
  }
  DeclaracaoItens d;
  FonteAnexo fonte;
};

} // namespace

// Many rows have a neighbour that differs in one thing, so a failure points at the rule that
// moved. Code 1889 gives 136 in 2010's previous year and 0 in 2010; code 0561 before court kind 1
// gives 233 in 2004 and 232 in 2005. In a fund's annex with nature 7, 0561 gives 46 and 6800
// passes, but with nature 1 the same 6800 gives 129.
TEST(VeskItemChaves, CodeCheck) {
  struct Caso {
    Cenario cenario;
    const char* codigo;
    const char* beneficiario;
    int esperado;
  } casos[] = {
      {{"2010"}, "9999", kPessoa, 135},
      {{"2006"}, "9999", kPessoa, 135},
      // First and last year of a code.
      {{"2009"}, "1889", kPessoa, 136},
      {{"2010"}, "1889", kPessoa, 0},
      {{"2004"}, "3540", kPessoa, 136},
      {{"2005"}, "3540", kPessoa, 0},
      {{"2006"}, "0561", kPessoa, 0},
      // Sheets.
      {{"2010"}, "6800", kPessoa, 47},
      {{"2006"}, "5928", kPessoa, 353},
      {{"2005"}, "5928", kPessoa, 289},
      {{"2005"}, "5936", kPessoa, 285},
      {{"2006"}, "5936", kPessoa, 0},
      {{.ano = "2010", .natureza = 7, .lugar = Fundo}, "0561", kPessoa, 46},
      {{.ano = "2010", .natureza = 7, .lugar = Fundo}, "6800", kPessoa, 0},
      // Natures of the declarant that may use the code.
      {{.ano = "2010", .lugar = Fundo}, "6800", kPessoa, 129},
      {{.ano = "2006", .declarante = kDeclarantePessoa}, "0916", kPessoa, 129},
      {{.ano = "2006", .declarante = kDeclarantePessoa}, "0561", kPessoa, 0},
      {{.ano = "2010", .declarante = kDeclarantePessoa, .lugar = Judicial, .tipoJustica = 0, .anexo = "2"},
       "0561",
       kPessoa,
       232},
      // A court code in a fund's item.
      {{.ano = "2010", .declarante = kDeclarantePessoa, .lugar = Fundo, .anexo = "2"}, "5928", kPessoa, 46},
      // An individual declarant of 2006 looks codes up on the declaration's
      // own sheet.
      {{.ano = "2006", .declarante = kDeclarantePessoa, .anexo = "2"}, "5936", kPessoa, 0},
      // Court items.
      {{.ano = "2004", .lugar = Judicial, .tipoJustica = 1, .anexo = "2"}, "0561", kPessoa, 233},
      {{.ano = "2005", .lugar = Judicial, .tipoJustica = 1, .anexo = "2"}, "0561", kPessoa, 232},
      {{.ano = "2006", .lugar = Judicial, .tipoJustica = 0, .anexo = "2"}, "5936", kPessoa, 343},
      {{.ano = "2010", .lugar = Judicial, .tipoJustica = 1, .anexo = "2"}, "5928", kPessoa, 344},
      {{.ano = "2010", .lugar = Judicial, .tipoJustica = 1, .anexo = "2"}, "5936", kPessoa, 0},
      {{.ano = "2010", .lugar = Judicial, .tipoJustica = 0, .anexo = "2"}, "5928", kPessoa, 0},
      {{.ano = "2005", .lugar = Judicial, .tipoJustica = 0, .anexo = "2"}, "5936", kPessoa, 0},  // not after 2005
      // The declarant as its own beneficiary: full numbers only.
      {{"2010"}, "0916", kDeclarante, 1},
      {{.ano = "2010", .natureza = 0}, "0916", kDeclarante, 345},
      {{.ano = "2006", .natureza = 0, .scp = true}, "0916", kDeclarante, 0},
      {{.ano = "2010", .natureza = 0, .scp = true}, "5936", kDeclarante, 1},
      {{.ano = "2010", .natureza = 7}, "5936", kDeclarante, 1},
      {{"2010"}, "1708", kDeclarante, 0},
      {{"2010"}, "0916", kFilialDeclarante, 0},
  };
  for (const Caso& c : casos) {
    // A fresh declaration and source for each row, so no nature, flag or sheet carries over to the
    // next.
    Montagem m(c.cenario);
    auto item = m.Item(c.cenario, c.codigo, c.beneficiario);
    // c must stay a reference into casos: the case number is its distance from the start of the
    // array, counted from 0, and a copy would make the subtraction meaningless.
    EXPECT_EQ(item->ValidaCodigo(), c.esperado) << c.cenario.ano << ' ' << c.codigo << " case " << (&c - casos);
  }
}

// Only the depositary setting differs between the two runs: code 5928 gives 129 without it and 289
// with it. The court flag is cleared after Item, which sets it to 1 for Judicial.
TEST(VeskItemChaves, DepositaryDeclarantAndTheCourtCodes) {
  for (bool depositario : {false, true}) {
    const Cenario c{.ano = "2010", .declarante = kDeclarantePessoa, .depositario = depositario, .lugar = Judicial,
                    .tipoJustica = 1, .anexo = "2"};
    Montagem m(c);
    auto item = m.Item(c, "5928", kPessoa);
    item->ItemJudicial = 0;  // a court source's item that is not flagged as a court item
    EXPECT_EQ(item->ValidaCodigo(), depositario ? 289 : 129);
  }
}

// Both checks run on the same item because they can disagree: with nature 0 in 2010, another
// branch gives 345 in the full check and 1 in the root check. A beneficiary of the wrong kind gets
// the same number from both, 125 for the company and 124 for the person. An unknown code gives 0
// here and is reported by ValidaCodigo as 135. ValidaCodigo also answers 0 for the other branch
// with 0916, where both of these report 1.
TEST(VeskItemChaves, BeneficiaryVersusDeclarant) {
  struct Caso {
    Cenario cenario;
    const char* codigo;
    const char* beneficiario;
    int completo, raiz;  // ValidaBeneficiarioDeclarante, ValidaBeneficiarioRaizDeclarante
  } casos[] = {
      {{"2010"}, "9999", kEmpresa, 0, 0},
      {{"2010"}, "0561", kEmpresa, 125, 125},
      {{"2006"}, "1708", kPessoa, 124, 124},
      {{"2010"}, "0916", kPessoa, 0, 0},
      // Same root, another branch.
      {{"2010"}, "0916", kFilialDeclarante, 1, 1},
      {{.ano = "2010", .natureza = 0}, "0916", kFilialDeclarante, 345, 1},
      {{.ano = "2006", .natureza = 7}, "0916", kDeclarante, 345, 1},
      {{.ano = "2010", .natureza = 0, .scp = true}, "0916", kFilialDeclarante, 0, 0},
      {{"2010"}, "1708", kFilialDeclarante, 0, 0},
      {{"2010"}, "3426", kDeclarante, 0, 0},
      {{.ano = "2010", .natureza = 7, .lugar = Fundo}, "6800", kDeclarante, 0, 0},
      // The sheet of the row counts only for the full check.
      {{"2010"}, "5928", kDeclarante, 0, 1},
      // An individual declarant paying itself.
      {{.ano = "2010", .declarante = kDeclarantePessoa}, "0561", kDeclarantePessoa, 1, 1},
  };
  for (const Caso& c : casos) {
    Montagem m(c.cenario);
    auto item = m.Item(c.cenario, c.codigo, c.beneficiario);
    EXPECT_EQ(item->ValidaBeneficiarioDeclarante(), c.completo) << c.codigo << " case " << (&c - casos);
    EXPECT_EQ(item->ValidaBeneficiarioRaizDeclarante(), c.raiz) << c.codigo << " case " << (&c - casos);
  }
}

// ValidaChave answers a single number, so each part of the key is broken on its own and mended
// before the next one.
TEST(VeskItemChaves, KeyCheck) {
  DeclaracaoItens d("2010");
  auto item = d.Item("0561", kPessoa);
  EXPECT_EQ(item->ValidaChave(), 0);
  // An empty declaration key and an empty source key share message 9, so each is tried while the
  // other is filled.
  d.vesk.DefineVeskDk("");
  EXPECT_EQ(item->ValidaChave(), 9);
  d.vesk.DefineVeskDk("1");
  d.vesk.DefineFonteDk("");
  EXPECT_EQ(item->ValidaChave(), 9);
  d.vesk.DefineFonteDk("1");
  // CarregaNi takes the number although its last check digit is wrong: 111444777 calls for 35, not
  // 36.
  item->Beneficiario().CarregaNi("11144477736");
  EXPECT_EQ(item->ValidaChave(), 77);
  // A valid company number ends message 77 and brings out 125, the same answer that 0561 with this
  // beneficiary gets in the table above.
  item->Beneficiario().AtribuiNi(kEmpresa);
  EXPECT_EQ(item->ValidaChave(), 125);
  // With the new code the answer becomes 47, as ValidaCodigo gives for 6800 in 2010, so the key
  // check includes the code check.
  d.Recodifica(*item, "6800");
  EXPECT_EQ(item->ValidaChave(), 47);
}

// serie names the amount that receives a value, and the empty one leaves the item at zero. Code
// 3249 in 2010 then gives 0, so a code outside its dates is reported only once an amount is
// present.
TEST(VeskItemChaves, ValidityDatesOfTheCodesOf2002) {
  struct Caso {
    const char* ano;
    const char* codigo;
    const char* beneficiario;
    const char* serie;
    int mes;
    int esperado;
  } casos[] = {
      {"2004", "3249", kEmpresa, "I", 1, 199},  {"2010", "6799", kEmpresa, "T", 13, 199},
      {"2006", "3251", kEmpresa, "j", 7, 199},  {"2006", "3251", kEmpresa, "cp", 7, 199},
      {"2010", "8045", kPessoa, "D", 2, 198},   {"2010", "8045", kEmpresa, "I", 2, 0},
      {"2006", "6875", kEmpresa, "I", 2, 0},    {"2004", "6904", kEmpresa, "I", 1, 0},
      {"2010", "3249", kEmpresa, "", 1, 0},
  };
  for (const Caso& c : casos) {
    DeclaracaoItens d(c.ano);
    auto item = d.Item(c.codigo, c.beneficiario);
    // A std::string makes the comparisons below compare text; two const char pointers would
    // compare addresses.
    const std::string s = c.serie;
    TMonetario* alvo = s == "I"   ? &item->Rendimentos().Rendimento(c.mes)
                       : s == "D" ? &item->Rendimentos().Deducoes(c.mes)
                       : s == "T" ? &item->Rendimentos().ImpostoRetido(c.mes)
                       : s == "j" ? &item->SubJudice().DepositoJudicial(c.mes)
                       : s == "cp" ? &item->Compensacao().CompensadoAnosAnteriores(c.mes)
                                   : nullptr;
    if (alvo) alvo->AtribuiValor(1);  // one ten-thousandth is enough
    EXPECT_EQ(item->ValidaVigenciaCodigo(), c.esperado) << c.ano << ' ' << c.codigo << ' ' << c.serie;
  }
}

TEST(VeskItemChaves, WholeItemCheck) {
  DeclaracaoItens d("2010");
  // A bad number and an unknown code: no beneficiary-versus-declarant error,
  // but the rules still run.
  auto item = d.Item("9999", kPessoa);
  item->Beneficiario().CarregaNi("11144477736");
  TErros erros;
  // The item has no amounts, which is why 107 follows the two key errors. The expected vector
  // fixes the order of the errors as well as their number.
  item->Valida(erros);
  EXPECT_EQ(Linhas(erros),
            (std::vector<Linha>{
                {"01", 77, 20, "Número de inscrição no CPF inválido: 11144477736."},
                {"01", 135, 19, "O código de receita \"9999\" não é válido ou não deve ser informado na Vesk: "
                                "111.444.777-36."},
                {"01", 107, 22, "Valores iguais a zero em todos os meses: 9999 111.444.777-36."},
            }));

  // A known code paid to the declarant's other branch.
  auto filial = d.Item("0916", kFilialDeclarante);
  // An amount in one month keeps message 107 out of the second list.
  filial->Rendimentos().Rendimento(1).AtribuiValor(100 * R);
  // Emptied so that the next expectation covers the branch item alone.
  erros.Limpa();
  filial->Valida(erros);
  EXPECT_EQ(Linhas(erros), (std::vector<Linha>{{"01", 1, 19,
                                                "O declarante não pode ser beneficiário dele mesmo: 0916: "
                                                "12.345.678/0002-76."}}));
  // The comparison above has already required one error, so this loop cannot pass by running over
  // an empty list.
  for (const TErro& e : erros) {
    EXPECT_EQ(e.AQuemPertence(), "1");
    EXPECT_EQ(e.QuemEh(), "10");
  }
}
