/*
 * Decides whether a database file may be handed to the engine, by reading a few of its pages as
 * plain bytes. The checks run from cheap to deep: the file itself, the fixed fields of page 0, the
 * entries after them, then two further pages that must carry the expected type and their own
 * number. The order matters, since each step relies on limits proved by an earlier one, above all
 * the page size and the page count. The first failed check ends the run with a result and a
 * message for the user.
 */
#include "platform/firebird/FbHeaderPage.h"

#include "platform/text/Cp1252.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace platform::fb {

namespace {

// Offsets of the header page (little-endian, as the engine writes it here).
constexpr size_t kPageType = 0;
constexpr size_t kPageNumber = 12;
constexpr size_t kPageSize = 16;
constexpr size_t kOdsVersion = 18;
constexpr size_t kPagesPage = 20;
constexpr size_t kNextHeaderPage = 24;
constexpr size_t kOldestTransaction = 28;
constexpr size_t kOldestActive = 32;
constexpr size_t kNextTransaction = 36;
constexpr size_t kSequence = 40;
constexpr size_t kFlags = 42;
constexpr size_t kOdsMinorAt = 64;
constexpr size_t kEnd = 66;
constexpr size_t kPageBuffers = 68;
constexpr size_t kOldestSnapshot = 72;
constexpr size_t kCryptPage = 80;
constexpr size_t kTopCrypt = 84;
constexpr size_t kTransactionHigh = 124;  // four 16-bit high words
constexpr size_t kVariableData = 132;
// The first read takes one byte more than this, 133 in all, so the fixed fields can be read before
// the page size is known.
constexpr size_t kFixedPart = kVariableData;

constexpr unsigned kHeaderType = 1, kPageInventoryType = 2, kPointerType = 4;
constexpr unsigned kOdsFirebirdFlag = 0x8000;

// Header flags.
constexpr unsigned kActiveShadow = 0x1, kForceWrite = HeaderPage::kForcedWritesFlag, kCryptProcess = 0x4, kNoReserve = 0x8,
                   kDialect3 = 0x10, kReadOnly = 0x20, kEncrypted = 0x40, kBackupMask = 0xC00,
                   kShutdownMask = 0x1080;
// Being known is not being accepted: the shadow, backup and encryption bits pass this mask and are
// then refused with messages of their own.
constexpr unsigned kKnownFlags =
    kActiveShadow | kForceWrite | kCryptProcess | kNoReserve | kDialect3 | kReadOnly | kEncrypted | kBackupMask |
    kShutdownMask;

// Entries of the variable part that a single-file database of ours may hold:
// the end mark, the sweep interval and the two identifiers. Others name
// files (continuation, difference, root) or encryption, which we never use.
constexpr unsigned kEntryEnd = 0, kEntrySweepInterval = 4, kEntryBackupGuid = 7, kEntryDatabaseGuid = 10;

// The largest page cache a header may ask for (bytes).
constexpr std::uint64_t kMaxCacheBytes = 512ull * 1024 * 1024;
// Both limits apply: 131072 buffers of 4096 bytes are exactly 512 MiB, while pages of 32768 bytes
// reach the byte limit at 16384 buffers.
constexpr std::uint32_t kMaxPageBuffers = 131072;

unsigned u16(const std::vector<unsigned char>& p, size_t at) { return p[at] | (p[at + 1] << 8); }

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit. As in u16, the caller must ensure the offset lies inside the
// buffer.
std::uint32_t u32(const std::vector<unsigned char>& p, size_t at) {
  return static_cast<std::uint32_t>(p[at]) | (static_cast<std::uint32_t>(p[at + 1]) << 8) |
         (static_cast<std::uint32_t>(p[at + 2]) << 16) | (static_cast<std::uint32_t>(p[at + 3]) << 24);
}

bool validPageSize(unsigned size) { return size == 4096 || size == 8192 || size == 16384 || size == 32768; }

// Reads page number `page` of `size` bytes; false when the file is short.
bool readPage(std::ifstream& in, std::uint64_t page, unsigned size, std::vector<unsigned char>& out) {
  out.assign(size, 0);
  // A short read leaves the stream in a failed state, in which the next seek would fail too.
  in.clear();
  in.seekg(static_cast<std::streamoff>(page * size));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
  return in.gcount() == static_cast<std::streamsize>(size);
}

// Takes the check by value and returns it, so the header fields read before the refusal still
// reach the caller.
HeaderCheck refuse(HeaderCheck c, HeaderCheck::Result result, const char* utf8) {
  c.result = result;
  c.problem = utf8ToCp1252(utf8);
  return c;
}

} // namespace

