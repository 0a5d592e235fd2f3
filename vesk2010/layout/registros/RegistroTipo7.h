#pragma once
// Record type 7 of the declaration text: opens a source of the court-decision
// annex. From calendar year 2006 the process form (process number, court
// kind and the process's lawyer or law firm); up to 2005 the lawyer form
// (the lawyer or law firm itself is the source).

#include "vesk2010/layout/registros/RegistroTipo1.h"

namespace vesk {

class TAnexoFC;

class TRegistroTipo7 : public TRegistroTipo1 {
public:
  // Increments the line counter, writes the line and feeds the CRC even when
  // the write failed: 0, or 180. A lawyer without a number is cleared first,
  // so that no name travels without its number.
  std::uint16_t GravaLinha(TAnexoFC& fonte, std::uint32_t& crc, ArquivoTexto& texto, std::int32_t& contadorLinhas);
  std::string MontaLinhaProcesso(TAnexoFC& fonte, std::int32_t numeroLinha);
  std::string MontaLinhaAdvogado(const TAnexoFC& fonte, std::int32_t numeroLinha) const;
};

} // namespace vesk
