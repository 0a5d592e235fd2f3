/*
 * Reads and writes the fields of the volume header and the entry record directly in their byte
 * arrays, so the layout does not depend on the machine's byte order. Numbers pass through leLE and
 * gravaLE, lowest byte first, and forma_ picks the width and place of the fields that differ
 * between the two forms.
 */
#include "vesknet10/Registros.h"

#include <cstring>

namespace vesknet {
namespace {

// Starts at the highest byte: 01 02 gives 2, then 2 * 256 + 1 = 513.
std::uint64_t leLE(const std::uint8_t* p, int n) {
  std::uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Bytes of v beyond n are dropped, so four-byte fields need values under 2^32.
void gravaLE(std::uint8_t* p, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i, v >>= 8) p[i] = static_cast<std::uint8_t>(v);
}

} // namespace

void CabecalhoVolume::inicializa(std::uint64_t total) {
  bytes_.fill(0);
  bytes_[0] = 6;
  std::memcpy(bytes_.data() + 1, "WQHCMP", 6);
  defineVolume(1);
  defineTotal(total);
  defineAno(kAnoFormato);
}

bool CabecalhoVolume::magicaValida() const { return bytes_[0] == 6 && std::memcmp(bytes_.data() + 1, "WQHCMP", 6) == 0; }

std::uint16_t CabecalhoVolume::volume() const { return static_cast<std::uint16_t>(leLE(bytes_.data() + 12, 2)); }
void CabecalhoVolume::defineVolume(std::uint16_t n) { gravaLE(bytes_.data() + 12, n, 2); }

std::uint64_t CabecalhoVolume::total() const { return leLE(bytes_.data() + 19, forma_ == Forma::Longa ? 8 : 4); }
void CabecalhoVolume::defineTotal(std::uint64_t total) { gravaLE(bytes_.data() + 19, total, forma_ == Forma::Longa ? 8 : 4); }

// The year follows the total, at 19 + 8 = 27 or 19 + 4 = 23.
std::int32_t CabecalhoVolume::ano() const {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(leLE(bytes_.data() + (forma_ == Forma::Longa ? 27 : 23), 4)));
}
void CabecalhoVolume::defineAno(std::int32_t ano) {
  gravaLE(bytes_.data() + (forma_ == Forma::Longa ? 27 : 23), static_cast<std::uint32_t>(ano), 4);
}

std::string RegistroEntrada::nome() const {
  // Ends at the length byte, the field's 32 bytes or the first zero, whichever comes first.
  std::size_t n = std::min<std::size_t>(bytes_[0], 32);
  const char* p = reinterpret_cast<const char*>(bytes_.data() + 1);
  return std::string(p, strnlen(p, n));
}

void RegistroEntrada::defineNome(std::string_view nome) {
  // Cutting first keeps both the length byte and the copy within the field.
  nome = nome.substr(0, kMaxNome);
  bytes_[0] = static_cast<std::uint8_t>(nome.size());
  std::memset(bytes_.data() + 1, 0, 32);
  std::memcpy(bytes_.data() + 1, nome.data(), nome.size());
}

std::uint64_t RegistroEntrada::tamanhoOriginal() const { return leLE(bytes_.data() + 35, forma_ == Forma::Longa ? 8 : 4); }
void RegistroEntrada::defineTamanhoOriginal(std::uint64_t n) { gravaLE(bytes_.data() + 35, n, forma_ == Forma::Longa ? 8 : 4); }

std::uint32_t RegistroEntrada::crc() const { return static_cast<std::uint32_t>(leLE(bytes_.data() + offCrc(), 4)); }
void RegistroEntrada::defineCrc(std::uint32_t crc) { gravaLE(bytes_.data() + offCrc(), crc, 4); }

std::int64_t RegistroEntrada::fimTrecho() const {
  if (forma_ == Forma::Longa) return static_cast<std::int64_t>(leLE(bytes_.data() + offFim(), 8));
  // The sign comes from 32 bits: FF FF FF FF reads as -1, which descomprime refuses.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(leLE(bytes_.data() + offFim(), 4)));
}
void RegistroEntrada::defineFimTrecho(std::int64_t fim) {
  gravaLE(bytes_.data() + offFim(), static_cast<std::uint64_t>(fim), forma_ == Forma::Longa ? 8 : 4);
}

bool nomeArmazenadoSeguro(std::string_view nome) {
  if (nome.empty() || nome == "." || nome == "..") return false;
  // As unsigned char, accented bytes above 127 do not turn negative and fail c < 32.
  for (unsigned char c : nome)
    if (c < 32 || c == '\\' || c == '/' || c == ':') return false;
  return true;
}

} // namespace vesknet
