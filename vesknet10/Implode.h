#pragma once
// The imploded stream: compressor and decompressor driven by read and write
// callbacks, all state in a caller-supplied work area (nothing allocated).
// Input and output move in fixed blocks so that the callbacks can pump
// events and watch the cancel flag between them.

#include <cstdint>

namespace vesknet {

// Returns the number of bytes placed in buffer (at most *size), 0 at the end.
using ReadCallback = unsigned (*)(char* buffer, unsigned* size, void* param);
// Consumes all *size bytes.
using WriteCallback = void (*)(char* buffer, unsigned* size, void* param);

constexpr unsigned kBinaryLiterals = 0;
constexpr unsigned kCodedLiterals = 1;

namespace ResultadoImplode {
constexpr unsigned Ok = 0;
constexpr unsigned DicionarioInvalido = 1;
constexpr unsigned ModoInvalido = 2;
} // namespace ResultadoImplode

namespace ResultadoExplode {
constexpr unsigned Ok = 0;
constexpr unsigned DicionarioInvalido = 1;  // size code outside 4..6
constexpr unsigned ModoInvalido = 2;        // literal mode other than 0 or 1
constexpr unsigned Curto = 3;               // first read gave 4 bytes or fewer
constexpr unsigned Truncado = 4;            // input ended before the end code
} // namespace ResultadoExplode

struct ImplodeWork {
  static constexpr unsigned kBlock = 4096;
  static constexpr unsigned kBuffer = 3 * kBlock;
  std::uint8_t data[kBuffer + 16];       // history, block and look-ahead
  std::uint32_t head[1u << 15];          // newest position per 3-byte hash
  std::uint32_t chain[8192];             // older position with the same hash
  std::uint32_t pair[1u << 16];          // newest position per 2-byte pair
  std::uint8_t out[2048 + 16];
};

struct ExplodeWork {
  std::uint8_t window[8192 + 528];  // 4096 history, 4096 new, one match over
  std::uint8_t in[2048];
};

struct WorkArea {
  union {
    ImplodeWork imp;
    ExplodeWork exp;
  };
};

// mode: kBinaryLiterals or kCodedLiterals; dictionarySize: 1024, 2048, 4096.
unsigned implode(ReadCallback read, WriteCallback write, WorkArea& work, void* param, unsigned mode,
                 unsigned dictionarySize);

unsigned explode(ReadCallback read, WriteCallback write, WorkArea& work, void* param);

// Work area on the heap (it is too large for a stack).
WorkArea* newWorkArea();
void deleteWorkArea(WorkArea* work);

} // namespace vesknet
