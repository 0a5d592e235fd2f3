#pragma once
// File names as the programs see them: stored settings may hold "\" and drive
// letters, and the programs spell one file in several cases. Every file the
// programs look for is found through resolveNoCase().

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

// "\" becomes "/"; a leading drive letter ("C:\x") is mapped through the
// drive table to its folder. Text is taken as UTF-8 (callers convert CP1252).
fs::path toLocalPath(std::string_view storedPath);

// Finds an existing file or folder whatever the case of its components.
// Components that exist under another case are replaced by the spelling on
// disk; when a component does not exist the rest is kept as given, so the
// answer is also the name to create.
fs::path resolveNoCase(const fs::path& path);

// True when the path (resolved without regard to case) exists.
bool existsNoCase(const fs::path& path);

// Folder of the running executable; tests and tools may set another one.
fs::path programFolder();
void setProgramFolder(const fs::path& folder);

// The Windows folder of the old platform, where programs installed apart
// keep their settings files: $SUITE_WINDOWS_FOLDER when set, else the folder
// "Windows" beside the registry file.
fs::path windowsFolder();

// "DADOS" (or another name) under the program folder, found without regard
// to case; created spelling is the one given.
fs::path dataFolder(std::string_view name = "DADOS");

// Removes every trailing "\" or "/"; an empty text stays empty.
std::string withoutTrailingSeparators(std::string_view path);

// Creates the folder and its missing parents; false when it cannot.
bool ensureFolder(const fs::path& folder);

// Writes the whole content beside the target, flushed to the disk, and
// renames it over the target (AtomicFile): a reader never sees a
// half-written file, and a failure or a kill leaves the old one whole.
bool writeFileAtomically(const fs::path& target, std::string_view content);
// The same, saying what the system (or the writer: AtomicFile.h) refused
// in ec when it fails; flushError, when given, tells a failed flush of the
// folder after the new file took its name (true is answered then).
bool writeFileAtomically(const fs::path& target, std::string_view content, std::error_code& ec,
                         std::error_code* flushError = nullptr);

bool readWholeFile(const fs::path& file, std::string& content);

} // namespace platform
