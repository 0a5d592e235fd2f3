/*
 * Keeps the programs' settings in one INI file. Each read or write asks registryFile() for the
 * path and opens a new IniFile on it, so a file given to setRegistryFile() counts from the next
 * call.
 */
#include "platform/files/Registry.h"

#include "platform/files/IniFile.h"

#include <cstdlib>

namespace platform {

namespace {

std::filesystem::path& fileOverride() {
  static std::filesystem::path file;
  return file;
}

} // namespace

std::filesystem::path registryFile() {
  if (!fileOverride().empty()) return fileOverride();
  std::filesystem::path base;
  // A variable that is set but empty is passed over like one not set.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) base = config;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".config";
  else base = std::filesystem::temp_directory_path();
  return base / "suite" / "registry.ini";
}

void setRegistryFile(const std::filesystem::path& file) { fileOverride() = file; }

std::optional<std::string> readRegistry(std::string_view key, std::string_view name) {
  return IniFile(registryFile()).find(key, name);
}

bool writeRegistry(std::string_view key, std::string_view name, std::string_view value, IniFile::Failure* failure) {
  const std::filesystem::path file = registryFile();
  std::error_code ec;
  // ec is not looked at: the answer comes from ini.write() alone.
  std::filesystem::create_directories(file.parent_path(), ec);
  IniFile ini(file);
  const bool ok = ini.write(key, name, value);
  if (failure) *failure = ini.failure();
  return ok;
}

} // namespace platform
