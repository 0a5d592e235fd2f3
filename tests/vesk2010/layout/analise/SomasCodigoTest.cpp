// The analysis's code-group sums agree with what the writers add up for the
// same items, and the group checks (231, 215, 256) fall where they should.

#include "tests/vesk2010/layout/DeclaracoesTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"

#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/layout/registros/RegistroTipo5.h"
#include "vesk2010/layout/analise/SomasCodigo.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;

namespace {

// Spreads amounts over different indexes of Rendimentos, SubJudice and Compensacao, so that a sum
// which skips or mixes some of them no longer matches. Only the two incomes and the tax of
// Rendimentos scale with base, the rest is fixed: base 1000 gives incomes of 1000 R plus 55 units
// and 500 R, and a tax of 100 R.
void PreencheTudo(TVeskItem& item, std::int64_t base) {
  TRendimentosTributaveis& r = item.Rendimentos();
  r.Rendimento(1).AtribuiValor(base * R + 55);  // sub-cent digits round per amount
  r.Rendimento(13).AtribuiValor(base * R / 2);
  r.ImpostoRetido(1).AtribuiValor(base * R / 10);
  r.PrevidenciaOficial(1).AtribuiValor(30 * R);
  r.Dependentes(2).AtribuiValor(15 * R);
  r.PensaoAlimenticia(3).AtribuiValor(10 * R);
  r.PrevidenciaPrivada(13).AtribuiValor(4 * R);
  r.SomaDeducoes();
  TSubJudice& s = item.SubJudice();
  s.Rendimento(2).AtribuiValor(800 * R);
  s.ImpostoRetido(2).AtribuiValor(60 * R);
  s.PrevidenciaOficial(2).AtribuiValor(88 * R);
  s.SomaDeducoes();
  s.DepositoJudicial(3).AtribuiValor(33 * R);
  item.Compensacao().CompensadoAnosAnteriores(4).AtribuiValor(12 * R);
  item.Compensacao().CompensadoAnoAtual(4).AtribuiValor(13 * R);
}

// What one analysis carries from group to group. The log counts into this object's own erros, so
// log has to stay the last member, after those it is built from, and a copied Contexto would still
// count into the original.
struct Contexto {
  logsteste::Logs logs;
  int numeroLinha = 0;
  int erros = 0;
  int avisos = 0;
  std::uint8_t valido = 1;
  std::string tipoAnterior = "1";
  TLogAnalise log{true, logs.mensagens, logs.linhas, numeroLinha, erros};
};

// Two different texts, so that a test can tell which of the group's lines was logged.
const std::string kPrimeira = "linha primeira";
const std::string kSeguinte = "linha seguinte";

// Presents the item as a group of two lines, with the first line numbered 10 and the line after
// the group 12; messages are expected with one of these numbers, not with c.numeroLinha, which
// stays 0. Returns the number of the error found, or 0 when the group is accepted.
std::uint16_t Acrescenta(TSomasCodigo& s, Contexto& c, char tipo, const TVeskItem& item, const char* ano = "2009") {
  return s.AcrescentaGrupo(TGrupoBeneficiario{tipo, item, 2, 10, kPrimeira, 12, kSeguinte}, c.valido, c.tipoAnterior,
                           ano, c.log, c.avisos);
}

// Compares field by field: a total added to TTotaisDeclaracao goes unchecked until it is added
// here too.
bool Iguais(const TTotaisDeclaracao& a, const TTotaisDeclaracao& b) {
  return a.CompensacaoAnoAtual == b.CompensacaoAnoAtual && a.CompensacaoAnosAnteriores == b.CompensacaoAnosAnteriores &&
         a.Rendimentos == b.Rendimentos && a.Deducoes == b.Deducoes && a.Imposto == b.Imposto &&
         a.RendimentosSuspensos == b.RendimentosSuspensos && a.DeducoesSuspensas == b.DeducoesSuspensas &&
         a.ImpostoSuspenso == b.ImpostoSuspenso && a.DepositoJudicial == b.DepositoJudicial;
}

} // namespace

class SomasComoOsEscritores : public testing::TestWithParam<std::tuple<char, const char*>> {};

