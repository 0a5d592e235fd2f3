#pragma once
// Helpers shared by the tests.

#include "platform/text/Cp1252.h"

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// CP1252 text from a UTF-8 literal in test source.
inline std::string cp(std::string_view utf8) { return platform::utf8ToCp1252(utf8); }

// A fresh temporary folder removed at the end of the test.
class TempDir {
public:
  TempDir() : dir_() {}
  std::filesystem::path path() const { return std::filesystem::path(dir_.path().toStdString()); }
  std::filesystem::path operator/(std::string_view name) const { return path() / std::string(name); }

private:
  QTemporaryDir dir_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, std::string_view content);

// Folder of the repository (for fixtures under tests/).
std::filesystem::path sourceDir();

} // namespace testsupport
