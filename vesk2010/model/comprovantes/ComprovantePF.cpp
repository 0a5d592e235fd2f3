/*
 * Builds an individual's proof from the items offered to it and checks what the user types on it.
 * Each item outside regime "F" is kept as a snapshot of its totals, and its regime decides which
 * boxes it feeds. Partial lines are linked to the box totals as parcels, so the proof depends on
 * the order in which snapshots, lines and boxes are released. The remaining methods validate the
 * deductions, keep partial lines within their limits and write the explanatory texts from the
 * snapshots.
 */
#include "vesk2010/model/comprovantes/ComprovantePF.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

namespace vesk {

namespace {

bool Regras2007(const TVesk& vesk) { return vesk.Regras2007 != 0; }

std::string Exibido(const TMonetario& valor) { return valor.ObtemTextoFormatado(); }

} // namespace

// The base is constructed first, so Declaracao() can already be used to set up boxes 3 and 4.
TComprovantePF::TComprovantePF(TBeneficiarioVesk& beneficiario)
    : TComprovante(beneficiario), Quadro3(Regras2007(Declaracao())), Quadro4(Declaracao().ObtemAnoCalendario()) {}

TComprovantePF::~TComprovantePF() { LiberaLinhas(); }

// Partial lines observe the snapshots, and the box totals observe the
// partial lines: free them in that order.
void TComprovantePF::LiberaLinhas() {
  parciais_.clear();
  // It points into totaisItens_ and must not outlive the snapshots.
  itemPrincipal_ = nullptr;
  totaisItens_.clear();
}

void TComprovantePF::Soma(TMonetario& destino, std::int64_t parcela) { destino.AtribuiValor(destino.Valor() + parcela); }

void TComprovantePF::AdicionaItem(TVeskItem& item) {
  ContaItem(item);
  const std::string& regime = item.CodigoRetencao().Regime();
  // These items are counted but add nothing to the boxes, the main item or the texts.
  if (regime == "F") return;
  // Each snapshot has its own allocation, so itemPrincipal_ and the partial lines can go on
  // pointing to it while the vector grows.
  totaisItens_.push_back(std::make_unique<TTotaisVeskItem>(item));
  TTotaisVeskItem& t = *totaisItens_.back();

  // The main item is the one with the highest income, and the first wins a tie: with 500, 800 and
  // 800 it is the second. Each change of main item also replaces the nature of the income.
  if (!itemPrincipal_ || t.Rendimentos.Valor() > itemPrincipal_->Rendimentos.Valor()) {
    itemPrincipal_ = &t;
    NaturezaRendimento.AtribuiTexto(t.CodigoRetencao.Resumo());
  }

  if (regime == "C") {
    Soma(Quadro3.Linha01, t.Rendimentos.Valor());
    Soma(Quadro3.Linha05, t.ImpostoRetido.Valor());
    Soma(Quadro3.DeducoesInformadas, t.Deducoes.Valor() + t.DeducoesSubJudice.Valor());
    if (Regras2007(Declaracao())) {
      Soma(Quadro3.Linha02, t.PrevidenciaOficial.Valor() + t.PrevidenciaOficialSubJudice.Valor());
      Soma(Quadro3.Linha03, t.PrevidenciaPrivada.Valor() + t.PrevidenciaPrivadaSubJudice.Valor());
      Soma(Quadro3.Linha04, t.PensaoAlimenticia.Valor() + t.PensaoAlimenticiaSubJudice.Valor());
    }
  } else if (regime == "E") {
    // This line takes the net amount: income of 1,000 with deductions of 100 and tax of 150 adds
    // 750.
    Soma(Quadro5.Linha02, t.Rendimentos.Valor() - t.Deducoes.Valor() - t.ImpostoRetido.Valor());
  } else if (regime == "P") {
    parciais_.push_back(std::make_unique<TRendimentoParcial>(t));
    TRendimentoParcial& p = *parciais_.back();
    // The parts are linked and not summed once, because the user can still change the split
    // between the compensable part in box 3 and the remainder in box 5.
    Quadro3.TotalLinha01.AdicionaParcela(p.RendimentoCompensavel);
    Quadro3.TotalLinha05.AdicionaParcela(p.ImpostoCompensavel);
    Quadro5.TotalLinha02.AdicionaParcela(p.RendimentoRestante);
    Quadro5.TotalLinha02.DeduzParcela(p.ImpostoRestante);
  }
  // Applies to every regime that got past the "F" test, including one that matched no branch
  // above.
  Soma(Quadro5.Linha01, t.LiquidoDecimoTerceiro.Valor());
}

bool TComprovantePF::Alterado() {
  // Once found, a change is remembered in alterado_, and the parts are not asked again until
  // DefineAlterado clears it.
  if (!alterado_)
    alterado_ = Quadro3.Alterado() || Quadro4.Alterado() || Quadro5.Alterado() ||
                InformacoesComplementares.Alterado() || NaturezaRendimento.Alterado();
  if (!alterado_)
    for (auto& p : parciais_)
      if (p->Alterado()) alterado_ = 1;
  return alterado_ != 0;
}

void TComprovantePF::DefineAlterado(bool alterado) {
  alterado_ = alterado ? 1 : 0;
  // The flag goes down to every part; if a part kept its own, the next Alterado would raise the
  // proof's flag again.
  Quadro3.DefineAlterado(alterado);
  Quadro4.DefineAlterado(alterado);
  Quadro5.DefineAlterado(alterado);
  InformacoesComplementares.DefineAlterado(alterado);
  NaturezaRendimento.DefineAlterado(alterado);
  for (auto& p : parciais_) p->DefineAlterado(alterado);
}

void TComprovantePF::Limpa() {
  // The lines go before the boxes are cleared, as the totals are linked to them.
  LiberaLinhas();
  Quadro3.Limpa();
  Quadro4.Limpa();
  Quadro5.Limpa();
  NaturezaRendimento.Limpa();
  TComprovante::Limpa();
}

int TComprovantePF::IndiceRendimentoParcial(const std::string& codigo) const {
  for (std::size_t i = 0; i < parciais_.size(); ++i)
    if (parciais_[i]->Codigo() == codigo) return static_cast<int>(i);
  // AjustaRendimentoParcial ignores this -1, so the result can be passed to it directly.
  return -1;
}

void TComprovantePF::AjustaRendimentoParcial(int indice) {
  if (indice < 0 || indice >= QuantidadeRendimentosParciais()) return;
  TRendimentoParcial& p = RendimentoParcial(indice);
  const std::int64_t rt = p.RendimentoTotal().Valor(), it = p.ImpostoTotal().Valor();
  // Income is limited before tax, because the limit on compensable tax below depends on the
  // compensable income.
  if (p.RendimentoCompensavel.Valor() > rt) p.RendimentoCompensavel.AtribuiValor(rt);
  if (p.ImpostoCompensavel.Valor() > it) p.ImpostoCompensavel.AtribuiValor(it);
  if (p.ImpostoCompensavel.Valor() > p.RendimentoCompensavel.Valor())
    p.ImpostoCompensavel.AtribuiValor(p.RendimentoCompensavel.Valor());
  // The remaining tax may not exceed the remaining income.
  if (p.ImpostoRestante.Valor() > p.RendimentoRestante.Valor())
    p.ImpostoCompensavel.AtribuiValor(p.ImpostoCompensavel.Valor() + p.ImpostoRestante.Valor() -
                                      p.RendimentoRestante.Valor());
  // The step above moves the excess of remaining tax into the compensable tax: with compensable
  // tax 50, remaining tax 250 and remaining income 100 it becomes 50 + 250 - 100 = 200. The total
  // tax still limits the result.
  if (p.ImpostoCompensavel.Valor() > it) p.ImpostoCompensavel.AtribuiValor(it);
}

std::uint16_t TComprovantePF::ValidaDeducoes() {
  const bool detalhado = Quadro3.Detalhado();
  const std::int64_t d = detalhado ? Quadro3.Linha02.Valor() + Quadro3.Linha03.Valor() + Quadro3.Linha04.Valor()
                                   : Quadro3.PrevidenciaOficial.Valor() + Quadro3.PrevidenciaPrivada.Valor() +
                                         Quadro3.PensaoAlimenticia.Valor();
  // What the items declare minus what was typed: positive when too little was typed, negative when
  // too much.
  std::int64_t r = Quadro3.DeducoesInformadas.Valor() - d;
  if (detalhado) return 0;
  const bool regras2007 = Regras2007(Declaracao());
  if (d != 0) {
    // Deductions of partial lines count only where some income is compensable. With 300 declared
    // and 400 typed, r is -100: a line with deductions of 60 leaves -40 and answers 190, one with
    // 100 leaves 0 and passes. A positive rest answers 339 only before the 2007 rules.
    for (auto& p : parciais_)
      if (p->RendimentoCompensavel.Valor() > 0) r += p->Deducoes().Valor();
    if (r < 0) return 190;
    if (r > 0 && !regras2007) return 339;
    return 0;
  }
  // Nothing was typed, so before the 2007 rules any declared deduction is reported as missing.
  return Quadro3.DeducoesInformadas.Valor() > 0 && !regras2007 ? 339 : 0;
}

bool TComprovantePF::SemValores() {
  // The plain box holds lines 02 to 04 as typed values; those are what it
  // shows there.
  const bool detalhado = Quadro3.Detalhado();
  const std::int64_t linhas02a04 = detalhado ? Quadro3.TotalLinha02.Valor() + Quadro3.TotalLinha03.Valor() +
                                                   Quadro3.TotalLinha04.Valor()
                                             : Quadro3.PrevidenciaOficial.Valor() + Quadro3.PrevidenciaPrivada.Valor() +
                                                   Quadro3.PensaoAlimenticia.Valor();
  if (Quadro3.TotalLinha01.Valor() != 0 || linhas02a04 != 0 || Quadro3.TotalLinha05.Valor() != 0) return false;
  if (Quadro5.Linha01.Valor() != 0 || Quadro5.TotalLinha02.Valor() != 0 || Quadro5.Linha02.Valor() != 0) return false;
  // Without a main item there are no amounts under judicial dispute to look at. Otherwise a single
  // one of them other than 0 keeps the proof from counting as empty.
  if (!itemPrincipal_) return true;
  const TTotaisVeskItem& t = *itemPrincipal_;
  return t.RendimentosSubJudice.Valor() == 0 && t.LiquidoDecimoTerceiroSubJudice.Valor() == 0 &&
         t.DepositoDecimoTerceiroSubJudice.Valor() == 0 && t.DepositosSubJudice.Valor() == 0;
}

std::string TComprovantePF::NaturezaPadrao() const {
  return itemPrincipal_ ? itemPrincipal_->CodigoRetencao.Resumo() : std::string();
}

bool TComprovantePF::NaturezaEhPadrao() const {
  // Both sides are compared in CP1252 upper case, so retyping the default in other letter case
  // still counts as the default, and Grava then stores null for it.
  return platform::cp1252UpperText(TTexto::Apara(NaturezaRendimento.ObtemTexto())) ==
         platform::cp1252UpperText(NaturezaPadrao());
}

void TComprovantePF::MontaInformacoesCodigos(std::vector<std::string>& linhas) const {
  const std::size_t inicio = linhas.size();
  // A single code needs no breakdown, since the lines hold its amounts alone.
  if (totaisItens_.size() > 1)
    for (const auto& t : totaisItens_)
      linhas.push_back(" - " + t->CodigoRetencao.Resumo() + ": R$ " + Exibido(t->Rendimentos));
  // The heading is inserted afterwards at the old end of the list, so it appears only when there
  // are lines under it and stays behind what the caller had already collected.
  if (linhas.size() > inicio)
    linhas.insert(linhas.begin() + static_cast<std::ptrdiff_t>(inicio),
                  platform::utf8ToCp1252("Os rendimentos seguintes estão informados nas linhas 3.01 e/ou 5.02:"));
}

void TComprovantePF::MontaInformacoesSubJudice(std::vector<std::string>& linhas) const {
  const std::size_t inicio = linhas.size();
  const std::string tributavel = platform::utf8ToCp1252("    Rendimento Tributável: R$ ");
  const std::string decimo = platform::utf8ToCp1252("    Décimo Terceiro Salário: R$ ");
  const std::string deposito = platform::utf8ToCp1252("   Depósito Judicial: R$ ");
  for (const auto& t : totaisItens_) {
    const std::int64_t i = t->RendimentosSubJudice.Valor(), d = t->DepositosSubJudice.Valor(),
                       l = t->LiquidoDecimoTerceiroSubJudice.Valor(), e = t->DepositoDecimoTerceiroSubJudice.Valor();
    // An item with none of the four amounts gets no entry, not even its name.
    if (l == 0 && i == 0 && d == 0 && e == 0) continue;
    linhas.push_back(" - " + t->CodigoRetencao.Resumo() + ":");
    // Income without a deposit is printed alone. A deposit brings both amounts onto one line, even
    // when the income is 0. The thirteenth salary below follows the same pattern.
    if (i > 0 && d == 0) linhas.push_back(tributavel + Exibido(t->RendimentosSubJudice));
    else if (d > 0)
      linhas.push_back(tributavel + Exibido(t->RendimentosSubJudice) + deposito + Exibido(t->DepositosSubJudice));
    if (l > 0 && e == 0) linhas.push_back(decimo + Exibido(t->LiquidoDecimoTerceiroSubJudice));
    else if (e > 0)
      linhas.push_back(decimo + Exibido(t->LiquidoDecimoTerceiroSubJudice) + deposito +
                       Exibido(t->DepositoDecimoTerceiroSubJudice));
  }
  // As with the codes, the explanation goes in front only when some item produced lines; the
  // blanks and the text form one entry.
  if (linhas.size() > inicio)
    linhas.insert(linhas.begin() + static_cast<std::ptrdiff_t>(inicio),
                  std::string(232, ' ') +
                      platform::utf8ToCp1252(
                          "Os rendimentos e os impostos depositados judicialmente, se for o caso, a seguir "
                          "discriminados não foram adicionados às linhas 01 e 05 do Quadro 3, e linha 01 do Quadro "
                          "5, em razão de estarem com exigibilidade suspensa por determinação judicial."));
}

} // namespace vesk
