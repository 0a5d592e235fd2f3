#pragma once
// The frame every line of the declaration text shares: 730 CP1252 bytes and
// CR LF, the line number in columns 1-8 and the record type in column 9; and
// the running CRC-32 of the text as written, line and line end apart.

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

class ArquivoTexto;

namespace LeiauteDeclaracao {

constexpr int TamanhoLinha = 730;
constexpr std::string_view FimLinha = "\r\n";
// The running CRC starts with every bit set and is inverted once the text is
// complete.
constexpr std::uint32_t CRCInicial = 0xFFFFFFFFu;

// Columns 1-9 of a new line: the line number zero-filled to 8 digits and the
// record type. Replaces what linha held.
void IniciaLinha(std::string& linha, std::int32_t numeroLinha, char tipoRegistro);
// Pads a line with blanks to the full width (a longer one is cut).
void CompletaLinha(std::string& linha);

// Writes one line and its CR LF; false when the write failed. The event
// queue is pumped (throttled) as for every line the programs write.
bool GravaLinhaTexto(ArquivoTexto& texto, std::string_view linha);
// Feeds the running CRC with the line and then with CR LF.
void AlimentaCRC(std::uint32_t& crc, std::string_view linha);
// Writes the line (false when that failed) and feeds the CRC in any case.
bool GravaLinhaCRC(ArquivoTexto& texto, std::string_view linha, std::uint32_t& crc);

// The final CRC: all bits of the running value inverted, 0 to 4294967295.
constexpr std::uint32_t FinalizaCRC(std::uint32_t crc) { return ~crc; }
// The final CRC as the receipt settings carry it: ten digits, zero-filled.
std::string FormataCRC(std::uint32_t crcFinal);

} // namespace LeiauteDeclaracao

// One update step of the running CRC through the compression library's
// export: the characters, their length and the running value (no inversion).
std::uint32_t CalculaCRCLinha(std::string_view texto, std::uint32_t crc);

} // namespace vesk
