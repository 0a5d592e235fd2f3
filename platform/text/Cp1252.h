#pragma once
// Windows-1252 text at the boundaries. Every file both programs read or write
// is single-byte CP1252; inside, model code keeps std::string holding CP1252.

#include <QString>
#include <string>
#include <string_view>

namespace platform {

// Unicode code point of a CP1252 byte. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// value, as the system converter does.
char32_t cp1252ToUnicode(unsigned char byte);

// CP1252 byte of a code point, or -1 when the code page has no such character.
int unicodeToCp1252(char32_t codePoint);

// UTF-8 -> CP1252. Characters outside the code page and invalid UTF-8
// (overlong forms, surrogates, stray or cut sequences) become '?' and clear *ok.
std::string utf8ToCp1252(std::string_view utf8, bool* ok = nullptr);
std::string cp1252ToUtf8(std::string_view cp1252);

QString cp1252ToQString(std::string_view cp1252);
std::string qstringToCp1252(const QString& text, bool* ok = nullptr);

// Upper and lower case of a CP1252 byte (letters of the code page, accented
// ones included); other bytes are returned unchanged.
unsigned char cp1252Upper(unsigned char c);
unsigned char cp1252Lower(unsigned char c);
std::string cp1252UpperText(std::string_view text);

// Case-insensitive equality over CP1252 text.
bool cp1252EqualsNoCase(std::string_view a, std::string_view b);

} // namespace platform
