/*
 * Writes the line that closes a court-annex code group. The year selects the number field and the
 * totals body together, because the field's width decides how many blanks must end the line. The
 * counter advances before the write, even if that fails.
 */
#include "vesk2010/layout/registros/RegistroTipo9.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/model/declaracao/VeskAnexo.h"
#include "vesk2010/model/itens/VeskItem.h"

namespace vesk {

using namespace ConvencoesCampo;

std::string TRegistroTipo9::MontaLinhaTotais(std::string_view codigo, std::int32_t quantidadeLinhas,
                                             const TAcumuladoresCodigo& acumuladores) {
  std::string corpo;
  // The process number ends at column 26, which leaves 730 - 26 = 704 characters: 4 + 8 + 67 + 39
  // x 15 + 40.
  corpo.reserve(LeiauteDeclaracao::TamanhoLinha - 26);
  AcrescentaTexto(corpo, codigo, 4);               // 27-30
  AcrescentaContagem(corpo, quantidadeLinhas, 8);  // 31-38
  AcrescentaBrancos(corpo, 67);                    // 39-105
  AcrescentaSomas(corpo, acumuladores);            // 106-690
  AcrescentaBrancos(corpo, 40);                    // 691-730
  return corpo;
}

std::uint16_t TRegistroTipo9::GravaLinha(const TVeskItem& item, std::uint32_t& crc, std::int32_t quantidadeLinhas,
                                         const TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas,
                                         ArquivoTexto& texto, std::string_view codigo) {
  ++contadorLinhas;
  const std::string numero = item.Fonte().ObtemContribuinte().ObtemNi();
  // MontaLinhaTotais here hides the inherited one, so each call names its class. 9 + 17 + 704 and
  // 9 + 14 + 707 both make 730; a mixed pair would miss that by 3.
  const std::string linha =
      item.Vesk().ObtemAnoApos2005()
          ? MontaLinha(contadorLinhas, '9', CampoProcesso(numero),
                       TRegistroTipo9::MontaLinhaTotais(codigo, quantidadeLinhas, acumuladores))
          : MontaLinha(contadorLinhas, '9', CampoNiAnexo(numero),
                       TRegistroTipo3::MontaLinhaTotais(codigo, quantidadeLinhas, acumuladores));
  return LeiauteDeclaracao::GravaLinhaCRC(texto, linha, crc) ? 0 : 180;
}

} // namespace vesk
