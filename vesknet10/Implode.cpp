#include "vesknet10/Implode.h"

#include "vesknet10/DclCodes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vesknet {
namespace {

constexpr unsigned kMaxMatch = 516;          // longest match written (the format allows 518)
constexpr unsigned kLookAhead = kMaxMatch + 2;  // the look at the next position needs one more
constexpr unsigned kMaxChain = 192;          // candidates tried per position before settling
constexpr unsigned kChainMask = 8191;        // chain ring covers more than the largest window

class BitWriter {
public:
  BitWriter(std::uint8_t* out, WriteCallback write, void* param) : out_(out), write_(write), param_(param) {}

  void put(unsigned bits, unsigned count) {
    acc_ |= static_cast<std::uint64_t>(bits) << count_;
    count_ += count;
    while (count_ >= 8) {
      out_[len_++] = static_cast<std::uint8_t>(acc_);
      acc_ >>= 8;
      count_ -= 8;
      if (len_ == 2048) flush();
    }
  }
  void put(dcl::Code code) { put(code.bits, code.length); }

  void finish() {
    if (count_ > 0) out_[len_++] = static_cast<std::uint8_t>(acc_);
    acc_ = 0;
    count_ = 0;
    if (len_ > 0) flush();
  }

private:
  void flush() {
    unsigned n = len_;
    write_(reinterpret_cast<char*>(out_), &n, param_);
    len_ = 0;
  }

