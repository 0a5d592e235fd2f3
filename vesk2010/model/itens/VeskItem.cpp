/*
 * Builds one item from its value parts and keeps the whole consistent: choosing the rule set,
 * wiring the totals, clearing, copying, change tracking and the month's net value. The constructor
 * registers the item's own amounts as parcels of the monthly and yearly totals, so the other
 * methods touch only the amounts. Change tracking gathers the parts' own flags into one. The
 * helpers at the end serve the checks, which report through AdicionaPendencia.
 */
#include "vesk2010/model/itens/VeskItem.h"

#include "vesk2010/model/declaracao/ColecaoCodigoRetencao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItemRegras.h"

namespace vesk {

// The class is settled here once, while CalculaLiquidoMes reads the declaration's flag at each
// call; changing that flag later leaves existing items with their old rule class.
std::unique_ptr<TVeskItem> TVeskItem::Create(TVesk& vesk, TVeskAnexo& fonte) {
  if (vesk.Regras2007) return std::unique_ptr<TVeskItem>(new TVeskItem07(vesk, fonte));
  return std::unique_ptr<TVeskItem>(new TVeskItem06(vesk, fonte));
}

TVeskItem::TVeskItem(TVesk& vesk, TVeskAnexo& fonte) : vesk_(&vesk), fonte_(&fonte), beneficiario_(&vesk) {
  const bool anexo = FonteEhAnexo();
  if (anexo) {
    const TContribuinte& identidade = fonte.ObtemContribuinte();
    beneficiario_.DefineAnexo(true, identidade.ObtemNi(), identidade.TipoFonte());
  }
  if (vesk.Erros()) DefineErros(vesk.Erros());
  AnexoCodigo = anexo ? "1" : "0";
  totalAno_.AdicionaParcela(rendimentos_.TotalImposto);
  totalAno_.AdicionaParcela(compensacao_.TotalAnoAtual);
  totalAno_.AdicionaParcela(compensacao_.TotalAnosAnteriores);
  // Month 13 gets its own total like the others; ObtemTotalMes maps month 1 to index 0 and throws
  // outside 1 to 13.
  for (int mes = 1; mes <= 13; ++mes) {
    TMonetarioTotal& total = ObtemTotalMes(mes);
    total.AdicionaParcela(rendimentos_.ImpostoRetido(mes));
    total.AdicionaParcela(compensacao_.CompensadoAnoAtual(mes));
    total.AdicionaParcela(compensacao_.CompensadoAnosAnteriores(mes));
  }
  DeducaoEspecializada = vesk.Regras2007;
}

TVeskItem::~TVeskItem() = default;

void TVeskItem::Limpa() {
  veskItemDk_.clear();
  beneficiario_.Limpa();
  rendimentos_.Limpa();
  compensacao_.Limpa();
  subJudice_.Limpa();
  codigoRetencao_.Limpa();
  processo_.Limpa();
  vara_.Limpa();
  municipio_.Limpa();
}

// The totals are not copied: those of destino have destino's own amounts as parcels.
void TVeskItem::CopiaPara(TVeskItem& destino) const {
  if (&destino == this) return;
  destino.DeducaoEspecializada = DeducaoEspecializada;
  destino.veskItemDk_ = veskItemDk_;
  beneficiario_.CopiaPara(destino.beneficiario_);
  codigoRetencao_.CopiaPara(destino.codigoRetencao_);
  rendimentos_.CopiaPara(destino.rendimentos_);
  compensacao_.CopiaPara(destino.compensacao_);
  subJudice_.CopiaPara(destino.subJudice_);
  processo_.CopiaPara(destino.processo_);
  vara_.CopiaPara(destino.vara_);
  municipio_.CopiaPara(destino.municipio_);
}

void TVeskItem::DefineErros(TErros* erros) {
  erros_ = erros;
  beneficiario_.DefineErros(erros);
  rendimentos_.DefineErros(erros);
  subJudice_.DefineErros(erros);
  compensacao_.DefineErros(erros);
}

void TVeskItem::DefineCodigoRetencao(const TCodigoRetencao& codigo) {
  // The caller may pass this item's own row just to flag a change, so the copy is skipped but the
  // flag is still set.
  if (&codigo != &codigoRetencao_) codigo.CopiaPara(codigoRetencao_);
  alterado_ = true;
}

void TVeskItem::CalculaLiquidoMes(int mes, TMonetario& destino) const {
  const TRendimentosTributaveis& r = rendimentos_;
  std::int64_t liquido = r.Rendimento(mes).Valor();
  // With income 5000, deductions of 500, 0, 200 and 300 and a month's total of 400, the result is
  // 5000 - 1000 - 400 = 3600. Before the 2007 rules the single deductions series takes the place
  // of the four.
  if (vesk_->Regras2007)
    liquido -= r.PrevidenciaOficial(mes).Valor() + r.PrevidenciaPrivada(mes).Valor() + r.Dependentes(mes).Valor() +
               r.PensaoAlimenticia(mes).Valor();
  else
    liquido -= r.Deducoes(mes).Valor();
  destino.AtribuiValor(liquido - ObtemTotalMes(mes).Valor());
}

bool TVeskItem::Alterado() {
  // A change found in a part is latched in alterado_, so later calls skip the parts. The code row
  // is not asked; DefineCodigoRetencao sets the flag itself.
  if (!alterado_)
    alterado_ = beneficiario_.TNiContribuinte::Alterado() || rendimentos_.Alterado() || compensacao_.Alterado() ||
                subJudice_.Alterado() || processo_.Alterado() || vara_.Alterado() || municipio_.Alterado();
  return alterado_;
}

// The parts must be reset too, or the next Alterado() would pick up their old flags and turn true
// again.
void TVeskItem::DefineAlterado(bool alterado) {
  alterado_ = alterado;
  beneficiario_.TNiContribuinte::DefineAlterado(alterado);
  rendimentos_.DefineAlterado(alterado);
  subJudice_.DefineAlterado(alterado);
  compensacao_.DefineAlterado(alterado);
  processo_.DefineAlterado(alterado);
  vara_.DefineAlterado(alterado);
  municipio_.DefineAlterado(alterado);
}

void TVeskItem::ZeraDecimoTerceiro() {
  // The cast gives both list entries one pointer type, so the ordinary and the suspended series
  // share the loop.
  for (TRendimentosTributaveis* s : {&rendimentos_, static_cast<TRendimentosTributaveis*>(&subJudice_)}) {
    s->Rendimento(13).AtribuiValor(0);
    s->PrevidenciaOficial(13).AtribuiValor(0);
    s->PensaoAlimenticia(13).AtribuiValor(0);
    s->Dependentes(13).AtribuiValor(0);
    s->PrevidenciaPrivada(13).AtribuiValor(0);
    s->ImpostoRetido(13).AtribuiValor(0);
    s->Deducoes(13).AtribuiValor(0);
  }
  compensacao_.CompensadoAnoAtual(13).AtribuiValor(0);
  compensacao_.CompensadoAnosAnteriores(13).AtribuiValor(0);
  subJudice_.DepositoJudicial(13).AtribuiValor(0);
}

TObjetosItem TVeskItem::Objetos() const {
  // AnexoCodigo is tested first, so ItemJudicial counts only for annex items.
  if (AnexoCodigo == "0") return {19, 20, 21, 22, 23, 24};
  if (ItemJudicial != 0) return {35, 36, 37, 38, 39, 40};
  return {27, 28, 29, 30, 31, 32};
}

bool TVeskItem::AdmiteDecimoTerceiro() const {
  const std::string& codigo = codigoRetencao_.Codigo();
  // The year is compared as text, which orders four-digit years correctly: "0588" fails for "2001"
  // and passes for "2002".
  return codigo == "0561" || codigo == "5936" || (codigo == "0588" && Ano() >= "2002");
}

// Shared by the checks.

bool TVeskItem::PessoaFisica() const { return beneficiario_.TipoNi() == TiposNi::Cpf; }

bool TVeskItem::FonteEhAnexo() const { return !fonte_->EhDeclarante(); }

const std::string& TVeskItem::Ano() const { return vesk_->ObtemAnoCalendario(); }

bool TVeskItem::CarregaCodigo() { return fonte_->ObtemCodigosRetencao().CarregaCodigo(codigoRetencao_); }

// The issue carries the source's key and the item's key, the latter empty while the item is not
// stored.
void TVeskItem::AdicionaPendencia(TErros& erros, std::uint16_t numero, std::string argumentos, std::uint8_t tipo,
                                  std::uint8_t objeto) const {
  erros.Adiciona(EVeskItemError(TErro::CreatePendencia({.numero = numero,
                                                        .argumentos = std::move(argumentos),
                                                        .tipo = tipo,
                                                        .botoes = Botao::Ok,
                                                        .contextoAjuda = 0,
                                                        .aQuemPertence = fonte_->ObtemFonteDk(),
                                                        .quemEh = veskItemDk_,
                                                        .objeto = objeto})));
}

} // namespace vesk
