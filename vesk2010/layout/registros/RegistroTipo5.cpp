/*
 * Gives fund beneficiary lines their own source-number field and sort key in place of those of
 * TRegistroTipo2.
 */
#include "vesk2010/layout/registros/RegistroTipo5.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/model/declaracao/VeskAnexo.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

std::string TRegistroTipo5::CampoFonte(const TVeskItem& item) const {
  std::string campo;
  ConvencoesCampo::AcrescentaTexto(campo, ConvencoesCampo::NiComDV(item.Fonte().ObtemContribuinte().ObtemNi()),
                                   ConvencoesCampo::LarguraNi);
  return campo;
}

// Needs a line of at least 688 characters; the key is 33 + 1 = 34 long.
std::string TRegistroTipo5::Chave(const std::string& linha) const { return linha.substr(9, 33) + linha[687]; }

} // namespace vesk
