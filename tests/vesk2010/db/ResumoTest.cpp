/*
 * Checks how a declaration's totals follow its items and how they are stored. Most tests work in
 * memory: an Item holds one state of an item, and AtualizaTotais takes the old state out of a
 * TResumo and puts the new one in. Two more tests cover the snapshot of a single item used for
 * income proofs and the partial line built from that snapshot. The last test writes totals to a
 * real declaration database in one session and reads them back in another.
 */
#include "BancosVesk.h"
#include "vesk2010/model/declaracao/ColecaoResumo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/declaracao/ResumoItem.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <gtest/gtest.h>

using namespace vesk;
using testsupport::BancosVesk;

namespace {

constexpr std::int64_t R = TMonetario::kEscala;  // one currency unit
constexpr std::int64_t Um = TNumero::kEscala;    // one beneficiary

// An item as the totals see it.
struct Item : IItemTotais {
  // The defaults, no key and action 0, describe a new item not yet stored. The declaration is held
  // by reference and must outlive the item.
  explicit Item(const TVesk &v, std::string chave = {}, std::uint8_t acao = 0)
      : vesk(v), chave_(std::move(chave)), acao_(acao) {}
  std::string ObtemVeskItemDk() const override { return chave_; }
  std::uint8_t Acao() const override { return acao_; }
  std::uint8_t Regras2007() const override { return regras2007; }
  const TVesk& Declaracao() const override { return vesk; }
  TRendimentosTributaveis& Rendimentos() override { return rendimentos; }
  TSubJudice& SubJudice() override { return subJudice; }
  TCompensacao& Compensacao() override { return compensacao; }
  const TCodigoRetencao& CodigoRetencao() const override { return codigo; }

  // Income 1.000,00 in January and 500,00 as thirteenth salary, with tax,
  // deductions, compensations and suspended amounts.
  Item& ComValores() {
    // Index 1 is January and 13 the thirteenth salary. Both enter the yearly totals, so income
    // adds up to 1000 + 500 = 1500 and tax to 50 + 20 = 70.
    rendimentos.Rendimento(1).AtribuiValor(1000 * R);
    rendimentos.Rendimento(13).AtribuiValor(500 * R);
    rendimentos.Deducoes(1).AtribuiValor(100 * R);
    rendimentos.ImpostoRetido(1).AtribuiValor(50 * R);
    rendimentos.ImpostoRetido(13).AtribuiValor(20 * R);
    compensacao.CompensadoAnoAtual(2).AtribuiValor(7 * R);
    compensacao.CompensadoAnosAnteriores(13).AtribuiValor(3 * R);
    // Suspended amounts are totalled apart: these 200 go to TOT_REND_SUBJUD and leave TOT_REND at
    // 1500.
    subJudice.Rendimento(3).AtribuiValor(200 * R);
    subJudice.DepositoJudicial(3).AtribuiValor(30 * R);
    return *this;
  }

  const TVesk& vesk;
  // With 1 the item's stored deduction total is taken as it stands; with 0 it is rebuilt from its
  // parts when the declaration follows the 2007 rules.
  std::uint8_t regras2007 = 1;
  TRendimentosTributaveis rendimentos;
  TSubJudice subJudice;
  TCompensacao compensacao;
  TCodigoRetencao codigo;

private:
  std::string chave_;
  std::uint8_t acao_;
};

struct Declaracao {
  Declaracao() {
    vesk.DefineErros(&erros);
    // The year is set before the rules are calculated; for 2009 they come out as 1, which the
    // deduction test relies on.
    vesk.AtribuiAnoCalendario("2009");
    vesk.CalculaRegras2007();
  }
  // Declared before `vesk`, so it is destroyed after the declaration that was given its address.
  TErros erros;
  TVesk vesk;
};

} // namespace

// An empty old key adds one beneficiary unless the action is 3, and an empty new key takes one
// away when the old key was filled or the action is 3.
TEST(Resumo, BeneficiaryCountByItemKeys) {
  Declaracao d;
  struct Caso {
    const char* chaveAntiga;
    const char* chaveNova;
    std::uint8_t acao;
    std::int64_t beneficiarios;
  } casos[] = {
      {"", "", 0, 1},    // new item, not yet stored
      {"", "15", 0, 1},  // new item that already got its key
      {"15", "15", 0, 0},
      {"", "15", 3, 0},  // a complement that got its key
      {"", "", 3, -1},   // a complement without key counts as a removal
      {"15", "", 0, -1}, // deleted
  };
  for (const Caso& c : casos) {
    TResumo resumo(&d.vesk);
    // Starting from 5 keeps a removal visible as 4; from zero the total would fall below zero,
    // which Valor reads as 0.
    resumo.TOT_BENEF.AtribuiValor(5 * Um);
    Item antigo(d.vesk, c.chaveAntiga), novo(d.vesk, c.chaveNova, c.acao);
    resumo.AtualizaTotais(antigo, novo);
    EXPECT_EQ(resumo.TOT_BENEF.Valor(), (5 + c.beneficiarios) * Um) << c.chaveAntiga << "/" << c.chaveNova;
  }
}

