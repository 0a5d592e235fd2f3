/*
 * Keeps running totals up to date by applying only the difference between an item's old and new
 * state, so no other item has to be read again. AtualizaTotais adjusts the beneficiary count
 * first, then moves each money total through Move, with months 1 to 12 and month 13 added together
 * by Ano. The result depends on the old state being exactly what was added before.
 */
#include "vesk2010/model/declaracao/Resumo.h"

#include "vesk2010/model/declaracao/Vesk.h"

namespace vesk {

namespace {

// Month 13 plus the total of months 1 to 12.
std::int64_t Ano(const TMonetario& decimoTerceiro, const TMonetarioTotal& total) {
  return decimoTerceiro.Valor() + total.Valor();
}

// With a total of 4000, an item going from 1000 to 1500 gives 4500; an empty new state takes the
// whole 1000 off.
void Move(TMonetario& total, std::int64_t antigo, std::int64_t novo) {
  total.AtribuiValor(total.Valor() + (novo - antigo));
}

void MoveSeries(TMonetario& rend, TMonetario& ded, TMonetario& imposto, TRendimentosTributaveis& antigo,
                TRendimentosTributaveis& novo) {
  Move(rend, Ano(antigo.Rendimento(13), antigo.TotalRendimentos), Ano(novo.Rendimento(13), novo.TotalRendimentos));
  Move(ded, Ano(antigo.Deducoes(13), antigo.TotalDeducoes), Ano(novo.Deducoes(13), novo.TotalDeducoes));
  Move(imposto, Ano(antigo.ImpostoRetido(13), antigo.TotalImposto), Ano(novo.ImpostoRetido(13), novo.TotalImposto));
}

} // namespace

void TResumo::Zera() {
  OK = 1;
  // The first element is cast because a braced list needs one common pointer type and TOT_BENEF is
  // a TNumero.
  for (TMonetario* v : {static_cast<TMonetario*>(&TOT_BENEF), &TOT_REND, &TOT_DED, &TOT_IRRF, &TOT_ANO_ATU,
                        &TOT_ANO_ANT, &TOT_REND_SUBJUD, &TOT_DED_SUBJUD, &TOT_IRRF_SUBJUD, &TOT_DEP_SUBJUD})
    v->AtribuiValor(0);
}

void TResumo::CopiaPara(TResumo& destino) const {
  destino.OK = OK;
  destino.TOT_BENEF.AtribuiValor(TOT_BENEF.Valor());
  destino.TOT_REND.AtribuiValor(TOT_REND.Valor());
  destino.TOT_DED.AtribuiValor(TOT_DED.Valor());
  destino.TOT_IRRF.AtribuiValor(TOT_IRRF.Valor());
  destino.TOT_ANO_ATU.AtribuiValor(TOT_ANO_ATU.Valor());
  destino.TOT_ANO_ANT.AtribuiValor(TOT_ANO_ANT.Valor());
  destino.TOT_REND_SUBJUD.AtribuiValor(TOT_REND_SUBJUD.Valor());
  destino.TOT_DED_SUBJUD.AtribuiValor(TOT_DED_SUBJUD.Valor());
  destino.TOT_IRRF_SUBJUD.AtribuiValor(TOT_IRRF_SUBJUD.Valor());
  destino.TOT_DEP_SUBJUD.AtribuiValor(TOT_DEP_SUBJUD.Valor());
}

bool TResumo::TemValoresJudiciais() {
  // The answer is stored for ValoresJudiciais, which therefore stays at the last result until this
  // is called again after the totals change.
  const bool tem = TOT_REND_SUBJUD.Valor() > 0 || TOT_DED_SUBJUD.Valor() > 0 || TOT_IRRF_SUBJUD.Valor() > 0 ||
                   TOT_DEP_SUBJUD.Valor() > 0 || TOT_ANO_ATU.Valor() > 0 || TOT_ANO_ANT.Valor() > 0;
  judicial_ = tem ? 1 : 0;
  return tem;
}

void TResumo::AtualizaTotais(IItemTotais& itemAntigo, IItemTotais& itemNovo) {
  const bool chaveAntiga = !itemAntigo.ObtemVeskItemDk().empty();
  const bool chaveNova = !itemNovo.ObtemVeskItemDk().empty();
  const bool complemento = itemNovo.Acao() == 3;
  const std::int64_t um = TNumero::kEscala;
  // Counts are held in scaled units, so one beneficiary is kEscala. A new item that is not a
  // complement adds one, a stored item with an empty new state removes one, and an item with a key
  // on both sides leaves the count alone.
  if (!chaveAntiga && !chaveNova && !complemento)
    TOT_BENEF.AtribuiValor(TOT_BENEF.Valor() + um);
  else if (!chaveNova)
    TOT_BENEF.AtribuiValor(TOT_BENEF.Valor() - um);
  else if (!chaveAntiga && !complemento)
    TOT_BENEF.AtribuiValor(TOT_BENEF.Valor() + um);

  const TVesk& vesk = itemNovo.Declaracao();
  // An item made before the declaration took the later rules keeps its
  // deductions in the four series only.
  if (vesk.Regras2007 == 1 && itemNovo.Regras2007() == 0) itemNovo.Rendimentos().SomaDeducoes();

  // Runs after SomaDeducoes because the deductions series is read here.
  MoveSeries(TOT_REND, TOT_DED, TOT_IRRF, itemAntigo.Rendimentos(), itemNovo.Rendimentos());
  TCompensacao& ca = itemAntigo.Compensacao();
  TCompensacao& cn = itemNovo.Compensacao();
  Move(TOT_ANO_ATU, Ano(ca.CompensadoAnoAtual(13), ca.TotalAnoAtual), Ano(cn.CompensadoAnoAtual(13), cn.TotalAnoAtual));
  Move(TOT_ANO_ANT, Ano(ca.CompensadoAnosAnteriores(13), ca.TotalAnosAnteriores),
       Ano(cn.CompensadoAnosAnteriores(13), cn.TotalAnosAnteriores));

  // For years before 2001 the four suspended-enforceability totals are left untouched.
  if (vesk.ObtemAnoCalendario() < "2001") return;
  TSubJudice& sa = itemAntigo.SubJudice();
  TSubJudice& sn = itemNovo.SubJudice();
  MoveSeries(TOT_REND_SUBJUD, TOT_DED_SUBJUD, TOT_IRRF_SUBJUD, sa, sn);
  Move(TOT_DEP_SUBJUD, Ano(sa.DepositoJudicial(13), sa.TotalDepositos),
       Ano(sn.DepositoJudicial(13), sn.TotalDepositos));
}

} // namespace vesk
