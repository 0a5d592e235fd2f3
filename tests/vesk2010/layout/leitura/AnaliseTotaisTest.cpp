/*
 * Checks the analysis of the totals records, type 3 through AnalisaLinhaTotais and type 9 through
 * AnalisaLinhaTotaisJudicial. Each call compares a line with the declarant or process it should
 * belong to and with a TGrupoTotais holding the count and sums of the beneficiary lines before it.
 * The helpers build a line and a group that agree; a table case then alters one of the two and
 * states the exact messages expected. Separate tests cover individual declarants, the write flag,
 * declarants that are no depositary and the lawyer form of type 9.
 */
#include "tests/vesk2010/layout/LinhaTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"

#include "vesk2010/layout/leitura/AnaliseTotais.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/valores/Contribuinte.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;
using namespace linhateste;
using testsupport::cp;

namespace {

// Type 3 of a legal-entity declarant: code 0561, two beneficiary lines,
// January sums 1.050,00 / 0 / 100,00.
std::string Tipo3() {
  // Poe counts columns from 1: line number at 1, type at 9, declarant at 10, code at 24, count at
  // 28. A change to one of these values must be matched in Grupo, or the valid case stops passing.
  std::string l = Branca();
  Poe(l, 1, "00000007");
  Poe(l, 9, "3");
  Poe(l, 10, "11222333000181");
  Poe(l, 24, "0561");
  Poe(l, 28, "00000002");
  ZeraValores(l, 58);
  PoeValor(l, 58, 1, 1, 105000);
  PoeValor(l, 58, 1, 3, 10000);
  return l;
}

// The group that agrees with Tipo3. Amounts are in cents, so 105000 is 1.050,00. The first index
// of somas starts at 0 where PoeValor numbers the amounts of a month from 1: amount 3 of the line
// is somas(2, 1) here.
TGrupoTotais Grupo() {
  TGrupoTotais g;
  g.codigo = "0561";
  g.quantidadeLinhas = 2;
  g.somas(0, 1) = 105000;
  g.somas(2, 1) = 10000;
  return g;
}

// One row of either table. The line comes from a function, so a case can start from the valid line
// and damage it. Changing the group instead, through ajuste, tests the comparison while the line
// stays well formed.
struct CasoTotais {
  const char* nome;
  std::function<std::string()> linha;
  const char* esperado;  // "" when the line passes
  // Empty by default, and calling an empty std::function throws, so the tests check it before use.
  std::function<void(TGrupoTotais&)> ajuste = {};
};
// GoogleTest finds this overload by argument type and prints the case name when a test fails,
// instead of the bytes of the struct.
void PrintTo(const CasoTotais& c, std::ostream* os) { *os << c.nome; }

class AnalisaTipo3 : public testing::TestWithParam<CasoTotais> {};

TEST_P(AnalisaTipo3, Finding) {
  const CasoTotais& c = GetParam();
  TContribuinte declarante(TiposNi::Cnpj);
  declarante.AtribuiNi("11222333000181");
  TGrupoTotais grupo = Grupo();
  if (c.ajuste) c.ajuste(grupo);
  logsteste::Logs logs;
  // The 7 given here is the number expected in the messages as "Linha: 7"; it is not taken from
  // the line's first eight columns, although Tipo3 holds the same number there.
  int numeroLinha = 7, erros = 0;
  TLogAnalise log{true, logs.mensagens, logs.linhas, numeroLinha, erros};
  const std::string linha = c.linha();
  const bool ok = AnalisaLinhaTotais(log, declarante, grupo, linha);
  const auto mensagens = logs.Mensagens();
  if (std::string(c.esperado).empty()) {
    EXPECT_TRUE(ok);
    EXPECT_TRUE(mensagens.empty());
    EXPECT_EQ(erros, 0);
    return;
  }
  EXPECT_FALSE(ok);
  // Stops before mensagens[0] is read from an empty vector. Exactly one message also means that
  // the analysis ends at its first finding.
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0], cp(c.esperado));
  // The refused line itself goes to the second log, unchanged.
  EXPECT_EQ(logs.Linhas(), std::vector<std::string>{linha});
  EXPECT_EQ(erros, 1);
}

