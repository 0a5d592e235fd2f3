/*
 * Writes the line that opens a fund or club, using one check-digit form of its number for the
 * line, the fund-root list kept in estado and the masked receipt key.
 */
#include "vesk2010/layout/registros/RegistroTipo4.h"

#include "vesk2010/layout/linha/ConvencoesCampo.h"
#include "vesk2010/layout/linha/EstadoGeracao.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/declaracao/VeskAnexo.h"

#include "platform/files/IniFile.h"

namespace vesk {

using namespace ConvencoesCampo;

std::uint16_t TRegistroTipo4::GravaLinha(const TVeskAnexo& fonte, std::uint32_t& crc, platform::IniFile& recibo,
                                         TEstadoGeracao& estado, ArquivoTexto& texto) {
  const std::int32_t numero = ++estado.ContadorLinhas;
  const TContribuinte& identidade = fonte.ObtemContribuinte();
  const std::string ni = NiComDV(identidade.ObtemNi());
  estado.AdicionaRaizFundo(ni);
  // An 11-character number is a CPF; any other length, empty included, is laid out as an
  // organisation's name.
  const bool pessoaFisica = ni.size() == 11;

  std::string linha;
  LeiauteDeclaracao::IniciaLinha(linha, numero, '4');
  linha += CampoNi(ni);                                           // 10-23
  AcrescentaBrancos(linha, 19);                                   // 24-42
  AcrescentaNome(linha, identidade.Nome.ObtemTexto(), pessoaFisica);  // 43-102
  LeiauteDeclaracao::CompletaLinha(linha);                        // 103-730

  // Contagem moves on each call, so the third call on a fresh object uses key "CNPJ3". The line's
  // result is held, not returned at once, because the receipt key must follow a failed line too.
  const std::string n = std::to_string(++Contagem);
  const std::uint16_t resultado = LeiauteDeclaracao::GravaLinhaCRC(texto, linha, crc) ? 0 : 180;
  std::string mascarado = ni;
  TNi::FormataPorTamanho(mascarado);
  // A refused key is told by the one who packs the receipt (recibo.failure()).
  if (!recibo.write("Anexos", "CNPJ" + n, mascarado)) return 180;
  return resultado;
}

} // namespace vesk
