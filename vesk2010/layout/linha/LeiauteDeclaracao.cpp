/*
 * Frames, writes and checksums the lines of the text. A line begins with IniciaLinha, receives its
 * fields, and is padded by CompletaLinha before it is written. The same running CRC must be passed
 * through all lines in order.
 */
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"

#include "vesk2010/model/comum/Utilitarios.h"
#include "vesknet10/Vesknet10.h"

#include <cstdio>

namespace vesk {

std::uint32_t CalculaCRCLinha(std::string_view texto, std::uint32_t crc) {
  const auto tamanho = static_cast<std::uint32_t>(texto.size());
  return CalculaCRC32(reinterpret_cast<const std::uint8_t*>(texto.data()), &tamanho, &crc);
}

namespace LeiauteDeclaracao {

void IniciaLinha(std::string& linha, std::int32_t numeroLinha, char tipoRegistro) {
  linha.clear();
  linha.reserve(TamanhoLinha);
  char numero[16];
  // The width of 8 is a minimum, so the record type stays in column 9 only for line numbers up to
  // 99999999.
  const int n = std::snprintf(numero, sizeof numero, "%08d", static_cast<int>(numeroLinha));
  linha.append(numero, static_cast<std::size_t>(n));
  linha.push_back(tipoRegistro);
}

void CompletaLinha(std::string& linha) { linha.resize(TamanhoLinha, ' '); }

bool GravaLinhaTexto(ArquivoTexto& texto, std::string_view linha) { return GravaLinha(texto, linha); }

void AlimentaCRC(std::uint32_t& crc, std::string_view linha) {
  crc = CalculaCRCLinha(linha, crc);
  crc = CalculaCRCLinha(FimLinha, crc);
}

bool GravaLinhaCRC(ArquivoTexto& texto, std::string_view linha, std::uint32_t& crc) {
  const bool ok = GravaLinhaTexto(texto, linha);
  AlimentaCRC(crc, linha);
  return ok;
}

std::string FormataCRC(std::uint32_t crcFinal) {
  char texto[16];
  // Ten digits hold the largest 32-bit value, 4294967295; 123 becomes "0000000123".
  std::snprintf(texto, sizeof texto, "%010u", static_cast<unsigned>(crcFinal));
  return texto;
}

} // namespace LeiauteDeclaracao

} // namespace vesk
