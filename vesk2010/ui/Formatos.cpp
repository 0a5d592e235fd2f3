/*
 * Resets the shared Formatos to fixed separators and time formats, and tests a date format against
 * the two accepted spellings.
 */
#include "vesk2010/ui/Formatos.h"

#include <cctype>

namespace vesk {

void ForcaFormatos() {
  Formatos.separadorData = "/";
  Formatos.formatoHoraCurta = "hh:nn";
  Formatos.formatoHoraLonga = "hh:nn:ss";
  Formatos.separadorDecimal = ",";
  Formatos.separadorMilhar = ".";
}

bool FormatoDataAceito(std::string_view formato) {
  std::string maiusculo;
  // The unsigned char keeps toupper defined for bytes above 127.
  for (unsigned char c : formato) maiusculo += static_cast<char>(std::toupper(c));
  return maiusculo == "D/M/YYYY" || maiusculo == "DD/MM/YYYY";
}

} // namespace vesk
