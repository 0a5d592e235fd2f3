/*
 * Converts text between CP1252, UTF-8 and QString, and folds case on CP1252 bytes. The conversions
 * all go through cp1252ToUnicode and unicodeToCp1252, which share one table for 0x80 to 0x9F, so a
 * byte turned into Unicode comes back as the same byte. Decoding never stops at bad input: it puts
 * "?" in its place, clears the optional flag and goes on.
 */
#include "platform/text/Cp1252.h"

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

// The first byte carries the length mark and the top bits, each later byte six more bits. The euro
// sign, U+20AC, takes the three-byte branch and gives E2 82 AC.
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
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

int unicodeToCp1252(char32_t cp) {
  // Code points 0x80 to 0x9F are left to the table search: U+0081 is found there and maps to 0x81,
  // while U+0080 is absent and gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

std::string utf8ToCp1252(std::string_view in, bool* ok) {
  if (ok) *ok = true;
  std::string out;
  out.reserve(in.size());
  auto refuse = [&] {
    if (ok) *ok = false;
    out.push_back('?');
  };
  size_t i = 0;
  while (i < in.size()) {
    auto c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // Only the shortest form of a character is UTF-8: an overlong form (C0 AF
    // for "/"), a surrogate or a code point past U+10FFFF is invalid, never
    // the character it imitates. The bounds of the second byte rule them out.
    size_t need = 0;
    char32_t cp = 0;
    // Range allowed for the next byte. The lead byte may narrow it for the second byte only; the
    // loop widens it again afterwards.
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      cp = c & 0x0F;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      cp = c & 0x07;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      refuse(); // a stray continuation byte or a byte that never starts a character
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k <= need; ++k) {
      if (i + k >= in.size()) break;
      auto cc = static_cast<unsigned char>(in[i + k]);
      if (cc < low || cc > high) break;
      low = 0x80;
      high = 0xBF;
      // Each continuation byte adds six bits: for C3 A9, cp starts as 3 and becomes 0xE9, "é".
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (k <= need) {
      refuse(); // a cut or broken sequence: one "?" for the bytes it took
      // The byte that broke the sequence is not skipped but read again as a possible start: E2 82
      // 41 gives "?" and then "A".
      i += k;
      continue;
    }
    i += need + 1;
    int b = unicodeToCp1252(cp);
    if (b < 0)
      refuse();
    else
      out.push_back(static_cast<char>(b));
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
  // One QChar per byte is enough, as no code point of the page lies above U+FFFF.
  for (char ch : in) out.append(QChar(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(ch)))));
  return out;
}

std::string qstringToCp1252(const QString& text, bool* ok) {
  if (ok) *ok = true;
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  // toUcs4 joins surrogate pairs, so a character beyond U+FFFF costs one "?" and not two.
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
  // Accented capitals lie 32 below their small letters. 0xF7 is the division sign, not a letter,
  // and 0xDF (ß) lies outside the range and stays as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  if (c == 0x9A) return 0x8A; // š
  if (c == 0x9C) return 0x8C; // œ
  if (c == 0x9E) return 0x8E; // ž
  // Subtracting 32 would give 0xDF, which is ß; the capital Ÿ sits at 0x9F.
  if (c == 0xFF) return 0x9F; // ÿ
  return c;
}

unsigned char cp1252Lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // 0xD7 is the multiplication sign, the counterpart of 0xF7 above.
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
  // Folding maps one byte to one byte, so texts of different length can never be equal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (cp1252Upper(static_cast<unsigned char>(a[i])) != cp1252Upper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

} // namespace platform
