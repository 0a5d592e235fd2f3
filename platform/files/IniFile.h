#pragma once
// Private-profile files: "[section]" lines and
// "key=value" lines, sections and keys compared without regard to case,
// values stored as they are (no escaping, no quoting), CP1252 bytes, CRLF.
// Every call opens and closes the file, like the system routines did.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
public:
  explicit IniFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  // The value of key in section, or def when the file, section or key is
  // missing. Blanks around the value are removed.
  std::string read(std::string_view section, std::string_view key, std::string_view def = {}) const;
  std::optional<std::string> find(std::string_view section, std::string_view key) const;

  // Writes one value, creating the file and the section when missing. The
  // spelling of an existing section or key is kept. False when the file
  // cannot be written, or could not be read (failure() says which, and
  // errno is its error).
  bool write(std::string_view section, std::string_view key, std::string_view value);

  bool removeKey(std::string_view section, std::string_view key);
  bool removeSection(std::string_view section);

  // Why the last write or removal did not happen. A file that is there but
  // could not be read is never written over (all it holds would be lost):
  // the writes refuse it, and it keeps its bytes, mode and owner.
  struct Failure {
    int error = 0;        // the system's (or the writer's) error; 0 when none
    bool reading = false; // its reading failed: nothing was written
    bool existed = false; // there was a file of that name (kept as it was)
  };
  const Failure& failure() const { return failure_; }

  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;
  // key=value pairs of a section in file order.
  std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

private:
  // The lines; nothing when the file is missing, nullopt with failure_ set
  // when it is there but could not be read.
  std::optional<std::vector<std::string>> loadLines() const;
  std::vector<std::string> linesOrNone() const;
  bool saveLines(const std::vector<std::string>& lines);
  bool refuse();

  std::filesystem::path path_;
  mutable Failure failure_;
};

} // namespace platform
