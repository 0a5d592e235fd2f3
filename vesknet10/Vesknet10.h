#pragma once
// Exports of the compression and checksum library libvesknet10.so. Strings
// are zero-terminated CP1252; the caller owns every buffer. Packing and
// unpacking exports answer 1 done, 0 failed, 2 cancelled.

#include <cstdint>

extern "C" {

// Percentage 0..100 of the running operation.
typedef void (*VeskProgresso)(std::int32_t percentual);

// Queues a file for the next packing export; upper-cases the caller's buffer.
std::int32_t AdicionaArquivo(char* caminho);
// Raw CRC-32 register update (no inversion); neither pointed value changes.
std::uint32_t CalculaCRC32(const std::uint8_t* dados, const std::uint32_t* tamanho, const std::uint32_t* inicial);
void CancelarCompressao(void);
std::uint32_t ObtemCRCDeclaracao(void);
std::int32_t ObtemQtdVolumes(void);
VeskProgresso SetaGaugeTransmissao(VeskProgresso callback);
std::int32_t LibMain(void* modulo, std::uint32_t, std::uint32_t, std::uint32_t);

std::int32_t Comprimir(const char* arquivo, VeskProgresso callback);
std::int32_t Descomprimir(const char* arquivo, const char* pastaDestino, VeskProgresso callback);
// caminho: buffer of at least 376 bytes; receives the name of volume 1.
// cabecalho: the 376-byte header record, or null to take it from the text.
std::int32_t ComprimirVesk(char* caminho, VeskProgresso callback, const char* cabecalho);
std::int32_t ComprimirVeskSemCabecalho(char* caminho, VeskProgresso callback, const char* cabecalho);
std::int32_t DescomprimirVesk(const char* arquivo, const char* pastaDestino, VeskProgresso callback);
std::int32_t DescomprimirReciboVesk(const char* arquivo, const char* pastaDestino, VeskProgresso callback);
// 0 done, 1 failed, 8 cancelled; resultado receives "0", "1" or "5016".
std::int32_t Validacao(const char* arquivo, const char* arquivoSaida, std::int32_t, char* crc1, char* crc2,
                       char* resultado, std::int32_t);
}

// Reader of older containers, exported under its namespace-qualified names.
namespace LEGADO {
std::uint32_t CalculaCRC(char* caminho);
void RequerDiscoVazio(std::int32_t requer);
void SetaCRC(double valor);
std::int32_t EhMultiVolume(char* caminho);
std::int32_t DescomprimirLegado(char* arquivo, char* pastaDestino, std::int32_t decodifica);
void PreservaDiretorio(std::int32_t preserva);
} // namespace LEGADO
