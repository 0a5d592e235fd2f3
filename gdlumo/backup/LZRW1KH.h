#pragma once
// Expansion of one LZRW1-KH block, the compression of the data blocks of
// older backup archives ("ECS"). Only reading is needed: archives are no
// longer written in this form.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace gdlumo {

// Largest block of an older archive, stored or expanded (the reader's buffers).
constexpr std::size_t kLZRW1KHBlocoMaximo = 32'783;

// Expands the block of size bytes into output (room for capacity bytes).
// A first byte 0x80 marks a stored block. Returns the number of bytes
// produced, or nullopt when the block is damaged: an empty block, an item
// that runs past the end of the block, a match that reaches before the start
// of the output, or output that would pass capacity.
std::optional<std::size_t> DecompressBlock(const std::uint8_t* block, std::size_t size, std::uint8_t* output,
                                           std::size_t capacity);

} // namespace gdlumo
