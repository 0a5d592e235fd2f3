#pragma once
// Record type 9 of the declaration text: closes each withholding-code group
// of a court-annex source with the number of its type-8 lines and their
// monthly column sums. Process form from calendar year 2006 (the process
// number in columns 10-26), lawyer form before (the type-3 layout).

#include "vesk2010/layout/registros/RegistroTipo3.h"

namespace vesk {

class TVeskItem;

class TRegistroTipo9 : public TRegistroTipo3 {
public:
  // The item's source gives columns 10-23 or 10-26. 0 or 180.
  std::uint16_t GravaLinha(const TVeskItem& item, std::uint32_t& crc, std::int32_t quantidadeLinhas,
                           const TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas,
                           ArquivoTexto& texto, std::string_view codigo);
  // Columns 27-730 of the process form: the type-3 body with 40 final
  // blanks.
  static std::string MontaLinhaTotais(std::string_view codigo, std::int32_t quantidadeLinhas,
                                      const TAcumuladoresCodigo& acumuladores);
};

} // namespace vesk
