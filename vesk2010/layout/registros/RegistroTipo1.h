#pragma once
// Record type 1 of the declaration text: the declarant, always the first
// line of a declaration. The writer also fills part of the receipt
// settings. Court and fund annex lines (types 4 and 7) derive from it.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class IniFile;
}

namespace vesk {

class ArquivoTexto;
class TVesk;

class TRegistroTipo1 {
public:
  // Writes the declarant line and then, whatever the write's outcome, the
  // receipt settings keys of the declaration; 0, or 180 when the line could
  // not be written or a key was refused (recibo.failure() says why; the
  // keys after it are not written). ordemCnpj, the CNPJ order chosen for the generation, is
  // not used by this record.
  std::uint16_t GravaLinha(TVesk& vesk, ArquivoTexto& texto, std::string_view reciboAnterior, int ordemCnpj,
                           platform::IniFile& recibo, std::uint32_t& crc, std::int32_t& contadorLinhas);
  // The 730 columns of a declarant line with the given line number.
  std::string MontaLinha(TVesk& vesk, std::int32_t numeroLinha, std::string_view reciboAnterior);

  // Column 42 (ostensible partner of a silent partnership): the trimmed
  // indicator against the calendar year and the special situation.
  static bool ValidaSocioOstensivo(std::string_view indicador, bool situacaoEspecial, int ano);

  // Type-1 lines of type "R" and of any other type written by this object.
  std::int32_t ContagemRetificadoras = 0;
  std::int32_t ContagemOriginais = 0;
  // Column 36 as the reading side finds it.
  bool IndicadorValoresJudiciais = false;
  bool IndicadorJudicialValido = false;
  // Column 33 of the last line written: '1' or '2'.
  char Situacao = ' ';
};

} // namespace vesk
