#pragma once
// The system registry as the programs use it: a profile file of our own
// under the user's configuration folder, one section per key path (for
// example "HKEY_LOCAL_MACHINE\Software\Programas OZT\VESK2010"), value names
// compared without regard to case, values as stored.

#include "platform/files/IniFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// $XDG_CONFIG_HOME/suite/registry.ini, else ~/.config/suite/registry.ini.
std::filesystem::path registryFile();
// Tests use a file of their own; an empty path restores the default.
void setRegistryFile(const std::filesystem::path& file);

// A value of a key; nullopt when the key or the value is missing.
std::optional<std::string> readRegistry(std::string_view key, std::string_view name);
// Writes a value, creating the key; false when the file cannot be written,
// or could not be read (failure, when given, says which: IniFile).
bool writeRegistry(std::string_view key, std::string_view name, std::string_view value,
                   IniFile::Failure* failure = nullptr);

} // namespace platform
