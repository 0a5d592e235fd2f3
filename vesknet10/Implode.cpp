#include "vesknet10/Implode.h"

#include "vesknet10/DclCodes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vesknet {
namespace {

constexpr unsigned kMaxMatch = 516;  // longest match written (the format allows 518)
constexpr unsigned kBlock = ImplodeWork::kBlock;
// Input is taken in blocks of 4096 bytes, and a block is worked through up
// to 516 bytes before its end while more input follows, so that a match
// found there may run on into the next block.
constexpr unsigned kFirstLimit = kBlock - kMaxMatch;
// Bytes kept read ahead of the position in work: enough to know, at every
// position, whether the block that holds it is the last one.
constexpr unsigned kAhead = kBlock + kMaxMatch + 8;
constexpr unsigned kRingMask = ImplodeWork::kRing - 1;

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
  const std::uint32_t v = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
  return (v * 2654435761u) >> 17;
}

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

// How many of the first 'limit' bytes of s equal b.
inline unsigned runLength(const std::uint8_t* s, std::uint8_t b, unsigned limit) {
  const std::uint64_t pattern = 0x0101010101010101ull * b;
  unsigned n = 0;
  while (n + 8 <= limit) {
    std::uint64_t x;
    std::memcpy(&x, s + n, 8);
    if (x != pattern) return n + (__builtin_ctzll(x ^ pattern) >> 3);
    n += 8;
  }
  while (n < limit && s[n] == b) ++n;
  return n;
}

struct Match {
  unsigned length = 0;
  unsigned distance = 0;
};

// The match search. Positions are absolute stream offsets; data[] holds the
// bytes from base_ on. Which match is chosen follows the format's compressor
// exactly, so that the same input gives the same stream wherever it is
// packed: every earlier position within the window is a candidate, from the
// oldest on, except the one just before (distance 1); a candidate is taken
// when it is at least as long as the best so far (so among equals the
// nearest wins) and the search ends at the first of 516 bytes. Near the end
// of the input the comparison runs on over the bytes that follow it in the
// slot of its block (those of the block before, or zeros) and on after the
// slot: over zeros with a dictionary below 4096 bytes (the slot then ends
// short of the format's work buffer, whose untouched rest follows it), over
// the head of the format's pair index with one of 4096 bytes (see
// OrdenaPares); the match is cut at the end afterwards. The 3-byte chains find
// every candidate of 3 bytes or more; without one the nearest pair is the
// answer.
class Compressor {
public:
  Compressor(ImplodeWork& w, unsigned window) : w_(w), window_(window) {}

  const std::uint8_t* at(std::uint32_t pos) const { return w_.data + (pos - base_); }

  void insert(std::uint32_t q) {
    const std::uint8_t* d = at(q);
    const unsigned h = hash3(d);
    std::uint32_t& first = w_.first3[h];
    std::uint32_t& last = w_.last3[h];
    if (last == 0 || last - 1 + window_ < q + 2) {
      first = q + 1;  // nothing of the old chain can be reached any more
      w_.prev3[q & kRingMask] = 0;
    } else {
      w_.next3[(last - 1) & kRingMask] = q;
      w_.prev3[q & kRingMask] = last;
    }
    last = q + 1;
    const unsigned k = d[0] | (d[1] << 8);
    w_.prev2[q & kRingMask] = w_.last2[k];
    w_.last2[k] = q + 1;
  }

