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
  static constexpr unsigned kBuffer = 4 * kBlock;  // history, the block in work and one block ahead
  static constexpr unsigned kRing = 1u << 14;      // position links, more than window and look-ahead
  std::uint8_t data[kBuffer + 1100];               // and the bytes a search may read past the end
  std::uint32_t first3[1u << 15];                  // per 3-byte hash: oldest position kept, +1 (0: none)
  std::uint32_t last3[1u << 15];                   // and the newest, +1
  std::uint32_t next3[kRing];                      // next newer position of the same hash
  std::uint32_t prev3[kRing];                      // next older position of the same hash, +1
  std::uint32_t last2[1u << 16];                   // per byte pair: newest position, +1
  std::uint32_t prev2[kRing];                      // next older position of the same pair, +1
  std::uint8_t out[2048 + 16];
  // The head of the format's own pair index of the last block (what a search
  // past the end of the input compares with): per pair hash the count, then
  // the first entries in order.
  static constexpr unsigned kPares = 9 * 255 + 1;
  static constexpr unsigned kCabecaIndice = 272;
  std::uint16_t contagemPar[kPares];
  std::uint16_t cabecaIndice[kCabecaIndice];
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
