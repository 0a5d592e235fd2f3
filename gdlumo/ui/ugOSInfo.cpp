/*
 * Looks up one table in two steps, from a system version to its name and from that name to its
 * digit, with fixed answers for whatever is not listed.
 */
#include "gdlumo/ui/ugOSInfo.h"

namespace gdlumo {

namespace {

struct Linha {
  TOSInfo::Familia familia;
  int maior, menor;
  const char* nome;
  const char* digito;
};

// Family, major and minor must all match: 4.0 is "osWin95" under Win9x but "osWinNT4" under NT,
// and NT 6.2 falls through to "osUnknown".
const Linha kVersoes[] = {
    {TOSInfo::Familia::Win9x, 4, 0, "osWin95", "1"},     {TOSInfo::Familia::Win9x, 4, 10, "osWin98", "2"},
    {TOSInfo::Familia::Win9x, 4, 90, "osWinMe", "3"},    {TOSInfo::Familia::NT, 4, 0, "osWinNT4", "4"},
    {TOSInfo::Familia::NT, 5, 0, "osWin2000", "5"},      {TOSInfo::Familia::NT, 5, 1, "osWinXP", "6"},
    {TOSInfo::Familia::NT, 5, 2, "osWinServer2003", "7"}, {TOSInfo::Familia::NT, 6, 0, "osWinVista", "8"},
    {TOSInfo::Familia::NT, 6, 1, "osWin7", "9"},
};

} // namespace

std::string TOSInfo::NomeVersao(const Versao& v) {
  for (const Linha& l : kVersoes)
    if (l.familia == v.familia && l.maior == v.maior && l.menor == v.menor) return l.nome;
  return "osUnknown";
}

std::string TOSInfo::Digito(const std::string& nomeVersao) {
  for (const Linha& l : kVersoes)
    if (nomeVersao == l.nome) return l.digito;
  return "0";
}

} // namespace gdlumo
