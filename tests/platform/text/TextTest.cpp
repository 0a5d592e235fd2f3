/*
 * Checks trimming, the spellings accepted as true, and the zero date on literal inputs.
 */
#include "platform/text/Text.h"

#include <gtest/gtest.h>

TEST(Text, TrimTakesBlanksAndControlCharactersFromTheEnds) {
  EXPECT_EQ(platform::trim("  a b \t\r\n"), "a b");
  // The length is explicit because the text starts with a NUL, where a plain C string would end.
  EXPECT_EQ(platform::trim(std::string_view("\0x\x1f", 3)), "x");
  EXPECT_EQ(platform::trim("   "), "");
  EXPECT_EQ(platform::trimLeft("  a "), "a ");
  EXPECT_EQ(platform::trimRight("  a "), "  a");
  // Where char is signed, 0xC9 is negative, so a plain "<= ' '" comparison would trim it.
  EXPECT_EQ(platform::trim("\xC9 "), "\xC9");  // accented letters are text
}

TEST(Text, TrueTexts) {
  for (const char* t : {"1", "T", "t", "TRUE", "True", "true", "S", "s", "Sim", "Y", "yes", " 1 "})
    EXPECT_TRUE(platform::isTrueText(t)) << t;
  for (const char* t : {"", "0", "F", "N", "False", "Nao", "no", "11", "TR", "SI"}) EXPECT_FALSE(platform::isTrueText(t)) << t;
}

TEST(Text, ZeroDate) {
  EXPECT_EQ(platform::zeroDate(), QDate(1899, 12, 30));
  EXPECT_TRUE(platform::isZeroDateText("30/12/1899"));
  EXPECT_TRUE(platform::isZeroDateText(" 30/12/99 "));
  EXPECT_FALSE(platform::isZeroDateText("30/12/1999"));
  EXPECT_FALSE(platform::isZeroDateText(""));
}
