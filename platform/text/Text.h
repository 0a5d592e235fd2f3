#pragma once
// Conventions of the programs' texts that every layer shares: what trimming
// removes, which stored texts mean "true", and the zero date that stands for
// "no date". Texts are single-byte (CP1252) strings.

#include <QDate>

#include <string>
#include <string_view>

namespace platform {

// Blanks and control characters (every byte up to ' ') at the ends go.
std::string_view trim(std::string_view text);
std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);

// "1", "T", "TRUE", "S", "SIM", "Y", "YES", in any case and with blanks
// around, are true; anything else is false.
bool isTrueText(std::string_view text);

// The zero date (30/12/1899) means "no date" wherever a date is stored.
QDate zeroDate();
// "30/12/1899" and its short spelling "30/12/99", blanks around ignored.
bool isZeroDateText(std::string_view text);

} // namespace platform