  Match find(std::uint32_t p) {
    while (inserted_ + 2 <= p) insert(inserted_++);
    const std::uint8_t* cur = at(p);
    std::uint32_t lb = p > window_ ? p - window_ : 0;
    lb = std::max(lb, lowest_);
    Match best;
    const unsigned limiteBusca = fim_ ? std::min(kMaxMatch, fimBusca_ - p) : kMaxMatch;
    const unsigned h = hash3(cur);
    // A run at the position (three or more equal bytes): the candidates in
    // a run of the same byte elsewhere are weighed a run at a time.
    const std::uint8_t b = cur[0];
    unsigned corrida = 0;
    if (cur[1] == b && cur[2] == b) corrida = std::max(3u, runLength(cur, b, limiteBusca));
    if (w_.last3[h] != 0 && w_.last3[h] - 1 >= lb) {
      const std::uint32_t last = w_.last3[h] - 1;
      std::uint32_t q = w_.first3[h] - 1;
      if (p - q > 2 * kBlock) {
        // Left behind so long ago that its ring slot may be another's: walk
        // back from the newest instead.
        q = last;
        for (std::uint32_t v = w_.prev3[q & kRingMask]; v != 0 && v - 1 >= lb && v - 1 < q; v = w_.prev3[q & kRingMask])
          q = v - 1;
      }
      while (q < lb) {
        // A run leaves the window a position at a time; step over it at once.
        const std::uint8_t* c = q >= base_ ? at(q) : nullptr;
        if (c && c[0] == c[1] && c[1] == c[2]) {
          const std::uint32_t e = q + 3 + runLength(c + 3, c[0], lb - q);
          if (e - 3 >= lb) {
            q = lb;
            break;
          }
          q = w_.next3[(e - 3) & kRingMask];
        } else {
          q = w_.next3[q & kRingMask];
        }
      }
      w_.first3[h] = q + 1;
      for (;;) {
        const std::uint8_t* c = at(q);
        if (corrida && c[0] == b && c[1] == b && c[2] == b) {
          if (pesaCorrida(p, q, cur, corrida, limiteBusca, best) || ultimaDaCorrida_ == last) break;
          q = w_.next3[ultimaDaCorrida_ & kRingMask];
          continue;
        }
        // Only a candidate that also matches at the last byte of the best can be taken.
        if (best.length == 0 || c[best.length - 1] == cur[best.length - 1]) {
          const unsigned n = matchLength(c, cur, limiteBusca);
          if (n >= best.length) {
            best = Match{n, p - q};
            if (n >= kMaxMatch) break;
          }
        }
        if (q == last) break;
        q = w_.next3[q & kRingMask];
      }
    }
    if (best.length < 3) {
      best = Match{};
      std::uint32_t e = w_.last2[cur[0] | (cur[1] << 8)];
      while (e != 0 && e - 1 + 2 > p) e = w_.prev2[(e - 1) & kRingMask];
      if (e != 0 && e - 1 >= lb) {
        const std::uint8_t* c = at(e - 1);
        if (c[0] == cur[0] && c[1] == cur[1]) best = Match{2, p - (e - 1)};
      }
    }
    return best;
  }

  // With a 4096-byte dictionary the format's compressor keeps its pair index
  // right after the block slot: the offsets in its work buffer (16 bits, least
  // significant byte first) of the positions a match may start at, ordered by
  // the hash of the pair of bytes at each (4 x first + 5 x second) and, within
  // a hash, by position. It builds the index anew as it takes block 'bloco' in
  // at position p0: over the dictionary before p0 (block 0: nothing; block 1:
  // only 3580 bytes) and the block up to where it is worked through (the end
  // of the input in the last block, that position included). Of the index
  // before the last block only its first byte matters: it is the byte after
  // the slot that the pair at the last position of an input ending one byte
  // short of its slot takes. Of the last block's index the head is laid after
  // the slot, where a search past the end of the input reads it.
  void OrdenaPares(std::uint32_t p0, std::uint32_t bloco, bool ultimo) {
    const std::uint32_t inicio = bloco == 0 ? 0 : p0 - (bloco == 1 ? kFirstLimit : kBlock);
    const std::uint32_t fimFaixa = ultimo ? fim_ : (bloco + 1) * kBlock - kMaxMatch;  // included
    auto par = [&](std::uint32_t k) -> unsigned {
      const unsigned segundo = ultimo && k + 1 == fimBloco_ ? primeiroDoIndice_ : *at(k + 1);
      return 4u * *at(k) + 5u * segundo;
    };
    // Offsets count from the start of the format's work buffer, where the
    // dictionary and 516 bytes stand before the block.
    auto deslocamento = [&](std::uint32_t k) -> std::uint16_t {
      return static_cast<std::uint16_t>(k + kBlock + kMaxMatch - bloco * kBlock);
    };
    if (!ultimo) {
      // Only the index before the last block is read again, and only by an
      // input one byte short of its slot (its next block is read by now).
      if (fim_ == 0 || bloco + 1 != fim_ / kBlock || fim_ + 1 != fimBloco_) return;
      unsigned menor = ~0u;
      std::uint32_t primeira = inicio;
      for (std::uint32_t k = inicio; k <= fimFaixa; ++k)
        if (const unsigned h = par(k); h < menor) {
          menor = h;
          primeira = k;
        }
      primeiroDoIndice_ = static_cast<std::uint8_t>(deslocamento(primeira));
      return;
    }
    // A counting sort that keeps only the head of the order.
    std::uint16_t* contagem = w_.contagemPar;
    std::uint16_t* cabeca = w_.cabecaIndice;
    std::fill_n(contagem, ImplodeWork::kPares, std::uint16_t{0});
    std::fill_n(cabeca, ImplodeWork::kCabecaIndice, std::uint16_t{0});
    for (std::uint32_t k = inicio; k <= fimFaixa; ++k) ++contagem[par(k)];
    unsigned soma = 0;
    for (unsigned h = 0; h < ImplodeWork::kPares; ++h) {
      const unsigned n = contagem[h];
      contagem[h] = static_cast<std::uint16_t>(std::min(soma, ImplodeWork::kCabecaIndice));
      soma += n;
    }
    for (std::uint32_t k = inicio; k <= fimFaixa; ++k) {
      std::uint16_t& proxima = contagem[par(k)];
      if (proxima < ImplodeWork::kCabecaIndice) cabeca[proxima++] = deslocamento(k);
    }
    // Laid after the slot as far as a search from before the end can reach;
    // an index shorter than the head (a short input) leaves zeros after it.
    const std::uint32_t ate = std::min(fim_ + kMaxMatch + 16, fimBloco_ + 2 * ImplodeWork::kCabecaIndice);
    for (std::uint32_t k = fimBloco_; k < ate; ++k) {
      const std::uint16_t v = cabeca[(k - fimBloco_) / 2];
      w_.data[k - base_] = static_cast<std::uint8_t>((k - fimBloco_) % 2 ? v >> 8 : v);
    }
    fimBusca_ = fim_ + kMaxMatch;
  }