TEST(Resumo, AmountsMoveFromOldToNewState) {
  Declaracao d;
  TResumo resumo(&d.vesk);
  Item vazio(d.vesk), novo(d.vesk);
  novo.ComValores();
  // The old state is empty, so nothing is taken out and the whole of the new item is added.
  resumo.AtualizaTotais(vazio, novo);
  EXPECT_EQ(resumo.TOT_REND.Valor(), 1500 * R);
  EXPECT_EQ(resumo.TOT_IRRF.Valor(), 70 * R);
  EXPECT_EQ(resumo.TOT_ANO_ATU.Valor(), 7 * R);
  EXPECT_EQ(resumo.TOT_ANO_ANT.Valor(), 3 * R);
  EXPECT_EQ(resumo.TOT_REND_SUBJUD.Valor(), 200 * R);
  EXPECT_EQ(resumo.TOT_DEP_SUBJUD.Valor(), 30 * R);
  EXPECT_TRUE(resumo.TemValoresJudiciais());
  EXPECT_TRUE(resumo.ValoresJudiciais());

  // Deleting it takes everything back out.
  Item antigo(d.vesk, "9");
  // The old state must carry the same amounts that were added before, since these are what gets
  // subtracted.
  antigo.ComValores();
  Item apagado(d.vesk);
  resumo.AtualizaTotais(antigo, apagado);
  EXPECT_EQ(resumo.TOT_REND.Valor(), 0);
  EXPECT_EQ(resumo.TOT_REND_SUBJUD.Valor(), 0);
  EXPECT_FALSE(resumo.TemValoresJudiciais());
}

TEST(Resumo, OldItemsGetTheirDeductionTotalRebuiltUnderThe2007Rules) {
  Declaracao d;
  ASSERT_EQ(d.vesk.Regras2007, 1);
  for (std::uint8_t regrasDoItem : {0, 1}) {
    TResumo resumo(&d.vesk);
    Item vazio(d.vesk), novo(d.vesk);
    novo.regras2007 = regrasDoItem;
    novo.rendimentos.Deducoes(1).AtribuiValor(999 * R);  // stale total
    novo.rendimentos.PrevidenciaOficial(1).AtribuiValor(40 * R);
    novo.rendimentos.Dependentes(1).AtribuiValor(60 * R);
    resumo.AtualizaTotais(vazio, novo);
    // The item saved under the old rules (0) counts 40 + 60 = 100 from its parts and its stale 999
    // is ignored; the other one keeps 999.
    EXPECT_EQ(resumo.TOT_DED.Valor(), (regrasDoItem ? 999 : 100) * R);
  }
}

TEST(Resumo, YearsBefore2001LeaveSuspendedTotalsAlone) {
  Declaracao d;
  d.vesk.CarregaAnoCalendario("2000");  // refused, so empty: before "2001" too
  TResumo resumo(&d.vesk);
  Item vazio(d.vesk), novo(d.vesk);
  novo.ComValores();
  // Only the suspended totals depend on the year: income still reaches 1500, while the 200 and the
  // 30 are not added.
  resumo.AtualizaTotais(vazio, novo);
  EXPECT_EQ(resumo.TOT_REND.Valor(), 1500 * R);
  EXPECT_EQ(resumo.TOT_REND_SUBJUD.Valor(), 0);
  EXPECT_EQ(resumo.TOT_DEP_SUBJUD.Valor(), 0);
}