// Every row expects at most one finding. CutLine ends at column 400, amid the amounts, and must be
// reported as an invalid value. SumDiffers leaves the line valid and puts one cent into the
// group's second amount of month 13, where the line has zero. The names become test names, so they
// may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Tabela, AnalisaTipo3,
    testing::Values(
        CasoTotais{"Valid", Tipo3, ""},
        CasoTotais{"TailNotChecked",
                   [] {
                     // Thirteen characters from column 718 fill the line up to 730; what stands
                     // there must not cause a finding.
                     std::string l = Tipo3();
                     return Poe(l, 718, "XXXXXXXXXXXXX");
                   },
                   ""},
        CasoTotais{"BadCnpj",
                   [] {
                     // Only the last check digit changes, from 1 to 2, so the number fails by
                     // itself before any comparison with the declarant.
                     std::string l = Tipo3();
                     return Poe(l, 10, "11222333000182");
                   },
                   "Linha: 7 - Número de inscrição no CNPJ inválido."},
        CasoTotais{"OtherDeclarant",
                   [] {
                     // This number has correct check digits, so the line gets past the CNPJ check
                     // and fails on the comparison with the declarant.
                     std::string l = Tipo3();
                     return Poe(l, 10, "11444777000161");
                   },
                   "Linha: 7 - Declarante informado no registro totalizador divergente do informado nos registros "
                   "anteriores."},
        CasoTotais{"OtherCode",
                   [] {
                     std::string l = Tipo3();
                     return Poe(l, 24, "0588");
                   },
                   "Linha: 7 - Código de receita informado no registro totalizador diferente do informado nos "
                   "registros anteriores."},
        CasoTotais{"LetterInCount",
                   [] {
                     std::string l = Tipo3();
                     return Poe(l, 28, "0000000A");
                   },
                   "Linha: 7 - Valor inválido."},
        CasoTotais{"WrongCount", Tipo3,
                   "Linha: 7 - Total de registros de beneficiários informado no registro totalizador incorreto.",
                   [](TGrupoTotais& g) { g.quantidadeLinhas = 4; }},
        CasoTotais{"Filler",
                   [] {
                     std::string l = Tipo3();
                     return Poe(l, 700, "X");
                   },
                   "Linha: 7 - As posições referentes ao filler, ou que são para uso da OZT, devem ser preenchidas "
                   "apenas com espaços em branco."},
        CasoTotais{"BlankInsideAmount",
                   [] {
                     std::string l = Tipo3();
                     return Poe(l, 600, " ");
                   },
                   "Linha: 7 - Valor inválido."},
        CasoTotais{"CutLine", [] { return Tipo3().substr(0, 400); }, "Linha: 7 - Valor inválido."},
        CasoTotais{"SumDiffers", Tipo3,
                   "Linha: 7 - Valor no registro totalizador diferente do somatório dos registros anteriores.",
                   [](TGrupoTotais& g) { g.somas(1, 13) = 1; }}),
    [](const testing::TestParamInfo<CasoTotais>& i) { return std::string(i.param.nome); });

} // namespace

TEST(AnalisaTipo3, IndividualDeclarantNeedsZerosInFront) {
  TContribuinte declarante(TiposNi::Cpf);
  declarante.AtribuiNi("11144477735");
  std::string l = Tipo3();
  // The field has 14 columns and a CPF 11 digits, so the first three must be zeros. With 123 there
  // the line is refused even though the CPF behind it is the declarant's.
  Poe(l, 10, "12311144477735");
  logsteste::Logs logs;
  int numeroLinha = 3, erros = 0;
  TLogAnalise log{false, logs.mensagens, logs.linhas, numeroLinha, erros};
  EXPECT_FALSE(AnalisaLinhaTotais(log, declarante, Grupo(), l));
  // Without the write flag the finding is counted, not written.
  EXPECT_EQ(erros, 1);
  EXPECT_TRUE(logs.Mensagens().empty());

  // Only the three leading columns are repaired; that the line now passes shows they were the sole
  // reason for the refusal.
  Poe(l, 10, "000");
  int erros2 = 0;
  logsteste::Logs logs2;
  TLogAnalise log2{true, logs2.mensagens, logs2.linhas, numeroLinha, erros2};
  EXPECT_TRUE(AnalisaLinhaTotais(log2, declarante, Grupo(), l));
}

