/*
 * Keeps a lawyer's number together with a flag that tells whether one is stored. Each setter lets
 * the base class act first and derives the flag from the result, so a number refused by a throw
 * leaves the flag unchanged.
 */
#include "vesk2010/model/anexos/AdvogadoAnexo.h"

#include "vesk2010/model/declaracao/Vesk.h"

namespace vesk {

void TAdvogadoAnexo::AtribuiAdvogado(std::string_view texto, const TVesk* vesk) {
  TContribuinte::AtribuiNi(texto);
  if (vesk) {
    const TContribuinte& declarante = vesk->ObtemContribuinte();
    // An empty declarant number skips the comparison.
    if (!declarante.ObtemNi().empty() && TipoNi() == TiposNi::Cnpj &&
        ObtemNumeroBasico() == declarante.ObtemNumeroBasico())
      throw EAnexoInvalido(TErro::Create(257, ObtemNiFormatado()));
  }
  preenchido_ = !ObtemNi().empty();
  if (!preenchido_) throw EAnexoInvalido(TErro::Create(336, ObtemNiFormatado()));
}

void TAdvogadoAnexo::AtribuiNi(std::string_view texto) {
  TContribuinte::AtribuiNi(texto);
  preenchido_ = !ObtemNi().empty();
}

void TAdvogadoAnexo::CarregaNi(std::string_view texto) {
  TContribuinte::CarregaNi(texto);
  preenchido_ = !ObtemNi().empty();
}

void TAdvogadoAnexo::Limpa() {
  TContribuinte::Limpa();
  preenchido_ = false;
}

} // namespace vesk
