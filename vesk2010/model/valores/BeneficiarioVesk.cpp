#include "vesk2010/model/valores/BeneficiarioVesk.h"

namespace vesk {

TBeneficiarioVesk::TBeneficiarioVesk(TVesk* vesk, TErros* errosDaDeclaracao)
    : TContribuinte(TiposNi::PorTamanho), vesk_(vesk) {
  if (errosDaDeclaracao) DefineErros(errosDaDeclaracao);
}

void TBeneficiarioVesk::DefineAnexo(bool emAnexo, std::string niAnexo, std::int16_t tipoAnexo) {
  emAnexo_ = emAnexo;
  niAnexo_ = std::move(niAnexo);
  tipoAnexo_ = tipoAnexo;
}

std::uint16_t TBeneficiarioVesk::Valida(std::string_view texto) const {
  const std::uint16_t n = TContribuinte::Valida(texto);
  if (n || !emAnexo_) return n;
  const bool fundo = tipoAnexo_ == 0;
  if (texto == niAnexo_) return fundo ? 251 : n;
  // Another order of the fund's own root: the kind asked is the one of the
  // number held before the new one is stored.
  const std::uint8_t atual = TipoNi();
  if (TNi::RaizCnpj(texto) == TNi::RaizCnpj(niAnexo_) && texto.size() == 14 && fundo &&
      (atual == TiposNi::Cnpj || atual == TiposNi::PorTamanho))
    return 251;
  return n;
}

std::uint16_t TBeneficiarioVesk::Valida() const {
  if (const std::uint16_t n = ValidaIdentificacao()) return n;
  return ValidaDeclaracao();
}

} // namespace vesk