HeaderCheck checkHeaderPage(const std::string& path) {
  namespace fs = std::filesystem;
  using R = HeaderCheck::Result;
  HeaderCheck c;
  HeaderPage& h = c.header;

  // With an error code, the file system calls report failure here instead of throwing.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return refuse(c, R::Unreadable, "O arquivo não existe ou não é um arquivo comum.");
  h.fileSize = fs::file_size(path, ec);
  if (ec) return refuse(c, R::Unreadable, "Não foi possível ler o arquivo.");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse(c, R::Unreadable, "Não foi possível ler o arquivo.");
  std::vector<unsigned char> page;
  if (!readPage(in, 0, kFixedPart + 1, page))
    return refuse(c, R::Damaged, "O arquivo é curto demais para um banco de dados.");

  if (page[kPageType] != kHeaderType || u32(page, kPageNumber) != 0)
    return refuse(c, R::Damaged, "O arquivo não começa pelo cabeçalho de um banco de dados.");
  h.pageSize = u16(page, kPageSize);
  const unsigned ods = u16(page, kOdsVersion);
  h.odsMajor = ods & ~kOdsFirebirdFlag;
  h.odsMinor = u16(page, kOdsMinorAt);
  // Must precede the division and remainder by the page size below: a zero in the header would
  // divide by zero.
  if (!validPageSize(h.pageSize)) return refuse(c, R::Damaged, "O tamanho de página do cabeçalho é inválido.");
  // The flag bit shares the field with the major number: 0x800C passes as flag plus 12, while a
  // bare 12 is refused.
  if (!(ods & kOdsFirebirdFlag) || h.odsMajor != kOdsMajor || h.odsMinor != kOdsMinor)
    return refuse(c, R::OtherVersion, "O banco de dados foi feito por outra versão do gerenciador de banco de dados.");
  const std::uint64_t pages = h.fileSize / h.pageSize;
  if (h.fileSize % h.pageSize != 0 || pages < 2)
    return refuse(c, R::Damaged, "O tamanho do arquivo não corresponde a páginas inteiras do banco de dados.");
  // The buffer holds only the first 133 bytes so far; the entries checked below may lie anywhere
  // in the page.
  if (!readPage(in, 0, h.pageSize, page)) return refuse(c, R::Unreadable, "Não foi possível ler o arquivo.");

  h.flags = u16(page, kFlags);
  if (h.flags & ~kKnownFlags) return refuse(c, R::Damaged, "O cabeçalho tem indicadores desconhecidos.");
  if (h.flags & (kActiveShadow | kBackupMask) || u32(page, kNextHeaderPage) != 0 || u16(page, kSequence) != 0)
    return refuse(c, R::Damaged, "O cabeçalho indica arquivos de continuação, espelho ou diferença, que o programa não usa.");
  if (h.flags & (kCryptProcess | kEncrypted) || u32(page, kCryptPage) != 0 || u32(page, kTopCrypt) != 0)
    return refuse(c, R::Damaged, "O cabeçalho indica criptografia, que o programa não usa.");

  h.pageBuffers = u32(page, kPageBuffers);
  // The product needs 64 bits: 131072 buffers of 32768 bytes make 2^32, which would wrap to 0 in
  // 32 bits and pass. A count of 0 is accepted.
  if (h.pageBuffers > kMaxPageBuffers || std::uint64_t{h.pageBuffers} * h.pageSize > kMaxCacheBytes)
    return refuse(c, R::Damaged, "O número de páginas em memória pedido pelo cabeçalho está fora do limite.");

  h.oldestTransaction = u32(page, kOldestTransaction);
  h.oldestActive = u32(page, kOldestActive);
  h.oldestSnapshot = u32(page, kOldestSnapshot);
  h.nextTransaction = u32(page, kNextTransaction);
  // Each inventory page records four transactions a byte; a counter beyond
  // what the file's pages could record is damage.
  const std::uint64_t perInventoryPage = (h.pageSize - 20u) * 4u;
  // The counters are kept in 32 bits, so a nonzero high word means a value they cannot represent.
  bool highWords = false;
  for (size_t i = 0; i < 4; ++i) highWords = highWords || u16(page, kTransactionHigh + 2 * i) != 0;
  // With 4096-byte pages, perInventoryPage is 4076 * 4 = 16304. In a file of 100 pages, a next
  // transaction of 1630399 gives 99 and passes; 1630400 gives 100 and is refused.
  if (highWords || h.oldestTransaction > h.nextTransaction || h.oldestActive > h.nextTransaction ||
      h.oldestSnapshot > h.nextTransaction || h.nextTransaction / perInventoryPage >= pages)
    return refuse(c, R::Damaged, "Os contadores de transação do cabeçalho são inconsistentes.");

  h.pagesPage = u32(page, kPagesPage);
  // Pages 0 and 1 are the header and the inventory, so a sound file has at least three pages,
  // although two satisfy the size check above.
  if (h.pagesPage < 2 || h.pagesPage >= pages)
    return refuse(c, R::Damaged, "O cabeçalho aponta para uma página fora do arquivo.");

  // The variable part: entries of type, length and data up to the end mark,
  // which must sit where the fixed part says.
  const unsigned end = u16(page, kEnd);
  // Keeping the end inside the page is what makes the byte accesses of the walk below valid.
  if (end < kVariableData || end >= h.pageSize) return refuse(c, R::Damaged, "Os dados variáveis do cabeçalho estão danificados.");
  size_t at = kVariableData;
  // An entry at 132 with length 4 moves the walk to 138, which must then be the stated end and
  // hold the end mark.
  while (at < end) {
    const unsigned type = page[at];
    if (type == kEntryEnd) break;
    if (type != kEntrySweepInterval && type != kEntryBackupGuid && type != kEntryDatabaseGuid)
      return refuse(c, R::Damaged, "O cabeçalho indica arquivos ou recursos que o programa não usa.");
    // No room for the length byte: the walk stops short of the end, and the test after the loop
    // refuses the file.
    if (at + 2 > end) break;
    at += 2u + page[at + 1];
  }
  // A length that overshoots leaves the position past the end, perhaps past the page; comparing it
  // first keeps that byte from being read. An end mark found too early fails the same comparison.
  if (at != end || page[at] != kEntryEnd)
    return refuse(c, R::Damaged, "Os dados variáveis do cabeçalho estão danificados.");

  // The first pages the engine reads at attach: the page inventory and the
  // pointer page of the page relation.
  std::vector<unsigned char> other;
  // Each page stores its own number, so a page of the right type written at the wrong place is
  // caught too.
  if (!readPage(in, 1, h.pageSize, other) || other[kPageType] != kPageInventoryType || u32(other, kPageNumber) != 1)
    return refuse(c, R::Damaged, "A página de inventário do banco de dados está danificada.");
  if (!readPage(in, h.pagesPage, h.pageSize, other) || other[kPageType] != kPointerType ||
      u32(other, kPageNumber) != h.pagesPage)
    return refuse(c, R::Damaged, "A página de ponteiros do banco de dados está danificada.");

  c.result = R::Sound;
  return c;
}

} // namespace platform::fb
