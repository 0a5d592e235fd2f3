#pragma once
// Small helpers shared by the exports: path checks, folder preparation, the
// ten-digit number text and the library's own message boxes (no owner
// window, captioned "Erro" or "Informação").

#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vesknet {

bool validaCaminho(std::string_view caminho);
// Makes sure the folders of a path exist (ehArquivo: its last component is a
// file name). Shows its own message when a folder cannot be made.
bool preparaPasta(const std::string& caminho, bool ehArquivo);
std::string numeroDezDigitos(std::uint32_t valor);
void mostraErroArquivo(int causa, std::string_view arquivo);
// A write that did not reach the disk (errno erro): "Disco cheio." when the
// disk or the file size limit is full, the access error of the file
// otherwise. The run then fails; it is not a cancel. One box per run.
void falhaGravacao(int erro, std::string_view arquivo);

// A stored path ("C:\PASTA\X", CP1252) as a local path, found without regard to case.
std::filesystem::path caminhoLocal(std::string_view caminho);

// Text after the last backslash.
std::string nomeDoArquivo(std::string_view caminho);
// Text before the last backslash (the whole text when there is none).
std::string pastaDoCaminho(std::string_view caminho);

// Message text from a UTF-8 literal with "%s", "%d" and "%c" filled in order.
QString texto(const char* utf8);
QString texto(const char* utf8, std::string_view s);
QString textoNumero(const char* utf8, long long n);
QString textoNumeroLetra(const char* utf8, long long n, char letra);
QString textoNumeroCaminho(const char* utf8, long long n, std::string_view caminho);

// Error box (OK or the given buttons); answers the pressed button's result.
int caixaErro(const QString& text, std::uint16_t buttons = 0);
int caixaInformacao(const QString& text, std::uint16_t buttons = 0);

} // namespace vesknet