TEST_P(SomasComoOsEscritores, GroupSumsAndTotalsEqualTheWritersOnes) {
  const auto [tipo, ano] = GetParam();
  Texto t;
  Declaracao d(kCnpj, ano);
  d.vesk.DefineIndicadorGeracao(4);
  FonteAnexo fundo(d.erros, kCnpjBeneficiario, TiposNi::Cnpj);
  // The cast gives both branches the base type, so that fonte refers to the declaration or the
  // fund itself.
  TVeskAnexo& fonte = tipo == '2' ? static_cast<TVeskAnexo&>(d.vesk) : fundo;
  auto a = Item(d.vesk, fonte, "0561", kCpfBeneficiario, "JOSE");
  auto b = Item(d.vesk, fonte, "0561", kCnpjBeneficiario, "EMPRESA");
  PreencheTudo(*a, 1000);
  PreencheTudo(*b, 333);

  TRegistroTipo2 tipo2;
  TRegistroTipo5 tipo5;
  TRegistroTipo2& escritor = tipo == '2' ? tipo2 : tipo5;
  // Both items go through the same state t, in the order used for the analysis below, so its
  // totals and accumulators hold the sum of the two.
  for (TVeskItem* item : {a.get(), b.get()})
    ASSERT_EQ(escritor.GravaLinha(*item, t.Crc, t.ChaveAnterior, t.ChaveAtual, t.Estado.Totais,
                                  t.Estado.Acumuladores, t.Estado.ContadorLinhas, t.Arquivo),
              0);

  Contexto c;
  TSomasCodigo somas;
  EXPECT_EQ(Acrescenta(somas, c, tipo, *a), 0);
  EXPECT_EQ(Acrescenta(somas, c, tipo, *b), 0);
  EXPECT_EQ(somas.Acumuladores().Valores[0], t.Estado.Acumuladores.Valores[0]);
  EXPECT_EQ(somas.Acumuladores().Valores[1], t.Estado.Acumuladores.Valores[1]);
  EXPECT_EQ(somas.Acumuladores().Valores[2], t.Estado.Acumuladores.Valores[2]);
  EXPECT_TRUE(Iguais(somas.Totais(), t.Estado.Totais));
  // One item has a CPF and the other a CNPJ, hence one of each; the four lines are two groups of
  // two.
  EXPECT_EQ(somas.PessoasFisicas(), 1);
  EXPECT_EQ(somas.PessoasJuridicas(), 1);
  EXPECT_EQ(somas.LinhasGrupo(), 4);
  EXPECT_EQ(somas.Grupo().codigo, "0561");
  EXPECT_TRUE(somas.TemValoresSuspensos());
  EXPECT_EQ(c.erros, 0);
  EXPECT_EQ(c.tipoAnterior, std::string(1, tipo));
}

INSTANTIATE_TEST_SUITE_P(TiposEAnos, SomasComoOsEscritores,
                         testing::Combine(testing::Values('2', '5'), testing::Values("2006", "2009")));

TEST(SomasCodigo, ACodeReopenedAfterItsTotalsGives231AtTheGroupsFirstLineAndRestartsTheSums) {
  Declaracao d(kCnpj, "2009");
  auto a = Item(d.vesk, d.vesk, "0561", kCpfBeneficiario, "A");
  auto b = Item(d.vesk, d.vesk, "0561", kCnpjBeneficiario, "B");
  PreencheTudo(*a, 1000);
  PreencheTudo(*b, 10);
  Contexto c;
  TSomasCodigo somas;
  ASSERT_EQ(Acrescenta(somas, c, '2', *a), 0);
  // Closes the group of 0561 by hand, as no totals line is read here: the code is kept as the last
  // one totalled and the sums restart.
  somas.Totalizado();
  somas.ZeraAcumuladores();
  EXPECT_EQ(Acrescenta(somas, c, '2', *b), 231);
  EXPECT_EQ(c.valido, 0);
  EXPECT_EQ(c.erros, 1);
  // Only the first beneficiary reached the totals and the counts.
  EXPECT_EQ(somas.PessoasFisicas() + somas.PessoasJuridicas(), 1);
  // Sums b alone into fresh accumulators. Equality shows that the refused group is still summed
  // for its code, with nothing left of a; the totals are needed only for the call.
  TAcumuladoresCodigo soB;
  TTotaisDeclaracao descartados;
  TSomasCodigo::SomaItem('2', *b, soB, descartados);
  EXPECT_EQ(somas.Acumuladores().Valores, soB.Valores);
  EXPECT_EQ(somas.LinhasGrupo(), 2);
  EXPECT_EQ(c.logs.Mensagens(), std::vector<std::string>{"Linha: 10 - " + TErro::ObtemMensagem(231) + "."});
  EXPECT_EQ(c.logs.Linhas(), std::vector<std::string>{kPrimeira});
}

