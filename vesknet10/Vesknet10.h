#pragma once
// Exports of the compression and checksum library libvesknet10.so. Strings
// are zero-terminated CP1252; the caller owns every buffer. Packing and
// unpacking exports answer 1 done, 0 failed, 2 cancelled.

#include <cstdint>

// The library is built with hidden symbols; these are its exports.
#define VESKNET_EXPORT __attribute__((visibility("default")))

extern "C" {

// Percentage 0..100 of the running operation.
typedef void (*VeskProgresso)(std::int32_t percentual);

// Queues a file for the next packing export; upper-cases the caller's buffer.
VESKNET_EXPORT std::int32_t AdicionaArquivo(char* caminho);
// Raw CRC-32 register update (no inversion); neither pointed value changes.
VESKNET_EXPORT std::uint32_t CalculaCRC32(const std::uint8_t* dados, const std::uint32_t* tamanho, const std::uint32_t* inicial);
VESKNET_EXPORT void CancelarCompressao(void);
VESKNET_EXPORT std::uint32_t ObtemCRCDeclaracao(void);
VESKNET_EXPORT std::int32_t ObtemQtdVolumes(void);
VESKNET_EXPORT VeskProgresso SetaGaugeTransmissao(VeskProgresso callback);
VESKNET_EXPORT std::int32_t LibMain(void* modulo, std::uint32_t, std::uint32_t, std::uint32_t);

VESKNET_EXPORT std::int32_t Comprimir(const char* arquivo, VeskProgresso callback);
VESKNET_EXPORT std::int32_t Descomprimir(const char* arquivo, const char* pastaDestino, VeskProgresso callback);
// caminho: buffer of at least 376 bytes; receives the name of volume 1.
// cabecalho: the 376-byte header record, or null to take it from the text.
VESKNET_EXPORT std::int32_t ComprimirVesk(char* caminho, VeskProgresso callback, const char* cabecalho);
VESKNET_EXPORT std::int32_t ComprimirVeskSemCabecalho(char* caminho, VeskProgresso callback, const char* cabecalho);
VESKNET_EXPORT std::int32_t DescomprimirVesk(const char* arquivo, const char* pastaDestino, VeskProgresso callback);
VESKNET_EXPORT std::int32_t DescomprimirReciboVesk(const char* arquivo, const char* pastaDestino, VeskProgresso callback);
// 0 done, 1 failed, 8 cancelled; resultado receives "0", "1" or "5016".
VESKNET_EXPORT std::int32_t Validacao(const char* arquivo, const char* arquivoSaida, std::int32_t, char* crc1, char* crc2,
                       char* resultado, std::int32_t);
}

// Reader of older containers, exported under its namespace-qualified names.
namespace LEGADO {
VESKNET_EXPORT std::uint32_t CalculaCRC(char* caminho);
VESKNET_EXPORT void RequerDiscoVazio(std::int32_t requer);
VESKNET_EXPORT void SetaCRC(double valor);
VESKNET_EXPORT std::int32_t EhMultiVolume(char* caminho);
VESKNET_EXPORT std::int32_t DescomprimirLegado(char* arquivo, char* pastaDestino, std::int32_t decodifica);
VESKNET_EXPORT void PreservaDiretorio(std::int32_t preserva);
} // namespace LEGADO
