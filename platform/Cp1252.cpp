/*
 * Converts text between Windows-1252 bytes and Unicode, as UTF-8 or QString, and changes or
 * ignores case directly on the bytes. The conversions all go through the same pair of
 * single-character functions, so they share one table. Characters the code page lacks become '?'
 * and set the optional ok flag to false, while the conversion goes on to the end.
 */
#include "platform/Cp1252.h"

#include <QList>
#include <array>

namespace platform {
namespace {

// 0x80..0x9F of the code page; the remaining bytes are Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Picks one to four bytes by the size of the code point; 0x20AC takes three, E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

} // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
  // The table's positions 81, 8D, 8F, 90 and 9D hold their own value, so every byte has a code
  // point and converts back to itself.
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

int unicodeToCp1252(char32_t cp) {
  // Code points 0x80 to 0x9F are left to the table search: 0x20AC is found at index 0 and gives
  // 0x80, while 0x80 itself is not in the table and gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

std::string utf8ToCp1252(std::string_view in, bool* ok) {
  if (ok) *ok = true;
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    auto c = static_cast<unsigned char>(in[i]);
    char32_t cp = 0;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      // A stray continuation byte or an invalid lead byte becomes U+FFFD, which the code page
      // lacks, so it comes out as '?' and clears ok.
      cp = 0xFFFD;
    }
    if (len > 1) {
      // A sequence cut off by the end of the input uses up all the remaining bytes and yields a
      // single '?'.
      if (i + len > in.size()) {
        cp = 0xFFFD;
        len = in.size() - i;
      } else {
        for (size_t k = 1; k < len; ++k) {
          auto cc = static_cast<unsigned char>(in[i + k]);
          if ((cc & 0xC0) != 0x80) {
            cp = 0xFFFD;
            // Only the bytes before the offending one are skipped, so that one is read again as a
            // new start: E2 41 42 gives "?AB".
            len = k;
            break;
          }
          cp = (cp << 6) | (cc & 0x3F);
        }
      }
    }
    i += len;
    int b = unicodeToCp1252(cp);
    if (b < 0) {
      if (ok) *ok = false;
      out.push_back('?');
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  return out;
}

std::string cp1252ToUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 4);
  for (char ch : in) appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(ch)));
  return out;
}

QString cp1252ToQString(std::string_view in) {
  QString out;
  out.reserve(static_cast<qsizetype>(in.size()));
  // Every value in the table fits in 16 bits, so one QChar per byte is enough.
  for (char ch : in) out.append(QChar(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(ch)))));
  return out;
}

std::string qstringToCp1252(const QString& text, bool* ok) {
  if (ok) *ok = true;
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  // toUcs4 joins surrogate pairs, so a character beyond 16 bits yields one '?' and not two.
  for (char32_t cp : text.toUcs4()) {
    int b = unicodeToCp1252(cp);
    if (b < 0) {
      if (ok) *ok = false;
      out.push_back('?');
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  return out;
}

unsigned char cp1252Upper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // Capitals lie 32 below, as E7 to C7. F7 is the division sign, not a letter, and DF (ß) stays
  // out of the range because it has no capital here.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  if (c == 0x9A) return 0x8A; // š
  if (c == 0x9C) return 0x8C; // œ
  if (c == 0x9E) return 0x8E; // ž
  // Subtracting 32 would give DF (ß), hence the separate case.
  if (c == 0xFF) return 0x9F; // ÿ
  return c;
}

unsigned char cp1252Lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // D7 is the multiplication sign and must stay unchanged.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  if (c == 0x8A) return 0x9A;
  if (c == 0x8C) return 0x9C;
  if (c == 0x8E) return 0x9E;
  if (c == 0x9F) return 0xFF;
  return c;
}

std::string cp1252UpperText(std::string_view text) {
  std::string out(text);
  for (auto& ch : out) ch = static_cast<char>(cp1252Upper(static_cast<unsigned char>(ch)));
  return out;
}

bool cp1252EqualsNoCase(std::string_view a, std::string_view b) {
  // One byte is one character in this code page, so texts of different length cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (cp1252Upper(static_cast<unsigned char>(a[i])) != cp1252Upper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

} // namespace platform