TEST(SomasCodigo, ACodeChangeWithoutTotalsGives215AtTheFirstLineForType2AndTheNextLineForType5) {
  for (const char tipo : {'2', '5'}) {
    SCOPED_TRACE(tipo);
    Declaracao d(kCnpj, "2009");
    FonteAnexo fundo(d.erros, kCnpjBeneficiario, TiposNi::Cnpj);
    TVeskAnexo& fonte = tipo == '2' ? static_cast<TVeskAnexo&>(d.vesk) : fundo;
    auto a = Item(d.vesk, fonte, "0561", kCpfBeneficiario, "A");
    auto b = Item(d.vesk, fonte, "3208", kCpfBeneficiario, "B");
    a->Rendimentos().Rendimento(1).AtribuiValor(100 * R);
    b->Rendimentos().Rendimento(1).AtribuiValor(7 * R);
    Contexto c;
    TSomasCodigo somas;
    ASSERT_EQ(Acrescenta(somas, c, tipo, *a), 0);
    EXPECT_EQ(Acrescenta(somas, c, tipo, *b), 215);
    EXPECT_EQ(c.valido, 0);
    // The totals line that follows is compared with the last beneficiary alone.
    EXPECT_EQ(somas.Grupo().codigo, "3208");
    // The group's sums are in cents, so 7 R reads 700; with the 100 R of a still in it, it would
    // be 10700. The declaration's totals keep the finer unit and leave out the refused b.
    EXPECT_EQ(somas.Grupo().somas(0, 1), 700);
    EXPECT_EQ(somas.Totais().Rendimentos, 100 * R);
    const std::string numero = tipo == '2' ? "10" : "12";
    EXPECT_EQ(c.logs.Mensagens(), std::vector<std::string>{"Linha: " + numero + " - " + TErro::ObtemMensagem(215) + "."});
    EXPECT_EQ(c.logs.Linhas(), std::vector<std::string>{tipo == '2' ? kPrimeira : kSeguinte});
  }
}

TEST(SomasCodigo, ACodeChangeAfterItsTotalsIsAccepted) {
  Declaracao d(kCnpj, "2009");
  auto a = Item(d.vesk, d.vesk, "0561", kCpfBeneficiario, "A");
  auto b = Item(d.vesk, d.vesk, "3208", kCpfBeneficiario, "B");
  Contexto c;
  TSomasCodigo somas;
  ASSERT_EQ(Acrescenta(somas, c, '2', *a), 0);
  somas.Totalizado();
  somas.ZeraAcumuladores();
  // The first call left "2" here; it is set by hand so that the second group does not come
  // straight after a type-2 line.
  c.tipoAnterior = "3";
  EXPECT_EQ(Acrescenta(somas, c, '2', *b), 0);
  EXPECT_EQ(c.valido, 1);
  // Accepting a group of another code does not change which code was totalled last.
  EXPECT_EQ(somas.UltimoTotalizado(), "0561");
}

// The year goes to the analysis only; the declaration itself is of 2009 in each case.
struct Caso5706 {
  const char* codigo;
  const char* ano;
  std::int64_t imposto;
  bool aviso;
};

class Aviso5706 : public testing::TestWithParam<Caso5706> {};

TEST_P(Aviso5706, SmallYearlyTaxOfCode5706IsAWarning) {
  const Caso5706 caso = GetParam();
  Declaracao d(kCnpj, "2009");
  auto a = Item(d.vesk, d.vesk, caso.codigo, kCpfBeneficiario, "A");
  a->Rendimentos().Rendimento(1).AtribuiValor(100 * R);
  // Splits the tax over two indexes to show that their sum is what counts: 100100 becomes twice
  // 50050, each below the limit, yet gives no warning. The subtraction keeps the sum exact for an
  // odd amount.
  a->Rendimentos().ImpostoRetido(5).AtribuiValor(caso.imposto / 2);
  a->Rendimentos().ImpostoRetido(13).AtribuiValor(caso.imposto - caso.imposto / 2);
  Contexto c;
  TSomasCodigo somas;
  // Unlike 231 and 215, the warning returns 0, leaves the text valid and raises avisos instead of
  // erros.
  EXPECT_EQ(Acrescenta(somas, c, '2', *a, caso.ano), 0);
  EXPECT_EQ(c.avisos, caso.aviso ? 1 : 0);
  EXPECT_EQ(c.erros, 0);
  EXPECT_EQ(c.valido, 1);
  const auto mensagens = c.logs.Mensagens();
  if (caso.aviso)
    EXPECT_EQ(mensagens, std::vector<std::string>{"Linha: 10 -  AVISO: " + TErro::ObtemMensagem(256) + "."});
  else
    EXPECT_TRUE(mensagens.empty());
}

// The limit is inclusive: 100000 still warns and 100100 does not. A tax of zero, the year 2003 or
// another code gives no warning.
INSTANTIATE_TEST_SUITE_P(Casos, Aviso5706,
                         testing::Values(Caso5706{"5706", "2009", 85000, true}, Caso5706{"5706", "2009", 100000, true},
                                         Caso5706{"5706", "2009", 100100, false}, Caso5706{"5706", "2009", 0, false},
                                         Caso5706{"5706", "2003", 85000, false},
                                         Caso5706{"0561", "2009", 85000, false}));
