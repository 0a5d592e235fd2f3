/*
 * Checks the conversions between Windows-1252 bytes, QString and UTF-8, and the case folding done
 * on the bytes themselves.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, RoundTripsEveryByte) {
  std::string all;
  // Includes byte 0 and the five values Windows-1252 leaves undefined, so each needs a distinct
  // mapping both ways.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(qstringToCp1252(cp1252ToQString(all)), all);
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, MapsTheWindowsRangeAndRefusesOthers) {
  struct Case {
    const char* utf8;
    std::string cp;
    bool ok;
  } cases[] = {
      {"ação", "a\xE7\xE3o", true},
      {"€", "\x80", true},
      {"“x”", "\x93x\x94", true},
      {"Ÿ", "\x9F", true},
      {"ł", "?", false},      // not in the code page
      {"日本", "??", false},
      {"a\xC3", "a?", false},  // cut sequence
  };
  for (const auto& c : cases) {
    bool ok = true;
    EXPECT_EQ(utf8ToCp1252(c.utf8, &ok), c.cp) << c.utf8;
    EXPECT_EQ(ok, c.ok) << c.utf8;
  }
}

TEST(Cp1252, CaseFoldingCoversAccentedLetters) {
  // ÿ is 0xFF and its capital 0x9F, so taking 0x20 off, as for ç, would give 0xDF, the sharp s,
  // instead.
  EXPECT_EQ(cp1252UpperText(utf8ToCp1252("ação ÿ œ")), utf8ToCp1252("AÇÃO Ÿ Œ"));
  EXPECT_TRUE(cp1252EqualsNoCase(utf8ToCp1252("Cópia de Segurança"), utf8ToCp1252("CÓPIA DE SEGURANÇA")));
  EXPECT_FALSE(cp1252EqualsNoCase("abc", "abd"));
  EXPECT_EQ(cp1252Upper(0xF7), 0xF7);  // division sign is no letter
  EXPECT_EQ(cp1252Upper(0xDF), 0xDF);  // sharp s has no upper case here
}
