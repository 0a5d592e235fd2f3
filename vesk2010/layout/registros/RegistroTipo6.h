#pragma once
// Record type 6 of the declaration text: closes each withholding-code group
// of a fund or club with the totals of its type-5 lines.

#include "vesk2010/layout/registros/RegistroTipo3.h"

namespace vesk {

class TVeskItem;

class TRegistroTipo6 : public TRegistroTipo3 {
public:
  // The item's source (the fund or club) gives columns 10-23. 0 or 180.
  std::uint16_t GravaLinha(const TVeskItem& item, std::uint32_t& crc, std::int32_t quantidadeLinhas,
                           const TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas,
                           ArquivoTexto& texto, std::string_view codigo);
};

} // namespace vesk
