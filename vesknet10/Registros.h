#pragma once
// The two fixed records of the container: the volume header that opens every
// volume (after the header record of a delivery file) and the entry that
// opens every piece of stored data. Both come in a long form and in the short
// form of older containers. Integers are little-endian.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesknet {

enum class Forma { Longa, Curta };

class CabecalhoVolume {
public:
  static constexpr std::size_t kLonga = 31, kCurta = 27;
  static constexpr std::int32_t kAnoFormato = 2010;

  explicit CabecalhoVolume(Forma forma = Forma::Longa) : forma_(forma) {}

  Forma forma() const { return forma_; }
  void defineForma(Forma forma) { forma_ = forma; }
  std::size_t tamanho() const { return forma_ == Forma::Longa ? kLonga : kCurta; }
  std::uint8_t* bytes() { return bytes_.data(); }
  const std::uint8_t* bytes() const { return bytes_.data(); }

  // Magic, zero filler and key, year 2010; volume 1, no more volumes.
  void inicializa(std::uint64_t total);
  bool magicaValida() const;

  std::uint16_t volume() const;
  void defineVolume(std::uint16_t n);
  bool maisVolumes() const { return bytes_[18] != 0; }
  void defineMaisVolumes(bool mais) { bytes_[18] = mais ? 1 : 0; }
  std::uint64_t total() const;
  void defineTotal(std::uint64_t total);
  std::int32_t ano() const;
  void defineAno(std::int32_t ano);
  std::array<std::uint8_t, 4> chave() const { return {bytes_[14], bytes_[15], bytes_[16], bytes_[17]}; }

private:
  Forma forma_;
  std::array<std::uint8_t, kLonga> bytes_{};
};

class RegistroEntrada {
public:
  static constexpr std::size_t kLonga = 55, kCurta = 47;
  static constexpr std::size_t kMaxNome = 31;

  explicit RegistroEntrada(Forma forma = Forma::Longa) : forma_(forma) {}

  Forma forma() const { return forma_; }
  void defineForma(Forma forma) { forma_ = forma; }
  std::size_t tamanho() const { return forma_ == Forma::Longa ? kLonga : kCurta; }
  std::uint8_t* bytes() { return bytes_.data(); }
  const std::uint8_t* bytes() const { return bytes_.data(); }

  void limpa() { bytes_.fill(0); }
  // The stored name as the record holds it (cut at its length and at a zero).
  std::string nome() const;
  void defineNome(std::string_view nome);  // at most 31 characters
  bool continuado() const { return bytes_[33] != 0; }
  void defineContinuado(bool c) { bytes_[33] = c ? 1 : 0; }
  std::uint64_t tamanhoOriginal() const;
  void defineTamanhoOriginal(std::uint64_t n);
  std::uint32_t crc() const;
  void defineCrc(std::uint32_t crc);
  std::int64_t fimTrecho() const;
  void defineFimTrecho(std::int64_t fim);

private:
  std::size_t offCrc() const { return forma_ == Forma::Longa ? 43 : 39; }
  std::size_t offFim() const { return forma_ == Forma::Longa ? 47 : 43; }
  Forma forma_;
  std::array<std::uint8_t, kLonga> bytes_{};
};

// A stored name that stays inside the target folder: a plain file name.
bool nomeArmazenadoSeguro(std::string_view nome);

} // namespace vesknet
