/*
 * Writes the closing line of a fund's code group by joining the fund's number to the totals body
 * inherited from TRegistroTipo3, whose layout is used unchanged.
 */
#include "vesk2010/layout/registros/RegistroTipo6.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/declaracao/VeskAnexo.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

std::uint16_t TRegistroTipo6::GravaLinha(const TVeskItem& item, std::uint32_t& crc, std::int32_t quantidadeLinhas,
                                         const TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas,
                                         ArquivoTexto& texto, std::string_view codigo) {
  // Counted before the write, so a failed line still uses up its number: 41 becomes 42 and stays
  // there.
  ++contadorLinhas;
  const std::string linha =
      MontaLinha(contadorLinhas, '6', ConvencoesCampo::CampoNi(item.Fonte().ObtemContribuinte().ObtemNi()),
                 MontaLinhaTotais(codigo, quantidadeLinhas, acumuladores));
  return LeiauteDeclaracao::GravaLinhaCRC(texto, linha, crc) ? 0 : 180;
}

} // namespace vesk
