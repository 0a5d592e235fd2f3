/*
 * Gathers the items of a legal entity into monthly lines and tracks what the user types over them.
 * AdicionaItem copies each accepted item's code row into codigos_ and builds lines in mensais_
 * that point at that copy, so a copy has to outlive its lines. It also raises the IN4 and ordinary
 * flags that TemRendimentos reads. Alterado and DefineAlterado cover the two texts and the lines
 * together.
 */
#include "vesk2010/model/comprovantes/ComprovantePJ.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/Texto.h"

namespace vesk {

// --- monthly line --------------------------------------------------------------------------------

TRendimentoMensalPJ::TRendimentoMensalPJ(const TVeskItem& item, const TCodigoRetencao& codigo, int mes)
    : codigo_(&codigo), mes_(mes) {
  Rendimento.AtribuiValor(item.Rendimentos().Rendimento(mes).Valor());
  Imposto.AtribuiValor(item.Rendimentos().ImpostoRetido(mes).Valor());
}

void TRendimentoMensalPJ::DefineDescricao(const std::string& texto) {
  std::string t = TTexto::Apara(texto);
  if (platform::cp1252UpperText(t) != platform::cp1252UpperText(codigo_->Resumo())) {
    descricao_ = std::move(t);
    alterado_ = 1;
  } else if (!descricao_.empty()) {
    // The change flag rises only when a stored description is really dropped; retyping the RESUMO
    // on an untouched line leaves it as it was.
    descricao_.clear();
    alterado_ = 1;
  }
}

// --- proof ---------------------------------------------------------------------------------------

TComprovantePJ::~TComprovantePJ() { mensais_.clear(); }

void TComprovantePJ::AdicionaItem(TVeskItem& item) {
  // Runs before the regime test, so a skipped item still reaches ContaItem.
  ContaItem(item);
  const std::string& regime = item.CodigoRetencao().Regime();
  if (regime == "F" || regime == "N") return;
  // Held by pointer so that the address kept in the lines stays valid when the vector grows.
  codigos_.push_back(std::make_unique<TCodigoRetencao>());
  item.CodigoRetencao().CopiaPara(*codigos_.back());
  const TCodigoRetencao& copia = *codigos_.back();
  for (int mes = 1; mes <= 12; ++mes) {
    // A month without positive income makes no line, even if tax was withheld in it.
    if (item.Rendimentos().Rendimento(mes).Valor() <= 0) continue;
    mensais_.push_back(std::make_unique<TRendimentoMensalPJ>(item, copia, mes));
    if (copia.In4()) temParteIN4_ = 1;
    else temParteComum_ = 1;
  }
}

bool TComprovantePJ::Alterado() {
  if (!alterado_) alterado_ = InformacoesComplementares.Alterado() || InformacoesComplementaresIN4.Alterado();
  for (std::size_t i = 0; !alterado_ && i < mensais_.size(); ++i)
    if (mensais_[i]->Alterado()) alterado_ = 1;
  return alterado_ != 0;
}

void TComprovantePJ::DefineAlterado(bool alterado) {
  InformacoesComplementares.DefineAlterado(alterado);
  InformacoesComplementaresIN4.DefineAlterado(alterado);
  for (auto& m : mensais_) m->DefineAlterado(alterado);
  alterado_ = alterado ? 1 : 0;
}

void TComprovantePJ::Limpa() {
  // Lines go first because they point into codigos_.
  mensais_.clear();
  codigos_.clear();
  temParteIN4_ = temParteComum_ = 0;
  TComprovante::Limpa();
}

int TComprovantePJ::IndiceRendimentoMensal(const std::string& codigo, int mes) const {
  for (std::size_t i = 0; i < mensais_.size(); ++i)
    if (mensais_[i]->Mes() == mes && mensais_[i]->Codigo() == codigo) return static_cast<int>(i);
  return -1;
}

} // namespace vesk
