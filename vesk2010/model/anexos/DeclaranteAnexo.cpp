/*
 * Keeps an annex source from carrying the declarant's number: both setters store through the base
 * class first, then compare the formatted result with the declarant read afresh through vesk_, one
 * throwing and the other adding to the error list.
 */
#include "vesk2010/model/anexos/DeclaranteAnexo.h"

#include "vesk2010/model/declaracao/Vesk.h"

namespace vesk {

TDeclaranteAnexo::TDeclaranteAnexo(TVesk* vesk) : TContribuinte(TiposNi::Cnpj, true), vesk_(vesk) {}

TDeclaranteAnexo::TDeclaranteAnexo(TVesk* vesk, std::int16_t tipoFonte)
    : TContribuinte(tipoFonte == 1 ? TiposNi::PorTamanho : TiposNi::Cnpj, tipoFonte != 1), vesk_(vesk) {}

const TContribuinte* TDeclaranteAnexo::Declarante() const {
  if (!vesk_) return nullptr;
  const TContribuinte& d = vesk_->ObtemContribuinte();
  // Without this, a blank source would match a declarant still without a number.
  return d.ObtemNi().empty() ? nullptr : &d;
}

void TDeclaranteAnexo::AtribuiNi(std::string_view texto) {
  TContribuinte::AtribuiNi(texto);
  const TContribuinte* declarante = Declarante();
  if (!declarante) return;
  const std::string formatado = ObtemNiFormatado();
  if (formatado == declarante->ObtemNiFormatado())
    throw EAnexoInvalido(TErro::Create(TipoFonte() == 0 ? 45 : 257, formatado));
  // Full equality was ruled out above, so 12345678000276 against 12345678000195 lands here;
  // comparing kinds spares a CPF that merely shares eight leading digits.
  if (TipoFonte() == 1 && ObtemNi().substr(0, 8) == declarante->ObtemNi().substr(0, 8) &&
      TipoNi() == declarante->TipoNi())
    throw EAnexoInvalido(TErro::Create(268, formatado));
}

void TDeclaranteAnexo::CarregaNi(std::string_view texto) {
  TContribuinte::CarregaNi(texto);
  const TContribuinte* declarante = Declarante();
  if (!declarante || !Erros()) return;
  const std::string formatado = ObtemNiFormatado();
  if (formatado == declarante->ObtemNiFormatado())
    Erros()->Adiciona(EAnexoInvalido(TErro::Create(TipoFonte() != 0 ? 257 : 45, formatado)));
}

} // namespace vesk
