/*
 * Trims single-byte text and recognises the stored spellings of true and of the zero date. The
 * trimming functions return views into the caller's text, which must outlive them.
 */
#include "platform/text/Text.h"

namespace platform {

namespace {
// Without the cast, accented bytes would be negative where char is signed and would be trimmed as
// blanks.
bool blankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }
} // namespace

std::string_view trimLeft(std::string_view text) {
  while (!text.empty() && blankOrControl(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trimRight(std::string_view text) {
  while (!text.empty() && blankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trim(std::string_view text) { return trimRight(trimLeft(text)); }

bool isTrueText(std::string_view text) {
  const std::string_view t = trim(text);
  auto equals = [t](std::string_view word) {
    if (t.size() != word.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
      char c = t[i];
      // Only the text is raised to capitals, so the words compared below must be written in
      // capitals.
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != word[i]) return false;
    }
    return true;
  };
  return equals("1") || equals("T") || equals("TRUE") || equals("S") || equals("SIM") || equals("Y") ||
         equals("YES");
}

QDate zeroDate() { return QDate(1899, 12, 30); }

bool isZeroDateText(std::string_view text) {
  const std::string_view t = trim(text);
  return t == "30/12/1899" || t == "30/12/99";
}

} // namespace platform
