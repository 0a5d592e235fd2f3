#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, RoundTripsEveryByte) {
  std::string all;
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
  EXPECT_EQ(cp1252UpperText(utf8ToCp1252("ação ÿ œ")), utf8ToCp1252("AÇÃO Ÿ Œ"));
  EXPECT_TRUE(cp1252EqualsNoCase(utf8ToCp1252("Cópia de Segurança"), utf8ToCp1252("CÓPIA DE SEGURANÇA")));
  EXPECT_FALSE(cp1252EqualsNoCase("abc", "abd"));
  EXPECT_EQ(cp1252Upper(0xF7), 0xF7);  // division sign is no letter
  EXPECT_EQ(cp1252Upper(0xDF), 0xDF);  // sharp s has no upper case here
}

TEST(Cp1252, InvalidUtf8IsRefusedNeverReadAsTheCharacterItImitates) {
  struct Case {
    std::string utf8;
    std::string cp;
  } cases[] = {
      {"\xC0\xAF", "??"},                // overlong "/"
      {"\xC0\xAE\xC0\xAE", "????"},      // overlong ".."
      {"\xC0\x80", "??"},                // overlong NUL
      {"\xE0\x80\xAF", "???"},           // three-byte overlong "/"
      {"\xF0\x80\x80\xAF", "????"},      // four-byte overlong "/"
      {"\xC1\xBF", "??"},                // overlong DEL
      {"\xE0\x9F\xBF", "???"},           // overlong U+07FF
      {"\xED\xA0\x80", "???"},           // a surrogate
      {"\xF4\x90\x80\x80", "????"},      // past U+10FFFF
      {"\xF5\x80\x80\x80", "????"},      // a byte that starts nothing
      {"\xFF", "?"},
      {"\x80x", "?x"},                   // stray continuation byte
      {"\xC3\xA7\xC3", "\xE7?"},         // cut at the end
      {"\xE2\x82x", "?x"},               // broken in the middle: the "x" survives
  };
  for (const auto& c : cases) {
    bool ok = true;
    EXPECT_EQ(utf8ToCp1252(c.utf8, &ok), c.cp) << c.utf8;
    EXPECT_FALSE(ok) << c.utf8;
  }
}

// Every single-bit change and every cut of valid texts: what is accepted is
// exactly the text whose UTF-8 the input is, and Qt's decoder agrees on what
// is valid.
TEST(Cp1252, MutatedUtf8IsAcceptedOnlyAsTheTextItEncodes) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string samples[] = {cp1252ToUtf8(all), "S\xC3\xA3o Paulo/../\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D",
                                 "\xC3\x87\xC3\x83O \xC5\xB8 \xF0\x9F\x98\x80 \xE6\x97\xA5"};
  auto check = [&](const std::string& input) {
    bool ok = false;
    std::string out = utf8ToCp1252(input, &ok);
    QString decoded = QString::fromUtf8(input.data(), static_cast<qsizetype>(input.size()));
    bool representable = false;
    qstringToCp1252(decoded, &representable);
    bool valid = decoded.toUtf8() == QByteArray(input.data(), static_cast<qsizetype>(input.size())) && representable;
    ASSERT_EQ(ok, valid) << QByteArray::fromStdString(input).toHex().toStdString();
    if (ok) {
      ASSERT_EQ(cp1252ToUtf8(out), input);
    }
  };
  for (const auto& sample : samples) {
    for (size_t i = 0; i < sample.size(); ++i) {
      for (int bit = 0; bit < 8; ++bit) {
        std::string mutated = sample;
        mutated[i] = static_cast<char>(mutated[i] ^ (1 << bit));
        check(mutated);
      }
      check(sample.substr(0, i));
    }
  }
}