TEST(Resumo, TotalsBelowZeroReadAndCopyAsZero) {
  Declaracao d;
  TResumo resumo(&d.vesk), copia;
  resumo.TOT_REND.AtribuiValor(100 * R);
  Item antigo(d.vesk, "1"), novo(d.vesk, "1");
  antigo.rendimentos.Rendimento(1).AtribuiValor(300 * R);
  // 100 less the old 300 leaves -200 in the raw value. Both states have the same key, so the
  // beneficiary count does not move.
  resumo.AtualizaTotais(antigo, novo);
  EXPECT_LT(resumo.TOT_REND.ValorBruto(), 0);
  EXPECT_EQ(resumo.TOT_REND.Valor(), 0);
  resumo.OK = 1;
  resumo.CopiaPara(copia);
  // The copy receives the value as read, 0, and not the raw -200.
  EXPECT_EQ(copia.TOT_REND.ValorBruto(), 0);
  EXPECT_EQ(copia.OK, 1);
  copia.TOT_IRRF.AtribuiValor(5);
  copia.OK = 0;
  copia.Zera();
  EXPECT_EQ(copia.TOT_IRRF.Valor(), 0);
  // Zeroing also marks the total as up to date, although OK was 0 just before.
  EXPECT_EQ(copia.OK, 1);
}

TEST(Resumo, ItemSnapshotForIncomeProofs) {
  Declaracao d;
  Item item(d.vesk, "3");
  item.ComValores();
  item.codigo.DefineCodigo("0561");
  item.rendimentos.PrevidenciaOficial(13).AtribuiValor(10 * R);
  item.rendimentos.PensaoAlimenticia(13).AtribuiValor(5 * R);
  item.rendimentos.Deducoes(13).AtribuiValor(80 * R);
  item.subJudice.Rendimento(13).AtribuiValor(100 * R);
  item.subJudice.Deducoes(13).AtribuiValor(9 * R);
  item.subJudice.Dependentes(13).AtribuiValor(4 * R);
  item.subJudice.DepositoJudicial(13).AtribuiValor(6 * R);
  for (std::uint8_t regras : {0, 1}) {
    // The rules are read from the declaration when the snapshot is built, so each pass sets them
    // first.
    d.vesk.Regras2007 = regras;
    TTotaisVeskItem totais(item);
    EXPECT_EQ(totais.CodigoRetencao.Codigo(), "0561");
    // January's income only; the 500 of the thirteenth salary goes into its own net amount.
    EXPECT_EQ(totais.Rendimentos.Valor(), 1000 * R);
    EXPECT_EQ(totais.ImpostoRetido.Valor(), 57 * R);  // 50 of tax, 7 compensated this year
    // This 3 was entered under index 13, so here the thirteenth salary does count.
    EXPECT_EQ(totais.CompensadoAnosAnteriores.Valor(), 3 * R);
    // 500 - deductions - (20 + 0 + 3)
    EXPECT_EQ(totais.LiquidoDecimoTerceiro.Valor(), (regras ? 462 : 397) * R);
    // The same choice for suspended amounts, less the deposit of 6: 100 - 4 - 6 = 90 from the
    // parts, or 100 - 9 - 6 = 85 from the total.
    EXPECT_EQ(totais.LiquidoDecimoTerceiroSubJudice.Valor(), (regras ? 90 : 85) * R);
    EXPECT_EQ(totais.DepositoDecimoTerceiroSubJudice.Valor(), 6 * R);
    EXPECT_EQ(totais.RendimentosSubJudice.Valor(), 200 * R);
    EXPECT_EQ(totais.DepositosSubJudice.Valor(), 30 * R);
    EXPECT_EQ(totais.Deducoes.Valor(), 100 * R);
  }
}

TEST(Resumo, PartialProofLineFollowsTheTypedValues) {
  Declaracao d;
  Item item(d.vesk);
  item.rendimentos.Rendimento(1).AtribuiValor(1000 * R);
  item.rendimentos.ImpostoRetido(1).AtribuiValor(100 * R);
  TTotaisVeskItem totais(item);
  TRendimentoParcial linha(totais);
  // Nothing has been typed yet, so the line counts as without values even though the whole 1000
  // remains.
  EXPECT_TRUE(linha.SemValores());
  EXPECT_FALSE(linha.Alterado());
  EXPECT_EQ(linha.RendimentoRestante.Valor(), 1000 * R);

  struct Caso {
    std::int64_t digitado;
    std::int64_t restante;
  } casos[] = {{300 * R, 700 * R}, {1200 * R, 0}, {0, 1000 * R}};
  for (const Caso& c : casos) {
    linha.RendimentoCompensavel.AtribuiValor(c.digitado);
    // What remains is worked out from the full amount each time and stops at zero: 1200 typed
    // against 1000 gives 0, and typing 0 brings the 1000 back.
    EXPECT_EQ(linha.RendimentoRestante.Valor(), c.restante);
  }
  linha.ImpostoCompensavel.AtribuiValor(40 * R);
  linha.ImpostoCompensavel.DefineAlterado(true);
  EXPECT_EQ(linha.ImpostoRestante.Valor(), 60 * R);
  // The typed income is back at 0 after the loop, so the tax of 40 alone is enough.
  EXPECT_FALSE(linha.SemValores());
  EXPECT_TRUE(linha.Alterado());
  linha.ImpostoCompensavel.DefineAlterado(false);
  EXPECT_TRUE(linha.Alterado());  // kept once seen
  linha.DefineAlterado(false);
  // The tax field's own mark was cleared earlier, so nothing sets the line's mark again.
  EXPECT_FALSE(linha.Alterado());
  EXPECT_EQ(linha.RendimentoTotal().Valor(), 1000 * R);
  EXPECT_EQ(linha.ImpostoTotal().Valor(), 100 * R);
}

