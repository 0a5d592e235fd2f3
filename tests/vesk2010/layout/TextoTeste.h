#pragma once
// What the declaration-text tests share: a program folder of their own with
// its data folder, reading a written text back line by line, and zlib's
// CRC-32 of a whole file as the oracle of the running checksum.

#include "platform/files/Paths.h"
#include "support/TestSupport.h"

#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace textoteste {

namespace fs = std::filesystem;

// A temporary program folder with its DADOS, restored at the end.
class PastaPrograma {
public:
  PastaPrograma() : antes_(platform::programFolder()) {
    fs::create_directories(dir_ / "DADOS");
    platform::setProgramFolder(dir_.path());
  }
  ~PastaPrograma() { platform::setProgramFolder(antes_); }
  fs::path Caminho() const { return dir_.path(); }
  fs::path Dados() const { return dir_ / "DADOS"; }

private:
  testsupport::TempDir dir_;
  fs::path antes_;
};

// The lines of a text that must end every line with CR LF; a line without
// its CR LF (or a stray LF) fails the calling test through ok.
inline std::vector<std::string> Linhas(const std::string& conteudo, bool* ok = nullptr) {
  std::vector<std::string> linhas;
  bool bom = true;
  std::size_t inicio = 0;
  while (inicio < conteudo.size()) {
    const std::size_t fim = conteudo.find("\r\n", inicio);
    if (fim == std::string::npos) {
      bom = false;
      linhas.push_back(conteudo.substr(inicio));
      break;
    }
    linhas.push_back(conteudo.substr(inicio, fim - inicio));
    if (linhas.back().find('\n') != std::string::npos) bom = false;
    inicio = fim + 2;
  }
  if (ok) *ok = bom;
  return linhas;
}

inline std::uint32_t CrcZlib(const std::string& conteudo) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(conteudo.data()), static_cast<uInt>(conteudo.size()));
  return static_cast<std::uint32_t>(crc);
}

// Columns a..b (1-based, inclusive) of a line.
inline std::string Col(const std::string& linha, int a, int b) {
  return linha.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

inline std::string Brancos(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
inline std::string Zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

} // namespace textoteste
