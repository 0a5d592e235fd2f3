/*
 * Reads and edits INI text by loading the whole file into lines on each call, scanning them for
 * section headers and keys, and, for a change, writing the lines back. loadLines clears failure_
 * before it reads, and it and saveLines record there what went wrong; refuse then hands the error
 * to the caller through errno. The queries treat an unreadable file as empty, while the changing
 * calls stop before saving.
 */
#include "platform/files/IniFile.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The section name of a "[name]" line, or nullopt.
std::optional<std::string_view> sectionOf(std::string_view line) {
  auto t = trim(line);
  if (t.size() >= 2 && t.front() == '[') {
    // Text after the first ']' is ignored and blanks inside the brackets are dropped: "[ Main ] x"
    // names "Main".
    auto close = t.find(']');
    if (close != std::string_view::npos) return trim(t.substr(1, close - 1));
  }
  return std::nullopt;
}

// Key and value of a "key=value" line.
bool keyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  auto t = trim(line);
  if (t.empty() || t.front() == ';') return false;
  // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". Both are views into line,
  // which has to outlive them.
  auto eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = trim(t.substr(0, eq));
  value = trim(t.substr(eq + 1));
  return true;
}

std::string joined(std::string_view a, std::string_view b, std::string_view c) {
  std::string s;
  s.reserve(a.size() + b.size() + c.size());
  s.append(a).append(b).append(c);
  return s;
}

} // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

namespace {

// The whole file: 0, ENOENT when it is not there, or why it could not be
// read.
int readAll(const std::filesystem::path& file, std::string& content) {
  content.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  // ENOTDIR means that a part of the path above the file is no folder, so no file can have that
  // name; it counts as missing.
  if (fd < 0) return errno == ENOTDIR ? ENOENT : errno;
  char block[1 << 14];
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    content.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return error;
}

} // namespace

std::optional<std::vector<std::string>> IniFile::loadLines() const {
  failure_ = {};
  std::vector<std::string> lines;
  std::string content;
  if (const int error = readAll(resolveNoCase(path_), content); error != 0) {
    // A missing file gives no lines instead of a failure, so write can go on and create it;
    // existed stays false.
    if (error == ENOENT) return lines;
    failure_ = {error, true, true};
    return std::nullopt;
  }
  failure_.existed = true;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Stepping past the newline ends the loop when it was the last byte: "a\r\nb\r\n" gives two
    // lines and no empty third.
    start = end + 1;
  }
  return lines;
}

// For the reads: a file that cannot be read gives the defaults.
std::vector<std::string> IniFile::linesOrNone() const {
  std::optional<std::vector<std::string>> lines = loadLines();
  return lines ? std::move(*lines) : std::vector<std::string>();
}

bool IniFile::refuse() {
  // errno is set last, as calls made since the failure may have changed it.
  errno = failure_.error;
  return false;
}

bool IniFile::saveLines(const std::vector<std::string>& lines) {
  // A file without a name (one its caller was refused) takes no writes.
  if (path_.empty()) {
    failure_.error = ENOENT;
    return refuse();
  }
  std::string content;
  for (const auto& l : lines) {
    content += l;
    // Each line gets CRLF, so a file that had bare newlines has CRLF throughout after a save.
    content += "\r\n";
  }
  auto target = resolveNoCase(path_);
  if (target.has_parent_path() && !ensureFolder(target.parent_path())) {
    failure_.error = ENOENT;
    return refuse();
  }
  std::error_code ec;
  if (writeFileAtomically(target, content, ec)) return true;
  // An error of 0 would read as no failure, so EIO takes its place.
  failure_.error = ec.value() ? ec.value() : EIO;
  return refuse();
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (const auto& line : linesOrNone()) {
    if (auto s = sectionOf(line)) {
      // The flag is set anew at each header, so a section that appears twice is searched both
      // times and the first matching key wins.
      inSection = cp1252EqualsNoCase(*s, trim(section));
      continue;
    }
    std::string_view k, v;
    if (inSection && keyValue(line, k, v) && cp1252EqualsNoCase(k, trim(key))) return std::string(v);
  }
  return std::nullopt;
}

std::string IniFile::read(std::string_view section, std::string_view key, std::string_view def) const {
  auto v = find(section, key);
  // A key with nothing after its '=' gives an empty string, not def.
  return v ? *v : std::string(def);
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
  std::optional<std::vector<std::string>> read = loadLines();
  if (!read) return refuse();
  std::vector<std::string>& lines = *read;
  bool inSection = false;
  std::optional<size_t> sectionEnd;  // index after the last line of the section
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto s = sectionOf(lines[i])) {
      // Only the first section of this name is searched. A key missing from it is added there,
      // where find meets it before one in a later section.
      if (inSection) break;
      inSection = cp1252EqualsNoCase(*s, trim(section));
      if (inSection) sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    std::string_view k, v;
    if (keyValue(lines[i], k, v)) {
      if (cp1252EqualsNoCase(k, trim(key))) {
        // k is a view into lines[i]; joined builds a separate string before the assignment
        // replaces the text k points to.
        lines[i] = joined(k, "=", value);
        return saveLines(lines);
      }
    }
    // Blank lines do not move the insertion point: for "[A]", "x=1", "", "[B]" it is 2, so a new
    // key lands ahead of the blank line.
    if (!trim(lines[i]).empty()) sectionEnd = i + 1;
  }
  std::string entry = joined(key, "=", value);
  if (sectionEnd) {
    lines.insert(lines.begin() + static_cast<long>(*sectionEnd), entry);
  } else {
    if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back(joined("[", section, "]"));
    lines.push_back(entry);
  }
  return saveLines(lines);
}

bool IniFile::removeKey(std::string_view section, std::string_view key) {
  std::optional<std::vector<std::string>> read = loadLines();
  if (!read) return refuse();
  std::vector<std::string>& lines = *read;
  bool inSection = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto s = sectionOf(lines[i])) {
      inSection = cp1252EqualsNoCase(*s, trim(section));
      continue;
    }
    std::string_view k, v;
    if (inSection && keyValue(lines[i], k, v) && cp1252EqualsNoCase(k, trim(key))) {
      lines.erase(lines.begin() + static_cast<long>(i));
      return saveLines(lines);
    }
  }
  // A key that is not there counts as removed, and the file is not rewritten.
  return true;
}

bool IniFile::removeSection(std::string_view section) {
  std::optional<std::vector<std::string>> read = loadLines();
  if (!read) return refuse();
  std::vector<std::string>& lines = *read;
  std::vector<std::string> kept;
  bool skipping = false;
  for (auto& line : lines) {
    // skipping changes only at headers, so lines before the first one stay, and each section of
    // this name goes with its comments and blank lines.
    if (auto s = sectionOf(line)) skipping = cp1252EqualsNoCase(*s, trim(section));
    if (!skipping) kept.push_back(std::move(line));
  }
  return saveLines(kept);
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> out;
  for (const auto& line : linesOrNone())
    if (auto s = sectionOf(line)) out.emplace_back(*s);
  return out;
}

std::vector<std::pair<std::string, std::string>> IniFile::entries(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  bool inSection = false;
  for (const auto& line : linesOrNone()) {
    if (auto s = sectionOf(line)) {
      inSection = cp1252EqualsNoCase(*s, trim(section));
      continue;
    }
    std::string_view k, v;
    if (inSection && keyValue(line, k, v)) out.emplace_back(std::string(k), std::string(v));
  }
  return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> out;
  // A key that occurs more than once in the section is listed each time, in file order.
  for (auto& [k, v] : entries(section)) out.push_back(k);
  return out;
}

} // namespace platform