  // The candidates q, q+1, ... of one run of the byte b, as the search from
  // the oldest would weigh them one by one (a candidate is taken when at
  // least as long as the best; 516 bytes end the search). The run at the
  // position is r bytes long (r == limite: at least that). Answers true when
  // the search ends; ultimaDaCorrida_ is the last candidate of the run.
  bool pesaCorrida(std::uint32_t p, std::uint32_t q, const std::uint8_t* cur, unsigned r, unsigned limite,
                   Match& best) {
    const std::uint8_t b = cur[0];
    const std::uint32_t teto = p + limite;
    const std::uint32_t e = q + 3 + runLength(at(q + 3), b, teto - (q + 3));  // end of the run that starts at q
    const std::uint32_t xz = std::min(e - 3, p - 2);
    ultimaDaCorrida_ = xz;
    auto toma = [&](std::uint32_t x, unsigned n) {
      if (n < best.length) return false;
      best = Match{n, p - x};
      return n >= kMaxMatch;
    };
    const auto ee = static_cast<std::int64_t>(e), rr = static_cast<std::int64_t>(r);
    if (r >= limite) {
      // Every candidate matches min(e - x, limite) bytes, never more further on.
      const unsigned v = static_cast<unsigned>(std::min<std::int64_t>(ee - q, limite));
      if (v < best.length) return false;
      if (v >= kMaxMatch) return toma(q, v);
      const std::uint32_t ultimo = ee - q > limite ? std::min<std::uint32_t>(e - limite, xz) : q;
      best = Match{v, p - ultimo};
      return false;
    }
    // Longer runs than the position's match r bytes; the one as long goes on
    // as far as the bytes after the run agree; shorter ones match their length.
    if (ee - rr - 1 >= q) {
      const std::uint32_t fimA = static_cast<std::uint32_t>(std::min<std::int64_t>(ee - rr - 1, xz));
      if (r >= best.length) best = Match{r, p - fimA};
    }
    if (ee - rr >= q && ee - rr <= xz) {
      const auto x = static_cast<std::uint32_t>(ee - rr);
      if (toma(x, matchLength(at(x), cur, limite))) return true;
    }
    const std::int64_t x0 = std::max<std::int64_t>(ee - rr + 1, q);
    if (x0 <= xz) return toma(static_cast<std::uint32_t>(x0), static_cast<unsigned>(ee - x0));
    return false;
  }

