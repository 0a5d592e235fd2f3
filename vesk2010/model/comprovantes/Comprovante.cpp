/*
 * Holds what both forms of the proof share: the complementary texts, the item counters and the
 * link to the beneficiary, through which the item search gets its keys and the declaration.
 */
#include "vesk2010/model/comprovantes/Comprovante.h"

#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/itens/VeskItem.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

#include <limits>

namespace vesk {

TComprovante::TComprovante(TBeneficiarioVesk& beneficiario) : beneficiario_(&beneficiario) {}

void TComprovante::Limpa() {
  InformacoesComplementares.Limpa();
  InformacoesComplementaresIN4.Limpa();
  quantidadeItens_ = 0;
  temItemDoDeclarante_ = 0;
}

std::string TComprovante::TipoBeneficiario() const {
  // Every type other than CNPJ answers "1".
  return beneficiario_->TipoNi() == TiposNi::Cnpj ? "2" : "1";
}

std::string TComprovante::NiSemDVBeneficiario() const { return beneficiario_->ObtemNiSemDV(); }

TVesk& TComprovante::Declaracao() const { return *beneficiario_->Vesk(); }

void TComprovante::ContaItem(const TVeskItem& item) {
  if (item.AnexoCodigo == "0") temItemDoDeclarante_ = 1;
  // Stops at 65,535, since one more would wrap the 16-bit count to 0.
  if (quantidadeItens_ < std::numeric_limits<std::uint16_t>::max()) ++quantidadeItens_;
}

} // namespace vesk
