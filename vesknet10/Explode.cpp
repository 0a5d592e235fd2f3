/*
 * Unpacks an imploded stream, pulling input and pushing output through the caller's callbacks.
 * explode checks the two header bytes, then loops over flag bits, each leading to a literal or a
 * match, with BitReader supplying the bits and asking for more input when its buffer runs out.
 * Output gathers in a window whose first 4096 bytes are history for matches, and leaves in blocks
 * of 4096.
 */
#include "vesknet10/DclCodes.h"
#include "vesknet10/Implode.h"

#include <algorithm>
#include <cstring>

namespace vesknet {
namespace {

constexpr unsigned kInput = 2048;
constexpr unsigned kHistory = 4096;

class BitReader {
public:
  BitReader(ExplodeWork& w, ReadCallback read, void* param, unsigned start, unsigned length)
      : w_(w), read_(read), param_(param), pos_(start), len_(length) {}

  // Tries to hold n bits; answers how many are held (fewer only at the end).
  unsigned fill(unsigned n) {
    while (count_ < n) {
      if (pos_ == len_) {
        // Once a read gives 0 bytes the callback is not called again, however many more bits are
        // asked for.
        if (ended_) break;
        unsigned want = kInput;
        unsigned got = read_(reinterpret_cast<char*>(w_.in), &want, param_);
        if (got == 0) {
          ended_ = true;
          break;
        }
        pos_ = 0;
        len_ = std::min(got, kInput);
      }
      acc_ |= static_cast<std::uint64_t>(w_.in[pos_++]) << count_;
      count_ += 8;
    }
    return count_;
  }

  // n may be 0, for length symbols without extra bits; value is then 0 and nothing is consumed.
  bool take(unsigned n, unsigned& value) {
    if (fill(n) < n) return false;
    value = static_cast<unsigned>(acc_ & ((1u << n) - 1));
    acc_ >>= n;
    count_ -= n;
    return true;
  }

  // Decodes one symbol of a prefix code through its lookup table.
  bool decode(const std::uint16_t* table, unsigned width, unsigned& symbol) {
    // Near the end fewer than width bits may be held. The absent ones read as zeros, and the
    // symbol is accepted only if its own length fits in the held bits.
    unsigned held = fill(width);
    std::uint16_t e = table[acc_ & ((1u << width) - 1)];
    unsigned length = e >> 8;
    if (length > held) return false;
    symbol = e & 0xFF;
    acc_ >>= length;
    count_ -= length;
    return true;
  }

private:
  ExplodeWork& w_;
  ReadCallback read_;
  void* param_;
  unsigned pos_;
  unsigned len_;
  std::uint64_t acc_ = 0;
  unsigned count_ = 0;
  bool ended_ = false;
};

} // namespace

unsigned explode(ReadCallback read, WriteCallback write, WorkArea& work, void* param) {
  ExplodeWork& w = work.exp;
  unsigned want = kInput;
  unsigned first = std::min(read(reinterpret_cast<char*>(w.in), &want, param), kInput);
  if (first <= 4) return ResultadoExplode::Curto;
  const unsigned mode = w.in[0];
  const unsigned dictBits = w.in[1];
  if (mode != kBinaryLiterals && mode != kCodedLiterals) return ResultadoExplode::ModoInvalido;
  if (dictBits < 4 || dictBits > 6) return ResultadoExplode::DicionarioInvalido;

  const auto& t = dcl::tables();
  BitReader in(w, read, param, 2, first);
  std::uint8_t* win = w.window;
  std::memset(win, 0, kHistory);  // a distance reaching before the data reads zeros
  unsigned out = kHistory;

  auto hand = [&](unsigned from, unsigned to) {
    if (to > from) {
      unsigned n = to - from;
      write(reinterpret_cast<char*>(win + from), &n, param);
    }
  };

  for (;;) {
    unsigned flag;
    if (!in.take(1, flag)) break;
    if (flag == 0) {
      unsigned byte;
      if (mode == kBinaryLiterals ? !in.take(8, byte) : !in.decode(t.literalDecode, dcl::kLiteralBits, byte)) break;
      win[out++] = static_cast<std::uint8_t>(byte);
    } else {
      unsigned sym, extra;
      if (!in.decode(t.lengthDecode, dcl::kLengthBits, sym)) break;
      if (!in.take(dcl::kLengthExtra[sym], extra)) break;
      const unsigned length = dcl::kLengthBase[sym] + extra;
      if (length == dcl::kEndLength) {
        hand(kHistory, out);
        return ResultadoExplode::Ok;
      }
      unsigned dsym, low;
      // A match of length 2 carries 2 low distance bits whatever the dictionary size: dsym 5 and
      // low 3 give (5 << 2 | 3) + 1 = 24.
      const unsigned lowBits = length == 2 ? 2 : dictBits;
      if (!in.decode(t.distanceDecode, dcl::kDistanceBits, dsym)) break;
      if (!in.take(lowBits, low)) break;
      // At most 64 << 6 = 4096 back, and out never drops below the history.
      const unsigned distance = ((dsym << lowBits) | low) + 1;
      const std::uint8_t* from = win + out - distance;
      std::uint8_t* to = win + out;
      if (distance >= length) std::memcpy(to, from, length);
      else
        for (unsigned k = 0; k < length; ++k) to[k] = from[k];  // overlapping copies repeat
      out += length;
    }
    if (out >= kHistory + 4096) {
      hand(kHistory, kHistory + 4096);
      // The last 4096 bytes handed out become the history and any surplus moves with them: with
      // out at 8200, 8 bytes stay waiting at 4096. memmove is needed because the ranges can
      // overlap.
      std::memmove(win, win + 4096, out - 4096);
      out -= 4096;
    }
  }
  // Reached when the bits ran out before the end mark; what was decoded is still written.
  hand(kHistory, out);
  return ResultadoExplode::Truncado;
}

} // namespace vesknet
