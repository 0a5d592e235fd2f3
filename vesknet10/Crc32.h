#pragma once
// The standard reflected CRC-32 (polynomial 0xEDB88320) as a raw register
// update: no inversion before or after, so callers can run it over a stream
// in pieces and decide themselves where it starts and ends.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vesknet {

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t length);

// Whole-text CRC-32 as files and records carry it: started with all bits set,
// inverted at the end.
inline std::uint32_t crc32Of(std::string_view text) {
  return ~crc32Update(0xFFFFFFFFu, text.data(), text.size());
}

} // namespace vesknet
