#pragma once
// The formats the program forces on itself at start: separators and the
// time formats. The short date format is the program's own setting (it does
// not follow the machine's locale); the start checks it and refuses to run
// with a format the program's texts cannot read.

#include <string>
#include <string_view>

namespace vesk {

struct TFormatos {
  std::string separadorData = "/";
  std::string formatoDataCurta = "dd/MM/yyyy";
  std::string formatoHoraCurta = "hh:nn";
  std::string formatoHoraLonga = "hh:nn:ss";
  std::string separadorDecimal = ",";
  std::string separadorMilhar = ".";
};

inline TFormatos Formatos;

// Forces the separators and time formats (the date format is kept).
void ForcaFormatos();
// "D/M/YYYY" or "DD/MM/YYYY" compared in upper case.
bool FormatoDataAceito(std::string_view formato);

} // namespace vesk