TEST(Resumo, TotalsKeptThroughTheDeclarationDatabase) {
  BancosVesk bancos;
  std::string chave;
  {
    TColecaoVesk catalogo;
    TErros erros;
    TVesk vesk;
    vesk.DefineErros(&erros);
    vesk.ObtemContribuinte().AtribuiNi("11222333000181");
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    vesk.AtribuiAnoCalendario("2009");
    catalogo.IncluiDeclaracao(vesk);
    // The key is all that passes to the second session, which therefore sees only what was stored.
    chave = vesk.ObtemVeskDk();

    TResumo& fonte = vesk.ObtemResumo();
    fonte.TOT_BENEF.AtribuiValor(2 * Um);
    fonte.TOT_REND.AtribuiValor(123456789012345);  // 12.345.678.901,2345: exact
    fonte.TOT_DEP_SUBJUD.AtribuiValor(5 * R);
    fonte.OK = 1;
    vesk.ObtemResumos().Grava(fonte);

    // An annex source's row, and one without a key (not stored).
    struct Anexo : TVeskAnexo {
      void DefineErros(TErros* e) override { erros_ = e; }
    } anexo, semChave;
    anexo.DefineFonteDk("2");
    anexo.ObtemResumo().TOT_BENEF.AtribuiValor(1 * Um);
    anexo.ObtemResumo().TOT_REND.AtribuiValor(10 * R);
    // One source that is not up to date is enough to make the combined total stale later.
    anexo.ObtemResumo().OK = 0;
    vesk.ObtemResumos().Grava(anexo.ObtemResumo());
    // If this row were stored, its 1 would show in the exact sum over every source further down.
    semChave.ObtemResumo().TOT_REND.AtribuiValor(1);
    vesk.ObtemResumos().Grava(semChave.ObtemResumo());

    TResumo ausente(&semChave);
    ausente.TOT_IRRF.AtribuiValor(77);
    vesk.ObtemResumos().CarregaFonte(ausente);
    EXPECT_EQ(ausente.TOT_IRRF.Valor(), 77);  // no row: left as it was
  }
  TColecaoVesk catalogo;
  TErros erros;
  TVesk vesk;
  vesk.DefineErros(&erros);
  vesk.DefineVeskDk(chave);
  ASSERT_TRUE(catalogo.AbreDeclaracao(vesk));  // reads the totals
  EXPECT_EQ(vesk.ObtemResumo().TOT_BENEF.Valor(), 2 * Um);
  EXPECT_EQ(vesk.ObtemResumo().TOT_REND.Valor(), 123456789012345);
  EXPECT_EQ(vesk.ObtemResumo().TOT_DEP_SUBJUD.Valor(), 5 * R);
  EXPECT_EQ(vesk.ObtemResumo().OK, 1);
  // The annex row with its 10 is in the database too, but without the administrator flag it is
  // left out.
  EXPECT_EQ(vesk.ObtemResumoTotal().TOT_REND.Valor(), 123456789012345);  // own source only

  // A fund administrator's total covers every source; OK only when all are.
  vesk.DefineAdministradorFundos(1);
  // The flag is set first because the reload uses it to choose the sources; the count then becomes
  // 2 + 1 = 3.
  vesk.CarregaTotais();
  EXPECT_EQ(vesk.ObtemResumoTotal().TOT_BENEF.Valor(), 3 * Um);
  EXPECT_EQ(vesk.ObtemResumoTotal().TOT_REND.Valor(), 123456789012345 + 10 * R);
  EXPECT_EQ(vesk.ObtemResumoTotal().OK, 0);
  EXPECT_TRUE(bancos.dialogos.shown().empty()) << bancos.dialogos.texts().join("|").toStdString();
}
