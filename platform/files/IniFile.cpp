#include "platform/files/IniFile.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"

#include <fstream>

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
    auto close = t.find(']');
    if (close != std::string_view::npos) return trim(t.substr(1, close - 1));
  }
  return std::nullopt;
}

// Key and value of a "key=value" line.
bool keyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  auto t = trim(line);
  if (t.empty() || t.front() == ';') return false;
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

std::vector<std::string> IniFile::loadLines() const {
  std::vector<std::string> lines;
  std::string content;
  if (!readWholeFile(resolveNoCase(path_), content)) return lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool IniFile::saveLines(const std::vector<std::string>& lines) const {
  // A file without a name (one its caller was refused) takes no writes.
  if (path_.empty()) return false;
  std::string content;
  for (const auto& l : lines) {
    content += l;
    content += "\r\n";
  }
  auto target = resolveNoCase(path_);
  if (target.has_parent_path() && !ensureFolder(target.parent_path())) return false;
  return writeFileAtomically(target, content);
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (const auto& line : loadLines()) {
    if (auto s = sectionOf(line)) {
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
  return v ? *v : std::string(def);
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
  auto lines = loadLines();
  bool inSection = false;
  std::optional<size_t> sectionEnd;  // index after the last line of the section
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto s = sectionOf(lines[i])) {
      if (inSection) break;
      inSection = cp1252EqualsNoCase(*s, trim(section));
      if (inSection) sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    std::string_view k, v;
    if (keyValue(lines[i], k, v)) {
      if (cp1252EqualsNoCase(k, trim(key))) {
        lines[i] = joined(k, "=", value);
        return saveLines(lines);
      }
    }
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
  auto lines = loadLines();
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
  return true;
}

bool IniFile::removeSection(std::string_view section) {
  auto lines = loadLines();
  std::vector<std::string> kept;
  bool skipping = false;
  for (auto& line : lines) {
    if (auto s = sectionOf(line)) skipping = cp1252EqualsNoCase(*s, trim(section));
    if (!skipping) kept.push_back(std::move(line));
  }
  return saveLines(kept);
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> out;
  for (const auto& line : loadLines())
    if (auto s = sectionOf(line)) out.emplace_back(*s);
  return out;
}

std::vector<std::pair<std::string, std::string>> IniFile::entries(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  bool inSection = false;
  for (const auto& line : loadLines()) {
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
  for (auto& [k, v] : entries(section)) out.push_back(k);
  return out;
}

} // namespace platform