  ImplodeWork& w_;
  unsigned window_;
  std::uint32_t base_ = 0;     // stream position of data[0]
  std::uint32_t end_ = 0;      // stream position after the last byte read
  std::uint32_t fim_ = 0;      // end of the input once known, else 0
  std::uint32_t fimBloco_ = 0; // end of the block slot that holds the end of the input
  std::uint32_t fimBusca_ = 0; // how far a search past the end of the input compares
  std::uint32_t lowest_ = 0;   // oldest position the search may reach
  std::uint32_t inserted_ = 0; // positions below this are in the chains
  std::uint32_t ultimaDaCorrida_ = 0;
  std::uint8_t primeiroDoIndice_ = 0;  // first byte of the last pair index built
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
  std::memset(w.first3, 0, sizeof w.first3);
  std::memset(w.last3, 0, sizeof w.last3);
  std::memset(w.last2, 0, sizeof w.last2);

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

  Compressor c(w, dictionarySize - 1);
  std::uint32_t p = 0;
  bool eof = false;
  bool segundoBloco = false;
  std::uint32_t proximoBloco = 0;  // the next block the format's compressor takes in
  Match pending;
  bool havePending = false;
  for (;;) {
    if (!eof && c.end_ - p < kAhead) {
      if (c.end_ - c.base_ + kBlock > ImplodeWork::kBuffer) {
        // Keep one block of history before the position in work.
        const std::uint32_t shift = p - kBlock - c.base_;
        std::memmove(w.data, w.data + shift, c.end_ - c.base_ - shift);
        c.base_ += shift;
      }
      unsigned got = 0;
      std::uint8_t* dst = w.data + (c.end_ - c.base_);
      while (got < kBlock) {
        unsigned want = kBlock - got;
        unsigned n = read(reinterpret_cast<char*>(dst + got), &want, param);
        if (n == 0) break;
        got += std::min(n, kBlock - got);
      }
      c.end_ += got;
      if (got < kBlock) {
        eof = true;
        c.fim_ = c.end_;
        c.fimBloco_ = (c.fim_ / kBlock + 1) * kBlock;
        // What a search past the end compares with: up to the end of the
        // block slot the bytes one block back (zeros in the first block);
        // after the slot zeros for as far as the dictionary is below 4096
        // bytes (at least 2048, more than any match), else nothing.
        c.fimBusca_ = c.fimBloco_ + (kBlock - dictionarySize);
        for (std::uint32_t k = c.end_; k < c.end_ + kMaxMatch + 16; ++k)
          w.data[k - c.base_] = k >= kBlock && k < c.fimBloco_ ? *c.at(k - kBlock) : 0;
      }
      continue;
    }
    if (p >= c.end_) break;

    // The end of the block in work: 516 bytes before the end of what is read
    // while more follows, the end of the input in the last block.
    const std::uint32_t blocos = (p + kMaxMatch) / kBlock + 1;
    std::uint32_t limite = blocos * kBlock - kMaxMatch;
    if (eof && blocos * kBlock > c.fim_) limite = c.fim_;
    if (!segundoBloco && p >= kFirstLimit && !(eof && c.fim_ < kBlock)) {
      // Moving to the second block keeps only the 3580 bytes before it.
      segundoBloco = true;
      c.lowest_ = p - kFirstLimit;
    }
    // Block b is taken in at the first position from b * 4096 - 516 on, as
    // long as there is one (the last may be empty when the input fills its
    // blocks); its end is known by then.
    if (dictionarySize == kBlock && p + (proximoBloco ? kMaxMatch : 0) >= proximoBloco * kBlock &&
        (!eof || proximoBloco <= c.fim_ / kBlock)) {
      c.OrdenaPares(p, proximoBloco, eof && proximoBloco == c.fim_ / kBlock);
      ++proximoBloco;
    }

    Match m = havePending ? pending : c.find(p);
    havePending = false;
    // In the last block a match is cut at the end of the input; the next
    // position is looked at only when the match ends before it.
    const bool corta = eof && m.length > c.fim_ - p;
    if (corta) m.length = c.fim_ - p;
    if (m.length < 2 || (m.length == 2 && m.distance > 256)) {
      literal(*c.at(p));
      ++p;
      continue;
    }
    if (m.length < 8 && p + 1 < limite && !corta) {
      Match next = c.find(p + 1);
      if (next.length >= m.length + 2 || (next.length == m.length + 1 && m.distance > 129)) {
        literal(*c.at(p));
        ++p;
        pending = next;
        havePending = true;
        continue;
      }
    }
    match(m);
    p += m.length;
  }

  out.put(1, 1);
  out.put(t.length[15]);
  out.put(0xFF, 8);
  out.finish();
  return ResultadoImplode::Ok;
}

} // namespace vesknet
