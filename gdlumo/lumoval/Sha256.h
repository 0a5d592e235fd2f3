/*
 * Declares a hash object that takes its input through add, in as many pieces as the caller has,
 * before finish returns 32 bytes.
 */
#pragma once
// SHA-256 (FIPS 180-4), fed in pieces.
#include <array>
#include <cstddef>
#include <cstdint>

namespace gdlumo {

class Sha256 {
public:
  Sha256();
  void add(const void* data, std::size_t size);
  std::array<std::uint8_t, 32> finish();

private:
  void block(const std::uint8_t* data);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;
};

} // namespace gdlumo
