#pragma once
// Record type 3 of the declaration text: closes each withholding-code group
// of the declarant's own source with the number of its beneficiary lines
// and, month by month, the sums of their three amount columns. Fund/club
// (type 6) and court (type 9) totals derive from it.

#include "vesk2010/layout/linha/EstadoGeracao.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

class ArquivoTexto;
class TVesk;

class TRegistroTipo3 {
public:
  // 0, or 180 when the line could not be written.
  std::uint16_t GravaLinha(const TVesk& vesk, std::uint32_t& crc, std::int32_t quantidadeLinhas,
                           const TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas,
                           ArquivoTexto& texto, std::string_view codigo);
  // Columns 24-730: the code, the count zero-filled to 8, 67 blanks, the
  // 39 sums of the first three accumulator series, 43 blanks.
  static std::string MontaLinhaTotais(std::string_view codigo, std::int32_t quantidadeLinhas,
                                      const TAcumuladoresCodigo& acumuladores);

protected:
  // The whole line: number, record type, columns 10-23, the totals body.
  static std::string MontaLinha(std::int32_t numeroLinha, char tipoRegistro, const std::string& campoFonte,
                                const std::string& corpo);
  // The 39 sums of the first three series, month by month.
  static void AcrescentaSomas(std::string& linha, const TAcumuladoresCodigo& acumuladores);
};

} // namespace vesk