namespace {

// Type 9, process form, of a 2009 declaration.
std::string Tipo9() {
  // The process number takes 17 columns instead of 14, which moves everything behind it by three:
  // code from 24 to 27, count from 28 to 31, amounts from 58 to 61.
  std::string l = Branca();
  Poe(l, 1, "00000020");
  Poe(l, 9, "9");
  Poe(l, 10, "00000000000000123");
  Poe(l, 27, "5936");
  Poe(l, 31, "00000002");
  ZeraValores(l, 61);
  PoeValor(l, 61, 1, 1, 105000);
  PoeValor(l, 61, 1, 3, 10000);
  return l;
}

TGrupoTotais Grupo9() {
  TGrupoTotais g = Grupo();
  g.codigo = "5936";
  return g;
}

// A 2009 legal entity marked as judicial depositary, together with the process its type 9 line
// belongs to. The year is set before the rules are calculated, and the nature is then taken from
// the permitted ones; at(0) throws if there are none.
struct Depositario {
  Depositario() {
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi("11222333000181");
    vesk.AtribuiAnoCalendario("2009");
    vesk.CalculaRegras2007();
    vesk.AtribuiNatureza(vesk.ObtemNaturezas().Permitidas().at(0));
    vesk.DepositarioJudicial = 1;
    processo.AtribuiNi("00000000000000123");
  }
  // Declared before vesk, which is given its address: members are destroyed in reverse order, so
  // the error list outlives the declaration that points to it.
  TErros erros;
  TVesk vesk;
  TContribuinte processo{TiposNi::Processo};
};

class AnalisaTipo9 : public testing::TestWithParam<CasoTotais> {};

TEST_P(AnalisaTipo9, Finding) {
  const CasoTotais& c = GetParam();
  Depositario d;
  TGrupoTotais grupo = Grupo9();
  if (c.ajuste) c.ajuste(grupo);
  logsteste::Logs logs;
  int numeroLinha = 20, erros = 0;
  TLogAnalise log{true, logs.mensagens, logs.linhas, numeroLinha, erros};
  const bool ok = AnalisaLinhaTotaisJudicial(log, d.processo, d.vesk, grupo, c.linha());
  const auto mensagens = logs.Mensagens();
  std::vector<std::string> esperadas;
  // Splits the expected text at each bar, so "a|b" means two messages in that order and an empty
  // text means none, in which case the line must pass.
  for (std::string_view t = c.esperado; !t.empty();) {
    const auto p = t.find('|');
    esperadas.push_back(cp(t.substr(0, p)));
    // The check for npos is needed: npos + 1 wraps to 0, so the last piece would be taken again
    // without end.
    t = p == std::string_view::npos ? std::string_view{} : t.substr(p + 1);
  }
  EXPECT_EQ(ok, esperadas.empty());
  EXPECT_EQ(mensagens, esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Processo, AnalisaTipo9,
    testing::Values(
        CasoTotais{"Valid", Tipo9, ""},
        CasoTotais{"Month13AtItsColumns",
                   [] {
                     std::string l = Tipo9();
                     // 646 is 61 + 45 * 13, the start of a block of three 15-column amounts. One
                     // cent there must be read as an amount and break the sum, not be taken for
                     // filler.
                     return Poe(l, 646, Valor(1));
                   },
                   "Linha: 20 - Valor no registro totalizador diferente do somatório dos registros anteriores.",
                   [](TGrupoTotais&) {}},
        CasoTotais{"ShortProcessNumber",
                   [] {
                     std::string l = Tipo9();
                     // The text still fills all 17 columns, but with blanks in place of the
                     // leading zeros.
                     return Poe(l, 10, "            123  ");
                   },
                   "Linha: 20 - O número do processo deve ser preenchido com zeros à esquerda."},
        CasoTotais{"OtherProcess",
                   [] {
                     std::string l = Tipo9();
                     return Poe(l, 10, "00000000000000124");
                   },
                   "Linha: 20 - Número de processo informado no registro totalizador divergente do informado nos "
                   "registros anteriores."},
        CasoTotais{"OtherCode",
                   [] {
                     std::string l = Tipo9();
                     return Poe(l, 27, "5928");
                   },
                   "Linha: 20 - Código de receita informado no registro totalizador diferente do informado nos "
                   "registros anteriores."},
        CasoTotais{"Count", Tipo9,
                   "Linha: 20 - Total de registros de beneficiários informado no registro totalizador incorreto.",
                   [](TGrupoTotais& g) { g.quantidadeLinhas = 3; }},
        CasoTotais{"Filler",
                   [] {
                     std::string l = Tipo9();
                     return Poe(l, 695, "1");
                   },
                   "Linha: 20 - As posições referentes ao filler, ou que são para uso da OZT, devem ser "
                   "preenchidas apenas com espaços em branco."},
        CasoTotais{"BlanksInsideFirstBadMonthOnly",
                   [] {
                     std::string l = Tipo9();
                     // The block starts at column 196. Offset 3 falls in its first amount, 196 to
                     // 210, and offset 33 in its third, 226 to 240, so columns 1 and 3 are both
                     // reported.
                     Poe(l, 106 + 45 * 2 + 3, " ");
                     Poe(l, 106 + 45 * 2 + 33, " ");
                     // This X opens a later block, at column 331. It adds no message, because the
                     // analysis stops after the first block with invalid amounts.
                     return Poe(l, 106 + 45 * 5, "X");
                   },
                   "Linha: 20 - Valor inválido coluna 1.|Linha: 20 - Valor inválido coluna 3."}),
    [](const testing::TestParamInfo<CasoTotais>& i) { return std::string(i.param.nome); });

} // namespace

TEST(AnalisaTipo9, DepositaryAndSourceKind) {
  Depositario d;
  logsteste::Logs logs;
  int numeroLinha = 20, erros = 0;
  TLogAnalise log{false, logs.mensagens, logs.linhas, numeroLinha, erros};
  // A source that is no process: refused without a message.
  TContribuinte advogado(TiposNi::Cnpj);
  advogado.AtribuiNi("11444777000161");
  EXPECT_FALSE(AnalisaLinhaTotaisJudicial(log, advogado, d.vesk, Grupo9(), Tipo9()));
  EXPECT_EQ(erros, 0);
  // Not a depositary: written even without the write flag.
  d.vesk.DepositarioJudicial = 0;
  EXPECT_FALSE(AnalisaLinhaTotaisJudicial(log, d.processo, d.vesk, Grupo9(), Tipo9()));
  // The log is shared by both calls, so finding a single message also confirms that the first
  // refusal wrote nothing.
  EXPECT_EQ(logs.Mensagens(),
            std::vector<std::string>{cp("Linha: 20 - Informação de justiça do trabalho/federal para declarante que "
                                        "não é depositário de crédito decorrente de decisão judicial, conforme "
                                        "posição 41 do registro tipo 1.")});
}

TEST(AnalisaTipo9, LawyerForm) {
  Depositario d;
  // The year replaces the 2009 of the fixture. For 2005 a source identified by CNPJ is accepted,
  // while the test above has it refused for 2009.
  d.vesk.AtribuiAnoCalendario("2005");
  d.vesk.DepositarioJudicial = 1;
  TContribuinte advogado(TiposNi::Cnpj);
  advogado.AtribuiNi("11444777000161");
  // The lawyer form has the columns of type 3, with a 14-digit number at 10, so that line is
  // reused with another type, number and code.
  std::string l = Tipo3();
  Poe(l, 9, "9");
  Poe(l, 10, "11444777000161");
  Poe(l, 24, "5936");
  TGrupoTotais g = Grupo9();
  logsteste::Logs logs;
  int numeroLinha = 9, erros = 0;
  TLogAnalise log{true, logs.mensagens, logs.linhas, numeroLinha, erros};
  EXPECT_TRUE(AnalisaLinhaTotaisJudicial(log, advogado, d.vesk, g, l));
  // Column 283 opens a block of amounts, as 103 is 58 + 45. Unlike the process form, the message
  // for a bad amount here names no column.
  Poe(l, 103 + 45 * 4, "A");
  EXPECT_FALSE(AnalisaLinhaTotaisJudicial(log, advogado, d.vesk, g, l));
  EXPECT_EQ(logs.Mensagens(), std::vector<std::string>{cp("Linha: 9 - Valor inválido.")});
}
