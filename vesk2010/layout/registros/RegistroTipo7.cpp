/*
 * Builds and writes the line that opens a court-annex source. GravaLinha advances the shared
 * counter, picks the process or the lawyer builder by the declaration's year, and hands the
 * finished line to the writer with the running CRC. The process builder also changes the model, as
 * it may clear the lawyer and has the layout version recomputed, so its source cannot be const.
 */
#include "vesk2010/layout/registros/RegistroTipo7.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/declaracao/Vesk.h"

namespace vesk {

using namespace ConvencoesCampo;

std::string TRegistroTipo7::MontaLinhaProcesso(TAnexoFC& fonte, std::int32_t numeroLinha) {
  TAdvogadoAnexo& advogado = fonte.Advogado();
  // Clearing has to precede the reads of number and name below, or a name left behind would still
  // reach columns 80-139.
  if (advogado.ObtemNiFormatado().empty()) advogado.Limpa();
  TVesk& vesk = fonte.Vesk();
  // Computed before column 27 is built, which depends on it: up to version 5 the column is blank,
  // from 6 it tells the court kind.
  vesk.CalculaVersaoLeiaute();

  std::string linha;
  LeiauteDeclaracao::IniciaLinha(linha, numeroLinha, '7');
  linha += CampoProcesso(fonte.ObtemContribuinte().ObtemNi());  // 10-26
  if (vesk.ObtemVersaoLeiaute() <= 5) linha += ' ';             // 27
  else linha += fonte.TipoJustica == 0 ? '1' : '2';
  AcrescentaBrancos(linha, 37);                                 // 28-64
  const std::string ni = NiComDV(advogado.ObtemNi());
  if (ni.empty()) {
    AcrescentaBrancos(linha, 15);                               // 65-79
  } else {
    // The kind digit and 14 characters fill the 15 columns; an 11-digit CPF gets "000" in front, 3
    // + 11 = 14.
    const bool cpf = ni.size() == 11;
    linha += cpf ? '1' : '2';                                   // 65
    AcrescentaTexto(linha, cpf ? "000" + ni : ni, 14);          // 66-79
  }
  AcrescentaNome(linha, advogado.Nome.ObtemTexto(), true);      // 80-139
  LeiauteDeclaracao::CompletaLinha(linha);                      // 140-730
  return linha;
}

std::string TRegistroTipo7::MontaLinhaAdvogado(const TAnexoFC& fonte, std::int32_t numeroLinha) const {
  const TContribuinte& identidade = fonte.ObtemContribuinte();
  const std::string ni = NiComDV(identidade.ObtemNi());
  const bool cpf = ni.size() == 11;
  std::string linha;
  LeiauteDeclaracao::IniciaLinha(linha, numeroLinha, '7');
  linha += CampoNiAnexo(ni);                                    // 10-23
  AcrescentaBrancos(linha, 10);                                 // 24-33
  linha += cpf ? '1' : '2';                                     // 34
  AcrescentaBrancos(linha, 8);                                  // 35-42
  AcrescentaNome(linha, identidade.Nome.ObtemTexto(), cpf);     // 43-102
  LeiauteDeclaracao::CompletaLinha(linha);                      // 103-730
  return linha;
}

std::uint16_t TRegistroTipo7::GravaLinha(TAnexoFC& fonte, std::uint32_t& crc, ArquivoTexto& texto,
                                         std::int32_t& contadorLinhas) {
  ++contadorLinhas;
  const std::string linha = fonte.Vesk().ObtemAnoApos2005() ? MontaLinhaProcesso(fonte, contadorLinhas)
                                                            : MontaLinhaAdvogado(fonte, contadorLinhas);
  return LeiauteDeclaracao::GravaLinhaCRC(texto, linha, crc) ? 0 : 180;
}

} // namespace vesk
