/*
 * Moves whole files between disk and strings byte for byte, and finds the repository root that
 * fixtures are resolved against.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testsupport {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& file, std::string_view content) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::filesystem::path sourceDir() {
  // An empty variable counts as unset.
  if (const char* s = std::getenv("SUITE_SOURCE_DIR"); s && *s) return s;
  // Three steps up: from this file to its folder, to tests, to the root.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

} // namespace testsupport
