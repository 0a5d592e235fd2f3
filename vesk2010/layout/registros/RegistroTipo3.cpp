/*
 * Writes the totals line of a code from the sums gathered while its beneficiary lines were
 * written. The body, columns 24 to 730, is built apart from the start of the line, so the same
 * body can follow another record type or source field. GravaLinha joins the two and writes the
 * line with the CRC; it does not clear the sums, so that is left to the caller before the next
 * code.
 */
#include "vesk2010/layout/registros/RegistroTipo3.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/declaracao/Vesk.h"

namespace vesk {

using namespace ConvencoesCampo;

void TRegistroTipo3::AcrescentaSomas(std::string& linha, const TAcumuladoresCodigo& acumuladores) {
  // Month outside, series inside: the same order as the beneficiary lines, so each total stands in
  // the columns it adds up.
  for (int mes = 1; mes <= 13; ++mes)
    for (int serie = 0; serie < 3; ++serie) AcrescentaTotal(linha, acumuladores(serie, mes));
}

std::string TRegistroTipo3::MontaLinhaTotais(std::string_view codigo, std::int32_t quantidadeLinhas,
                                             const TAcumuladoresCodigo& acumuladores) {
  std::string corpo;
  // 23 is the start of the line left to MontaLinha: nine columns of number and type and fourteen
  // of source. The parts below add up to the rest, 4 + 8 + 67 + 585 + 43 = 707.
  corpo.reserve(LeiauteDeclaracao::TamanhoLinha - 23);
  AcrescentaTexto(corpo, codigo, 4);            // 24-27
  AcrescentaContagem(corpo, quantidadeLinhas, 8);  // 28-35
  AcrescentaBrancos(corpo, 67);                 // 36-102
  AcrescentaSomas(corpo, acumuladores);         // 103-687
  AcrescentaBrancos(corpo, 43);                 // 688-730
  return corpo;
}

std::string TRegistroTipo3::MontaLinha(std::int32_t numeroLinha, char tipoRegistro, const std::string& campoFonte,
                                       const std::string& corpo) {
  std::string linha;
  LeiauteDeclaracao::IniciaLinha(linha, numeroLinha, tipoRegistro);
  // The source field must be fourteen characters wide, or the whole body shifts out of its
  // columns.
  linha += campoFonte;
  linha += corpo;
  LeiauteDeclaracao::CompletaLinha(linha);
  return linha;
}

std::uint16_t TRegistroTipo3::GravaLinha(const TVesk& vesk, std::uint32_t& crc, std::int32_t quantidadeLinhas,
                                         const TAcumuladoresCodigo& acumuladores, std::int32_t& contadorLinhas,
                                         ArquivoTexto& texto, std::string_view codigo) {
  ++contadorLinhas;
  const std::string linha = MontaLinha(contadorLinhas, '3', CampoNi(vesk.ObtemContribuinte().ObtemNi()),
                                       MontaLinhaTotais(codigo, quantidadeLinhas, acumuladores));
  return LeiauteDeclaracao::GravaLinhaCRC(texto, linha, crc) ? 0 : 180;
}

} // namespace vesk
