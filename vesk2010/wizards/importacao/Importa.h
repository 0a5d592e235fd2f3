#pragma once
// The declarant page of the import wizard as it was first filled from the
// file, so that a later change of the year can bring the file's answers back.

#include <string>

namespace vesk {

class TImporta {
public:
  std::string Ano;                   // calendar year selected when the page was filled
  bool Depositario = false;          // court-depositary answer after filling
  bool AdministradorFundos = false;  // fund/club-administrator answer after filling
  int Natureza = 8;                  // code of the declaration's nature after filling
  bool Existia = false;              // the catalogue held the declarant and year
};

} // namespace vesk
