// Lines the writers produce, read back by the readers: the objects read
// equal the objects written, under the rules before 2007 and from 2007 on.

#include "tests/vesk2010/layout/DeclaracoesTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "vesk2010/layout/leitura/AnaliseTotais.h"
#include "vesk2010/layout/leitura/LeitorBeneficiario.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/leitura/RegistroTipo1Leitura.h"
#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/layout/registros/RegistroTipo3.h"
#include "vesk2010/layout/registros/RegistroTipo5.h"
#include "vesk2010/layout/registros/RegistroTipo6.h"
#include "vesk2010/layout/leitura/LeitorBeneficiarioJudicial.h"
#include "vesk2010/layout/registros/RegistroTipo8.h"
#include "vesk2010/layout/registros/RegistroTipo9.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/layout/leitura/LeitorFonteAnexo.h"
#include "vesk2010/layout/linha/ListaDeProcessos.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"

#include "platform/files/IniFile.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;
using testsupport::cp;

namespace {

// Every amount of an item with a label, for comparisons.
std::vector<std::pair<std::string, std::int64_t>> Montantes(TVeskItem& item) {
  // Seven amounts for each of the two series plus three single ones give 17 entries per slot, so
  // 221 over the 13 slots. The order is fixed, so two items can be compared with one vector
  // equality, and a mismatch prints its label, such as "susp.rend2".
  std::vector<std::pair<std::string, std::int64_t>> v;
  for (int m = 1; m <= 13; ++m) {
    const std::string mes = std::to_string(m);
    for (int s = 0; s < 2; ++s) {
      // Both series are read through their common base, so the same seven lines serve both.
      // Amounts outside that base, such as the judicial deposit, are read after this loop.
      TRendimentosTributaveis& r = s ? static_cast<TRendimentosTributaveis&>(item.SubJudice()) : item.Rendimentos();
      const std::string p = s ? "susp." : "";
      v.emplace_back(p + "rend" + mes, r.Rendimento(m).Valor());
      v.emplace_back(p + "ded" + mes, r.Deducoes(m).Valor());
      v.emplace_back(p + "ofi" + mes, r.PrevidenciaOficial(m).Valor());
      v.emplace_back(p + "pri" + mes, r.PrevidenciaPrivada(m).Valor());
      v.emplace_back(p + "dep" + mes, r.Dependentes(m).Valor());
      v.emplace_back(p + "pen" + mes, r.PensaoAlimenticia(m).Valor());
      v.emplace_back(p + "imp" + mes, r.ImpostoRetido(m).Valor());
    }
    v.emplace_back("deposito" + mes, item.SubJudice().DepositoJudicial(m).Valor());
    v.emplace_back("compAtual" + mes, item.Compensacao().CompensadoAnoAtual(m).Valor());
    v.emplace_back("compAnt" + mes, item.Compensacao().CompensadoAnosAnteriores(m).Valor());
  }
  return v;
}

// Values of every kind a beneficiary line carries. Under the rules from 2007
// the total deductions are the four series; before, only the total travels.
void Preenche(TVeskItem& item, bool regras2007, bool comJudiciais) {
  // The slots used here are 1 and 13, the two ends of the range Montantes walks, so a reader that
  // drops the last slot fails the comparison.
  TRendimentosTributaveis& r = item.Rendimentos();
  r.Rendimento(1).AtribuiValor(5000 * R);
  r.Rendimento(13).AtribuiValor(2500 * R + 1200);
  r.ImpostoRetido(1).AtribuiValor(400 * R);
  r.ImpostoRetido(13).AtribuiValor(150 * R);
  // The series of slot 1 add up to 300 + 150 + 100 = 550, the same total the older branch writes
  // directly. SomaDeducoes comes after the series because it works on what they already hold; a
  // series added later has to go above it.
  if (regras2007) {
    r.PrevidenciaOficial(1).AtribuiValor(300 * R);
    r.Dependentes(1).AtribuiValor(150 * R);
    r.PensaoAlimenticia(1).AtribuiValor(100 * R);
    r.PrevidenciaPrivada(13).AtribuiValor(40 * R);
    r.SomaDeducoes();
  } else {
    r.Deducoes(1).AtribuiValor(550 * R);
  }
  if (!comJudiciais) return;
  // Suspended amounts use slot 2, the deposit slot 3 and the compensation slot 4, with different
  // amounts throughout. A value read into the wrong series or slot therefore shows up under a
  // wrong label in Montantes.
  TSubJudice& s = item.SubJudice();
  s.Rendimento(2).AtribuiValor(800 * R);
  s.ImpostoRetido(2).AtribuiValor(60 * R);
  if (regras2007) {
    s.PrevidenciaOficial(2).AtribuiValor(88 * R);
    s.SomaDeducoes();
  } else {
    s.Deducoes(2).AtribuiValor(88 * R);
  }
  s.DepositoJudicial(3).AtribuiValor(33 * R);
  item.Compensacao().CompensadoAnosAnteriores(4).AtribuiValor(12 * R);
  item.Compensacao().CompensadoAnoAtual(4).AtribuiValor(13 * R);
}

// The reading position and logs that a reader works on. The readers receive these fields through
// TEntradaTexto and change them in place, which is why the tests can look at linha, numeroLinha
// and pendente afterwards.
struct Leitura {
  explicit Leitura(const std::string& arquivo) {
    entrada.Abre(arquivo);
    // The first line is loaded here, so the starting values numeroLinha = 1 and pendente = true
    // describe a line that is in memory but not yet consumed.
    LeLinha(entrada, linha);
  }
  ArquivoTexto entrada;
  std::string linha;
  int numeroLinha = 1;
  bool pendente = true;
  TContadoresLeitura contadores;
  std::uint32_t crc = LeiauteDeclaracao::CRCInicial;
  bool proprio = false;
  std::string chave = std::string(34, '0');
  logsteste::Logs logs;
};

// The parameter is the year as text. It serves both as the year of the declaration and as the
// layout year, and the latter decides which deduction rules apply.
class BeneficiarioDeVolta : public testing::TestWithParam<const char*> {};

// One item goes out as type 2 lines followed by one type 3 totals line, then comes back through
// both entry points of the reader. The accumulators filled while writing are kept to check the
// totals line.
TEST_P(BeneficiarioDeVolta, Type2ThenItsTotals) {
  // The text's folder first: the databases' program folder must be the
  // current one while the codes are looked up.
  Texto t;
  testsupport::BancosVesk bancos;
  Declaracao d(kCnpj, GetParam());
  d.vesk.AtribuiNatureza(d.vesk.EntradaNatureza(1));
  d.vesk.DefineAnoLeiaute(GetParam());
  // Asked after the layout year is set, since the answer depends on it. Preenche then fills the
  // item in the form the writer will use: the total alone for 2006, the separate series for 2009.
  const bool regras2007 = d.vesk.Regras().Regras2007();
  auto escrito = Item(d.vesk, d.vesk, "0561", kCpfBeneficiario, "JOSE DA SILVA");
  Preenche(*escrito, regras2007, true);

  TRegistroTipo2 tipo2;
  // The writer reports success as 0. It advances the line counter and adds to the accumulators in
  // t.Estado, and the totals writer below needs both.
  ASSERT_EQ(tipo2.GravaLinha(*escrito, t.Crc, t.ChaveAnterior, t.ChaveAtual, t.Estado.Totais, t.Estado.Acumuladores,
                             t.Estado.ContadorLinhas, t.Arquivo),
            0);
  // Copied before the totals line is written, because the totals state the number of beneficiary
  // lines without counting themselves. The same number is needed again for TGrupoTotais.
  const int quantidade = t.Estado.ContadorLinhas;
  TRegistroTipo3 tipo3;
  ASSERT_EQ(tipo3.GravaLinha(d.vesk, t.Crc, quantidade, t.Estado.Acumuladores, t.Estado.ContadorLinhas, t.Arquivo,
                             "0561"),
            0);
  const auto linhas = t.Linhas();
  ASSERT_EQ(static_cast<int>(linhas.size()), quantidade + 1);

  for (const bool relatorio : {false, true}) {
    Leitura l(t.Nome().string());
    auto lido = TVeskItem::Create(d.vesk, d.vesk);
    // The character names the record type to read; the type 5 test uses the same class with '5'.
    // The declaration appears twice because here it is also the source of the income, a place the
    // fund takes in that test.
    TLeitorBeneficiario leitor('2', d.vesk, d.vesk, *lido,
                               TEntradaTexto{l.entrada, l.linha, l.numeroLinha, l.pendente}, &l.logs.mensagens,
                               &l.logs.linhas, l.chave, l.contadores);
    TAnaliseBeneficiario a{true, l.crc, l.proprio};
    const bool aceito = relatorio ? leitor.LeParaRelatorio(a) : leitor.AnalisaLinha(a);
    // The streamed part is evaluated when the assertion fails. On the accepted path the message
    // list is empty and front() would have no element to return.
    ASSERT_TRUE(aceito) << l.logs.Mensagens().front();
    EXPECT_EQ(Montantes(*lido), Montantes(*escrito));
    EXPECT_EQ(lido->Beneficiario().ObtemNi(), kCpfBeneficiario);
    EXPECT_EQ(lido->Beneficiario().Nome.ObtemTexto(), "JOSE DA SILVA");
    EXPECT_EQ(lido->CodigoRetencao().Codigo(), "0561");
    // The reader stops at the totals line and leaves it to the driver.
    ASSERT_TRUE(l.pendente);
    // Index 8 is the ninth column, where the record type follows eight digits. The assertion on
    // pendente comes first because the line is meaningful here only while it is still waiting to
    // be consumed.
    EXPECT_EQ(l.linha[8], '3');
    EXPECT_EQ(l.numeroLinha, quantidade + 1);

    // The totals line agrees with the sums of what was read.
    int erros = 0;
    TLogAnalise log{true, l.logs.mensagens, l.logs.linhas, l.numeroLinha, erros};
    // The sums are those gathered while writing, not added up again from lido. They stand for what
    // was read because Montantes has just been compared on both sides.
    TGrupoTotais grupo{"0561", quantidade, t.Estado.Acumuladores};
    EXPECT_TRUE(AnalisaLinhaTotais(log, d.vesk.ObtemContribuinte(), grupo, l.linha));
    EXPECT_TRUE(l.logs.Mensagens().empty());
  }
}

// The same round trip for a beneficiary of a fund: type 5 lines closed by a type 6 line. It uses
// one entry point, AnalisaLinha, and the fund replaces the declarant as source in the item, the
// reader and the totals check.
TEST_P(BeneficiarioDeVolta, Type5ThenItsTotals) {
  Texto t;
  testsupport::BancosVesk bancos;
  Declaracao d(kCnpj, GetParam());
  d.vesk.DefineIndicadorGeracao(4);  // administrator of funds
  d.vesk.DefineAnoLeiaute(GetParam());
  FonteAnexo fundo(d.erros, "11444777000161", TiposNi::Cnpj);
  auto escrito = Item(d.vesk, fundo, "6800", kCpfBeneficiario, "JOSE DA SILVA");
  // No deductions are set, so one filling serves 2006 and 2009 alike and no branch on the rules is
  // needed.
  escrito->Rendimentos().Rendimento(1).AtribuiValor(5000 * R);
  escrito->Rendimentos().ImpostoRetido(1).AtribuiValor(400 * R);

  TRegistroTipo5 tipo5;
  ASSERT_EQ(tipo5.GravaLinha(*escrito, t.Crc, t.ChaveAnterior, t.ChaveAtual, t.Estado.Totais, t.Estado.Acumuladores,
                             t.Estado.ContadorLinhas, t.Arquivo),
            0);
  // Taken before the type 6 line for the same reason as in the type 2 test: the totals count the
  // beneficiary lines alone.
  const int quantidade = t.Estado.ContadorLinhas;
  TRegistroTipo6 tipo6;
  ASSERT_EQ(tipo6.GravaLinha(*escrito, t.Crc, quantidade, t.Estado.Acumuladores, t.Estado.ContadorLinhas, t.Arquivo,
                             "6800"),
            0);
  t.Linhas();

  Leitura l(t.Nome().string());
  auto lido = TVeskItem::Create(d.vesk, fundo);
  TLeitorBeneficiario leitor('5', d.vesk, fundo, *lido, TEntradaTexto{l.entrada, l.linha, l.numeroLinha, l.pendente},
                             &l.logs.mensagens, &l.logs.linhas, l.chave, l.contadores);
  TAnaliseBeneficiario a{true, l.crc, l.proprio};
  ASSERT_TRUE(leitor.AnalisaLinha(a)) << l.logs.Mensagens().front();
  EXPECT_EQ(Montantes(*lido), Montantes(*escrito));
  EXPECT_EQ(lido->Beneficiario().ObtemNi(), kCpfBeneficiario);

  int erros = 0;
  TLogAnalise log{true, l.logs.mensagens, l.logs.linhas, l.numeroLinha, erros};
  TGrupoTotais grupo{"6800", quantidade, t.Estado.Acumuladores};
  // The reader has left the totals line in l.linha, and it is checked against the fund's taxpayer,
  // not the declarant's.
  EXPECT_TRUE(AnalisaLinhaTotais(log, fundo.ObtemContribuinte(), grupo, l.linha));
  EXPECT_TRUE(l.logs.Mensagens().empty());
}

// One year on each side of the change of rules in 2007.
INSTANTIATE_TEST_SUITE_P(RegrasAno, BeneficiarioDeVolta, testing::Values("2006", "2009"));

// Court annex beneficiaries: the lawyer form of 2005, the process form
// before and under the 2007 rules.
class JudicialDeVolta : public testing::TestWithParam<const char*> {};

// Type 8 lines closed by a type 9 line. The year selects how the source is identified, where the
// process number is kept and how deductions are carried, so the setup branches on two flags before
// writing.
TEST_P(JudicialDeVolta, Type8ThenItsTotals) {
  Texto t;
  testsupport::BancosVesk bancos;
  Declaracao d(kCnpj, GetParam());
  d.vesk.DefineAnoLeiaute(GetParam());
  d.vesk.AtribuiNatureza(d.vesk.ObtemNaturezas().Permitidas().at(0));
  d.vesk.DepositarioJudicial = 1;
  // The two flags give three combinations: 2005 has neither, 2006 has the process form with the
  // older deductions, and 2009 has both.
  const bool processo = d.vesk.ObtemAnoApos2005();
  const bool regras2007 = d.vesk.Regras().Regras2007();
  // Declared before the source that receives its address, so it is destroyed after it.
  TErros errosFonte;
  TAnexoFC fonte(d.vesk, 1);
  fonte.DefineErros(&errosFonte);
  if (processo) {
    // The kind of number is set before the number is loaded, so that the digits are taken as a
    // process number and not as a CPF or CNPJ.
    fonte.ObtemContribuinte().DefineTipoNi(TiposNi::Processo);
    fonte.ObtemContribuinte().CarregaNi("00000000000004567");
    fonte.TipoJustica = 1;
  } else {
    fonte.ObtemContribuinte().CarregaNi(kCnpjBeneficiario);
  }
  auto escrito = Item(d.vesk, fonte, "5936", kCpfBeneficiario, "JOSE DA SILVA");
  escrito->ItemJudicial = 1;
  escrito->CodigoRetencao().DefineAnexo("2");
  TRendimentosTributaveis& r = escrito->Rendimentos();
  r.Rendimento(1).AtribuiValor(5000 * R);
  r.Rendimento(13).AtribuiValor(1000 * R);
  r.ImpostoRetido(1).AtribuiValor(400 * R);
  if (regras2007) {
    // The series total 300 + 150 = 450, as in the older branch, but they lie in slots 1 and 2
    // while the older total sits in slot 1 alone. Written and read items are compared within one
    // year, so the difference does not matter.
    r.PrevidenciaOficial(1).AtribuiValor(300 * R);
    r.Dependentes(2).AtribuiValor(150 * R);
    r.SomaDeducoes();
  } else {
    r.Deducoes(1).AtribuiValor(450 * R);
  }
  // In the lawyer form the source is a person or firm, so the process, court and city belong to
  // the item. In the process form the number is already the source's own.
  if (!processo) {
    escrito->Processo().AtribuiTexto("0001234");
    escrito->Vara().AtribuiTexto("2");
    escrito->Municipio().AtribuiTexto("RECIFE");
  }

  TRegistroTipo8 tipo8;
  ASSERT_EQ(tipo8.GravaLinha(*escrito, t.Crc, t.ChaveAnterior, t.ChaveAtual, t.Estado.Totais,
                             t.Estado.Acumuladores, t.Estado.ContadorLinhas, t.Arquivo),
            0);
  const int quantidade = t.Estado.ContadorLinhas;
  TRegistroTipo9 tipo9;
  ASSERT_EQ(tipo9.GravaLinha(*escrito, t.Crc, quantidade, t.Estado.Acumuladores, t.Estado.ContadorLinhas, t.Arquivo,
                             "5936"),
            0);
  t.Linhas();

  for (const bool relatorio : {false, true}) {
    Leitura l(t.Nome().string());
    l.chave.clear();
    std::string ultimoCodigo;
    auto lido = TVeskItem::Create(d.vesk, fonte);
    // No record type is passed, unlike in TLeitorBeneficiario, since this reader serves the court
    // lines alone.
    TLeitorBeneficiarioJudicial leitor(d.vesk, fonte, *lido,
                                       TEntradaTexto{l.entrada, l.linha, l.numeroLinha, l.pendente},
                                       &l.logs.mensagens, &l.logs.linhas, l.chave, l.contadores, ultimoCodigo, nullptr);
    TAnaliseBeneficiario a{true, l.crc, l.proprio};
    const bool aceito = relatorio ? leitor.LeParaRelatorio(a) : leitor.AnalisaLinha(a);
    ASSERT_TRUE(aceito) << l.logs.Mensagens().front();
    EXPECT_EQ(Montantes(*lido), Montantes(*escrito));
    EXPECT_EQ(lido->Beneficiario().ObtemNi(), kCpfBeneficiario);
    // In the process form this test never gave escrito a process number. The item read must take
    // it from the source, hence the literal instead of a comparison with the written item.
    EXPECT_EQ(lido->Processo().ObtemTexto(), processo ? "00000000000004567" : "0001234");
    EXPECT_EQ(lido->Vara().ObtemTexto(), escrito->Vara().ObtemTexto());
    EXPECT_EQ(lido->Municipio().ObtemTexto(), escrito->Municipio().ObtemTexto());
    ASSERT_TRUE(l.pendente);
    EXPECT_EQ(l.linha[8], '9');

    int erros = 0;
    TLogAnalise log{true, l.logs.mensagens, l.logs.linhas, l.numeroLinha, erros};
    TGrupoTotais grupo{"5936", quantidade, t.Estado.Acumuladores};
    // The court totals check takes the declaration as well, because the form of the line depends
    // on its year.
    EXPECT_TRUE(AnalisaLinhaTotaisJudicial(log, fonte.ObtemContribuinte(), d.vesk, grupo, l.linha));
    EXPECT_TRUE(l.logs.Mensagens().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Formas, JudicialDeVolta, testing::Values("2005", "2006", "2009"));

// The annex source lines: a fund, and a court source in both forms.
class FonteDeVolta : public testing::TestWithParam<const char*> {};

// Writes one fund line and one court source line into the same file, then analyses each from
// memory into a new annex. No beneficiaries are involved.
TEST_P(FonteDeVolta, FundAndCourtSource) {
  Declaracao d(kCnpj, GetParam());
  d.vesk.DefineAnoLeiaute(GetParam());
  d.vesk.AtribuiNatureza(d.vesk.ObtemNaturezas().Permitidas().at(0));
  d.vesk.AdministradorFundos = 1;
  d.vesk.DepositarioJudicial = 1;
  TErros errosFonte;

  // The second argument separates the two kinds of annex: 0 for the fund here, 1 for the court
  // source below.
  TAnexoFC fundo(d.vesk, 0);
  fundo.DefineErros(&errosFonte);
  fundo.ObtemContribuinte().CarregaNi(kCnpjBeneficiario);
  fundo.ObtemContribuinte().Nome.CarregaNome(cp("Fundo Ações Brasil"));
  Texto t;
  platform::IniFile recibo(t.Pasta().Dados() / "RECIBO.INI");
  TRegistroTipo4 tipo4;
  ASSERT_EQ(tipo4.GravaLinha(fundo, t.Crc, recibo, t.Estado, t.Arquivo), 0);

  TAnexoFC judicial(d.vesk, 1);
  judicial.DefineErros(&errosFonte);
  const bool processo = d.vesk.ObtemAnoApos2005();
  if (processo) {
    judicial.ObtemContribuinte().DefineTipoNi(TiposNi::Processo);
    judicial.ObtemContribuinte().CarregaNi("00000000000000123");
    judicial.TipoJustica = 0;
    // A CNPJ has 14 digits: the 12 given here plus the two check digits computed from them, so the
    // number passes validation.
    judicial.Advogado().CarregaNi("987654320001" + TNi::CalculaDVCnpj("987654320001"));
    judicial.Advogado().Nome.CarregaNome("ADVOGADOS ASSOCIADOS");
  } else {
    // In the lawyer form the source is the lawyer, so the number and name go to the taxpayer
    // itself and Advogado() stays unfilled.
    judicial.ObtemContribuinte().CarregaNi(kCpfBeneficiario);
    judicial.ObtemContribuinte().Nome.CarregaNome(cp("João Advogado"));
  }
  TRegistroTipo7 tipo7;
  ASSERT_EQ(tipo7.GravaLinha(judicial, t.Crc, t.Arquivo, t.Estado.ContadorLinhas), 0);
  const auto linhas = t.Linhas();
  // Fatal on purpose, since both lines are taken by index below.
  ASSERT_EQ(linhas.size(), 2u);

  logsteste::Logs logs;
  int numeroLinha = 1, aceitas = 0, erros = 0;
  // Shared by the two analyses, so aceitas adds up across them and must reach 2 at the end.
  TAnaliseFonte a{true, numeroLinha, aceitas, erros, logs.mensagens, logs.linhas, nullptr};
  TAnexoFC fundoLido(d.vesk, 0);
  fundoLido.DefineErros(&errosFonte);
  TRegistroTipo4 leitor4;
  ASSERT_TRUE(AnalisaLinhaTipo4(leitor4, a, linhas[0], fundoLido));
  EXPECT_EQ(fundoLido.ObtemContribuinte().ObtemNi(), kCnpjBeneficiario);
  EXPECT_EQ(fundoLido.ObtemContribuinte().Nome.ObtemTexto(), "FUNDO ACOES BRASIL");

  TAnexoFC judicialLido(d.vesk, 1);
  judicialLido.DefineErros(&errosFonte);
  TRegistroTipo7 leitor7;
  TListaDeProcessos processos;
  TUltimosProcessos ultimos;
  // The analyses take a line already in memory and do not read the file, so the caller moves the
  // line number on.
  ++numeroLinha;
  ASSERT_TRUE(AnalisaLinhaTipo7(leitor7, a, processos, ultimos, linhas[1], judicialLido))
      << logs.Mensagens().front();
  EXPECT_EQ(judicialLido.ObtemContribuinte().ObtemNi(), judicial.ObtemContribuinte().ObtemNi());
  // A process source was given a number but no name; the name travels with Advogado() instead.
  EXPECT_EQ(judicialLido.ObtemContribuinte().Nome.ObtemTexto(), processo ? "" : "JOAO ADVOGADO");
  EXPECT_EQ(judicialLido.Advogado().ObtemNi(), judicial.Advogado().ObtemNi());
  EXPECT_EQ(judicialLido.Advogado().Nome.ObtemTexto(), judicial.Advogado().Nome.ObtemTexto());
  if (processo) {
    // From layout version 6 on, the court type 0 comes back as written. In earlier versions the
    // reader yields 255 although the source held 0, so plain equality would fail there.
    EXPECT_EQ(judicialLido.TipoJustica, d.vesk.ObtemVersaoLeiaute() > 5 ? 0 : 255);
  }
  EXPECT_EQ(aceitas, 2);
  EXPECT_TRUE(logs.Mensagens().empty());
}

INSTANTIATE_TEST_SUITE_P(Formas, FonteDeVolta, testing::Values("2005", "2006", "2009"));

// The declarant written and analysed back.
void PreencheDeclarante(TVesk& vesk) {
  vesk.AtribuiNatureza(vesk.ObtemNaturezas().BuscaNatureza(2));
  vesk.ObtemContribuinte().Nome.CarregaNome(cp("Prefeitura Municipal de São João"));
  vesk.ObtemResponsavelCnpj().CarregaNi(kCpfBeneficiario);
  vesk.ObtemResponsavel().AtribuiNi(kCpf);
  vesk.ObtemResponsavel().Nome.CarregaNome(cp("Antônio Araújo"));
  vesk.ObtemResponsavel().Fone.DDD.CarregaDDD("61");
  vesk.ObtemResponsavel().Fone.Numero.CarregaNumero("32221234");
  vesk.ObtemResponsavel().Fone.Ramal.CarregaRamal("12");
  // Differs from the phone number above, so a reader that mixes up the two columns is noticed.
  vesk.ObtemResponsavel().Fax.Numero.CarregaNumero("32225678");
  vesk.ObtemResponsavel().Email.CarregaEmail("ines@exemplo.com.br");
  vesk.DefineDepositarioJudicial(1);
}

class DeclaranteDeVolta : public testing::TestWithParam<const char*> {};

// This round trip needs no file: MontaLinha returns the line and AnalisaLinhaTipo1 fills a new
// declaration from it. Fields are then compared with the original, or with literals where loading
// changes the text.
TEST_P(DeclaranteDeVolta, AnalysedIntoAnEqualDeclaration) {
  Declaracao d(kCnpj, GetParam());
  PreencheDeclarante(d.vesk);
  TRegistroTipo1 escritor;
  const std::string linha = escritor.MontaLinha(d.vesk, 1, "");

  TErros erros;
  TVesk lida;
  lida.DefineErros(&erros);
  logsteste::Logs logs;
  int numeroLinha = 1, contadorErros = 0, validas = 0;
  std::string recibo, base;
  TAnaliseTipo1 a{true, logs.mensagens, logs.linhas, numeroLinha, contadorErros, validas, lida, recibo, base};
  TRegistroTipo1 leitor;
  ASSERT_TRUE(AnalisaLinhaTipo1(leitor, a, linha)) << logs.Mensagens().front();
  EXPECT_EQ(lida.ObtemContribuinte().ObtemNi(), d.vesk.ObtemContribuinte().ObtemNi());
  // Names are kept in capitals without accents, so the literal differs from the text given to
  // CarregaNome.
  EXPECT_EQ(lida.ObtemContribuinte().Nome.ObtemTexto(), "PREFEITURA MUNICIPAL DE SAO JOAO");
  EXPECT_EQ(lida.ObtemAnoCalendario(), d.vesk.ObtemAnoCalendario());
  EXPECT_EQ(lida.ObtemTipoDeclaracao(), d.vesk.ObtemTipoDeclaracao());
  EXPECT_EQ(lida.ObtemSituacaoEspecial(), d.vesk.ObtemSituacaoEspecial());
  // The codes are compared, not the pointers, because each declaration may hold its own nature
  // object.
  EXPECT_EQ(lida.ObtemNatureza()->Codigo(), d.vesk.ObtemNatureza()->Codigo());
  EXPECT_EQ(lida.ObtemIndicadorGeracao(), d.vesk.ObtemIndicadorGeracao());
  EXPECT_EQ(lida.DepositarioJudicial, d.vesk.DepositarioJudicial);
  EXPECT_EQ(lida.ObtemResponsavelCnpj().ObtemNi(), kCpfBeneficiario);
  const TResponsavel& r = lida.ObtemResponsavel();
  EXPECT_EQ(r.ObtemNi(), kCpf);
  EXPECT_EQ(r.Nome.ObtemTexto(), "ANTONIO ARAUJO");
  EXPECT_EQ(r.Fone.DDD.ObtemTexto(), "61");
  EXPECT_EQ(r.Fone.Numero.ObtemTexto(), "32221234");
  EXPECT_EQ(r.Fone.Ramal.ObtemTexto(), "12");
  EXPECT_EQ(r.Fax.Numero.ObtemTexto(), "32225678");
  EXPECT_EQ(r.Email.ObtemTexto(), "INES@EXEMPLO.COM.BR");
  // The root of the declarant's CNPJ, its first eight digits, handed back apart from the
  // declaration.
  EXPECT_EQ(base, "11222333");
}

INSTANTIATE_TEST_SUITE_P(RegrasAno, DeclaranteDeVolta, testing::Values("2006", "2009"));

} // namespace