  std::uint8_t* out_;
  WriteCallback write_;
  void* param_;
  std::uint64_t acc_ = 0;
  unsigned count_ = 0;
  unsigned len_ = 0;
};

inline unsigned hash3(const std::uint8_t* p) {
  std::uint32_t v = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
  return (v * 2654435761u) >> 17;
}
inline unsigned pairOf(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

inline unsigned matchLength(const std::uint8_t* a, const std::uint8_t* b, unsigned limit) {
  unsigned n = 0;
  while (n + 8 <= limit) {
    std::uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + (__builtin_ctzll(x ^ y) >> 3);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

struct Match {
  unsigned length = 0;
  unsigned distance = 0;
};

class Compressor {
public:
  Compressor(ImplodeWork& w, unsigned window) : w_(w), window_(window) {}

  void insert(unsigned i) {
    std::uint32_t p = base_ + i;
    if (i + 2 < end_) {
      unsigned h = hash3(w_.data + i);
      w_.chain[p & kChainMask] = w_.head[h];
      w_.head[h] = p;
    }
    if (i + 1 < end_) w_.pair[pairOf(w_.data + i)] = p;
  }

  // Longest match within the window, the nearest among equals. Positions
  // are kept modulo 2^32; every candidate is checked against the data, so a
  // stale entry can only cost a comparison.
  Match find(unsigned i, unsigned limit) const {
    Match best;
    if (limit < 2) return best;
    const std::uint8_t* cur = w_.data + i;
    const std::uint32_t p = base_ + i;
    const unsigned reach = std::min(window_, i);
    if (limit >= 3) {
      std::uint32_t q = w_.head[hash3(cur)];
      unsigned last = 0;
      for (unsigned tries = kMaxChain; tries > 0; --tries) {
        unsigned d = p - q;
        if (d <= last || d > reach) break;
        last = d;
        const std::uint8_t* c = cur - d;
        // A candidate can only win if it also matches at the current best length.
        if (c[best.length] == cur[best.length] && c[0] == cur[0] && c[1] == cur[1] && c[2] == cur[2]) {
          unsigned n = matchLength(c, cur, limit);
          if (n > best.length) {
            best = Match{n, d};
            if (n >= limit) break;
          }
        }
        q = w_.chain[q & kChainMask];
      }
    }
    if (best.length < 3) {
      unsigned d = p - w_.pair[pairOf(cur)];
      if (d >= 1 && d <= std::min(256u, reach) && cur[-static_cast<int>(d)] == cur[0] &&
          cur[1 - static_cast<int>(d)] == cur[1])
        best = Match{2, d};
    }
    return best;
  }

  ImplodeWork& w_;
  unsigned window_;
  std::uint32_t base_ = 0;  // stream position of data[0]
  unsigned end_ = 0;        // valid bytes in data
};

} // namespace

WorkArea* newWorkArea() { return new WorkArea(); }
void deleteWorkArea(WorkArea* work) { delete work; }

unsigned implode(ReadCallback read, WriteCallback write, WorkArea& work, void* param, unsigned mode,
                 unsigned dictionarySize) {
  if (mode != kBinaryLiterals && mode != kCodedLiterals) return ResultadoImplode::ModoInvalido;
  unsigned dictBits;
  switch (dictionarySize) {
  case 1024: dictBits = 4; break;
  case 2048: dictBits = 5; break;
  case 4096: dictBits = 6; break;
  default: return ResultadoImplode::DicionarioInvalido;
  }
  const auto& t = dcl::tables();
  ImplodeWork& w = work.imp;
  std::memset(w.head, 0, sizeof w.head);
  std::memset(w.chain, 0, sizeof w.chain);
  std::memset(w.pair, 0, sizeof w.pair);
  std::memset(w.data, 0, sizeof w.data);

  BitWriter out(w.out, write, param);
  out.put(mode, 8);
  out.put(dictBits, 8);

  auto literal = [&](std::uint8_t byte) {
    out.put(0, 1);
    if (mode == kBinaryLiterals) out.put(byte, 8);
    else out.put(t.literal[byte]);
  };
  auto match = [&](Match m) {
    out.put(1, 1);
    unsigned sym = t.lengthSymbol[m.length];
    out.put(t.length[sym]);
    out.put(m.length - dcl::kLengthBase[sym], dcl::kLengthExtra[sym]);
    unsigned d = m.distance - 1;
    unsigned low = m.length == 2 ? 2 : dictBits;
    out.put(t.distance[d >> low]);
    out.put(d & ((1u << low) - 1), low);
  };

  Compressor c(w, dictionarySize);
  unsigned i = 0;
  bool eof = false;
  Match pending;
  bool havePending = false;
  for (;;) {
    if (!eof && c.end_ - i < kLookAhead) {
      if (c.end_ + ImplodeWork::kBlock > ImplodeWork::kBuffer) {
        // Keep one window of history and what is not coded yet.
        unsigned shift = i - dictionarySize;
        std::memmove(w.data, w.data + shift, c.end_ - shift);
        c.base_ += shift;
        c.end_ -= shift;
        i -= shift;
      }
      unsigned got = 0;
      while (got < ImplodeWork::kBlock) {
        unsigned want = ImplodeWork::kBlock - got;
        unsigned n = read(reinterpret_cast<char*>(w.data + c.end_ + got), &want, param);
        if (n == 0) break;
        got += std::min(n, ImplodeWork::kBlock - got);
      }
      c.end_ += got;
      if (got < ImplodeWork::kBlock) eof = true;
      continue;
    }
    if (i >= c.end_) break;

    const unsigned limit = std::min(kMaxMatch, c.end_ - i);
    Match m = havePending ? pending : c.find(i, limit);
    havePending = false;
    if (m.length < 2 || (m.length == 2 && m.distance > 256)) {
      literal(w.data[i]);
      c.insert(i);
      ++i;
      continue;
    }
    c.insert(i);
    if (m.length < 8 && i + 1 < c.end_) {
      Match next = c.find(i + 1, std::min(kMaxMatch, c.end_ - i - 1));
      if (next.length >= m.length + 2 || (next.length == m.length + 1 && m.distance > 129)) {
        literal(w.data[i]);
        ++i;
        pending = next;
        havePending = true;
        continue;
      }
    }
    match(m);
    for (unsigned k = 1; k < m.length; ++k) c.insert(i + k);
    i += m.length;
  }

  out.put(1, 1);
  out.put(t.length[15]);
  out.put(0xFF, 8);
  out.finish();
  return ResultadoImplode::Ok;
}

} // namespace vesknet
