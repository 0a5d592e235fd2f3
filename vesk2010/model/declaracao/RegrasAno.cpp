/*
 * Turns a calendar year and the special-situation flag into a layout version and two rule flags,
 * comparing years as text, so the results go stale until recalculated after either input changes.
 */
#include "vesk2010/model/declaracao/RegrasAno.h"

#include <iterator>

namespace vesk {

void TRegrasAno::CalculaVersaoLeiaute(std::string_view ano, bool situacaoEspecial) {
  if (situacaoEspecial) {
    // In a special situation 2008 gives 0*10+8-2 = 6, against 7 in the ordinary table.
    if (ano.size() == 4 && ano >= "2004" && ano <= "2010")
      versaoLeiaute_ = static_cast<std::uint8_t>((ano[2] - '0') * 10 + (ano[3] - '0') - 2);
  } else {
    static constexpr std::string_view anos[] = {"2004", "2005", "2006", "2007", "2008", "2009"};
    static constexpr std::uint8_t versoes[] = {3, 4, 5, 6, 7, 7};
    for (std::size_t i = 0; i < std::size(anos); ++i)
      if (ano == anos[i]) versaoLeiaute_ = versoes[i];
  }
  anoApos2005_ = ano > "2005";
}

void TRegrasAno::CalculaRegras2007(std::string_view ano, bool situacaoEspecial) {
  regras2007_ = ano > "2007" || (ano == "2007" && !situacaoEspecial);
}

} // namespace vesk
