#include "gdlumo/lumoval/LumoVal.h"

#include "gdlumo/lumoval/Sha256.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Offset and length of the hash slot: columns 519-550 of the trailer, just
// before the final line end.
constexpr long kRecuoSlot = 34;
constexpr long kTamanhoSlot = 32;

struct FechaArquivo {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// SHA-256 of the file without the slot, cut to 128 bits; false when the file
// cannot be read whole.
bool calculaHash(const std::string& caminho, std::array<std::uint8_t, 32>& resumo) {
  std::unique_ptr<std::FILE, FechaArquivo> arquivo(std::fopen(caminho.c_str(), "rb"));
  if (!arquivo) return false;
  if (std::fseek(arquivo.get(), 0, SEEK_END) != 0) return false;
  const long tamanho = std::ftell(arquivo.get());
  if (tamanho < 0 || std::fseek(arquivo.get(), 0, SEEK_SET) != 0) return false;
  // A file too short to hold a slot is hashed whole.
  const long inicioSlot = tamanho >= kRecuoSlot ? tamanho - kRecuoSlot : tamanho;
  const long fimSlot = tamanho >= kRecuoSlot ? inicioSlot + kTamanhoSlot : tamanho;

  gdlumo::Sha256 sha;
  std::vector<char> bloco(1 << 16);
  long posicao = 0;
  while (posicao < tamanho) {
    const std::size_t lidos = std::fread(bloco.data(), 1, bloco.size(), arquivo.get());
    if (lidos == 0) return false;
    const long fim = posicao + static_cast<long>(lidos);
    // The part of this piece before the slot, then the part after it.
    if (posicao < inicioSlot) sha.add(bloco.data(), static_cast<std::size_t>(std::min(fim, inicioSlot) - posicao));
    if (fim > fimSlot) {
      const long de = std::max(posicao, fimSlot);
      sha.add(bloco.data() + (de - posicao), static_cast<std::size_t>(fim - de));
    }
    posicao = fim;
  }
  if (std::ferror(arquivo.get())) return false;
  resumo = sha.finish();
  return true;
}

} // namespace

extern "C" void hashFileGenerate(const char* path, char* out) {
  if (out == nullptr) return;
  out[0] = '\0';
  if (path == nullptr) return;
  // The path must end within its buffer.
  const std::size_t tamanho = strnlen(path, gdlumo::kTamanhoCaminhoHash);
  if (tamanho == 0 || tamanho == static_cast<std::size_t>(gdlumo::kTamanhoCaminhoHash)) return;
  std::array<std::uint8_t, 32> resumo{};
  try {
    if (!calculaHash(std::string(path, tamanho), resumo)) return;
  } catch (...) {
    return; // nothing may cross the C boundary
  }
  static const char kHex[] = "0123456789ABCDEF";
  for (int i = 0; i < gdlumo::kTamanhoHash / 2; ++i) {
    out[2 * i] = kHex[resumo[static_cast<std::size_t>(i)] >> 4];
    out[2 * i + 1] = kHex[resumo[static_cast<std::size_t>(i)] & 0x0F];
  }
  out[gdlumo::kTamanhoHash] = '\0';
}
