/*
 * Checks an amount against the ceiling of its calendar year before the general check of
 * TMonetario.
 */
#include "vesk2010/model/comprovantes/MonetarioMais65.h"

namespace vesk {

bool TMonetarioMais65::Teto(const std::string& ano, std::int64_t& teto, std::uint16_t& mensagem) {
  struct Faixa {
    const char* ateAno;
    std::int64_t centavos;
    std::uint16_t mensagem;
  };
  static constexpr Faixa kFaixas[] = {{"2001", 1170000, 191}, {"2005", 1623144, 192}, {"2006", 1624944, 193},
                                      {"2007", 1707797, 194}, {"2008", 1784653, 195}, {"2009", 1864967, 196},
                                      {"2010", 1948895, 197}};
  // The first row whose year is not below ano wins, so the rows must stay in ascending order:
  // "2003" stops at "2005" and gets 1623144 cents, while "2011" passes them all and returns false.
  for (const Faixa& f : kFaixas)
    if (ano <= f.ateAno) {
      teto = f.centavos * (kEscala / 100);
      mensagem = f.mensagem;
      return true;
    }
  return false;
}

void TMonetarioMais65::ValidaMaximo(std::int64_t valor) const {
  std::int64_t teto = 0;
  std::uint16_t mensagem = 0;
  // An amount equal to the ceiling passes.
  if (Teto(ano_, teto, mensagem) && valor > teto) throw EMonetarioInvalido(TErro::Create(mensagem));
  TMonetario::ValidaMaximo(valor);
}

} // namespace vesk
