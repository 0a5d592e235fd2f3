/*
 * Keeps one table of drive letters, each mapped to a folder, and answers which letter holds a
 * path, whether a drive is ready and how much room it has. The table is filled from the
 * environment on the first use of instance, and its keys are kept in upper case so that either
 * case finds them. Path lookups choose the deepest folder that holds the path. driveFor adds a
 * drive when that search finds none, and driveForProgram also passes the new one on through
 * SUITE_DRIVES.
 */
#include "platform/files/Drives.h"

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

char norm(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

std::uint64_t folderBytes(const fs::path& folder) {
  std::uint64_t total = 0;
  std::error_code ec;
  // The error_code forms keep the walk from throwing; an error ends it and the sum so far stands,
  // 0 when the folder cannot be opened.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sz;
    if (it->is_regular_file(sz)) total += it->file_size(sz);
  }
  return total;
}

std::map<char, Drive> defaultTable() {
  std::map<char, Drive> table;
  if (const char* env = std::getenv("SUITE_DRIVES"); env && *env) {
    std::stringstream ss(env);
    std::string item;
    while (std::getline(ss, item, ';')) {
      // L=/folder[:type]
      if (item.size() < 3 || item[1] != '=') continue;
      std::string rest = item.substr(2);
      DriveType type = DriveType::Fixed;
      // The last colon splits off the type, so a folder may hold colons when a type follows:
      // "D=/srv/a:b:fixed" gives "/srv/a:b" and Fixed.
      auto colon = rest.rfind(':');
      if (colon != std::string::npos) {
        std::string t = rest.substr(colon + 1);
        if (t == "removable") type = DriveType::Removable;
        else if (t == "fixed") type = DriveType::Fixed;
        else if (t == "cdrom") type = DriveType::CdRom;
        rest = rest.substr(0, colon);
      }
      table[norm(item[0])] = Drive{rest, type, 0};
    }
  }
  if (!table.count('C')) {
    const char* home = std::getenv("HOME");
    table['C'] = Drive{home && *home ? fs::path(home) : fs::path("/"), DriveType::Fixed, 0};
  }
  return table;
}

} // namespace

DriveTable& DriveTable::instance() {
  static DriveTable table;
  return table;
}

DriveTable::DriveTable() : drives_(defaultTable()) {}

void DriveTable::set(std::map<char, Drive> drives) {
  drives_.clear();
  // Letters that differ only in case share one key; the map yields 'C' before 'c', so the drive
  // given under 'c' stays.
  for (auto& [l, d] : drives) drives_[norm(l)] = d;
}
void DriveTable::setDrive(char letter, Drive drive) { drives_[norm(letter)] = std::move(drive); }
void DriveTable::removeDrive(char letter) { drives_.erase(norm(letter)); }
void DriveTable::reset() { drives_ = defaultTable(); }

std::optional<Drive> DriveTable::drive(char letter) const {
  auto it = drives_.find(norm(letter));
  if (it == drives_.end()) return std::nullopt;
  return it->second;
}

DriveType DriveTable::typeOf(char letter) const {
  auto d = drive(letter);
  return d ? d->type : DriveType::None;
}

fs::path DriveTable::folderOf(char letter) const {
  auto d = drive(letter);
  return d ? d->folder : fs::path();
}

bool DriveTable::ready(char letter) const {
  auto d = drive(letter);
  std::error_code ec;
  return d && d->type != DriveType::None && fs::is_directory(d->folder, ec);
}

std::optional<std::uint64_t> DriveTable::freeSpace(char letter) const {
  if (!ready(letter)) return std::nullopt;
  auto d = *drive(letter);
  if (d.capacity) {
    auto used = folderBytes(d.folder);
    // The difference is unsigned, so 1500 bytes held on a drive of 1000 would wrap to a huge
    // number without this comparison.
    return used >= d.capacity ? 0 : d.capacity - used;
  }
  std::error_code ec;
  auto info = fs::space(d.folder, ec);
  if (ec) return std::nullopt;
  return info.available;
}

std::optional<std::uint64_t> DriveTable::totalSpace(char letter) const {
  if (!ready(letter)) return std::nullopt;
  auto d = *drive(letter);
  if (d.capacity) return d.capacity;
  std::error_code ec;
  auto info = fs::space(d.folder, ec);
  if (ec) return std::nullopt;
  return info.capacity;
}

std::optional<std::string> DriveTable::drivePath(const fs::path& path) const {
  std::error_code ec;
  // weakly_canonical resolves links in the part that exists and keeps the rest, so a file not yet
  // created can still be placed on a drive.
  fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) target = path.lexically_normal();
  std::optional<std::string> best;
  std::size_t depth = 0;
  for (const auto& [letter, d] : drives_) {
    if (d.type == DriveType::None || d.folder.empty()) continue;
    std::error_code e;
    fs::path root = fs::weakly_canonical(fs::absolute(d.folder, e), e);
    if (e) root = d.folder.lexically_normal();
    const fs::path relative = target.lexically_relative(root);
    // A leading ".." means the target lies outside root: from /mnt/d, /mnt/d/x gives "x" but
    // /mnt/e gives "../e".
    if (relative.empty() || *relative.begin() == "..") continue;
    const auto parts = static_cast<std::size_t>(std::distance(root.begin(), root.end()));
    if (best && parts <= depth) continue;
    std::string text = std::string(1, letter) + ":";
    for (const fs::path& part : relative) {
      if (part == "." || part.empty()) continue;
      text += "\\" + part.string();
    }
    if (text.size() == 2) text += "\\";
    best = text;
    depth = parts;
  }
  return best;
}

std::optional<char> DriveTable::letterOf(const fs::path& path) const {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(fs::absolute(path, ec), ec);
  std::optional<char> best;
  std::size_t depth = 0;
  for (const auto& [letter, d] : drives_) {
    if (d.type == DriveType::None || d.folder.empty()) continue;
    std::error_code e;
    const fs::path root = fs::weakly_canonical(fs::absolute(d.folder, e), e);
    auto r = root.begin();
    auto p = real.begin();
    std::size_t parts = 0;
    for (; r != root.end(); ++r) {
      if (r->empty()) continue; // trailing separator
      if (p == real.end() || *p != *r) break;
      ++p;
      ++parts;
    }
    // Reaching the end of root means all its parts matched; comparing whole parts keeps /mnt/data
    // from counting as inside /mnt/d. On equal depth the lower letter stays.
    if (r == root.end() && (!best || parts > depth)) {
      best = letter;
      depth = parts;
    }
  }
  return best;
}

std::optional<char> DriveTable::driveFor(const fs::path& folder) {
  if (auto letter = letterOf(folder)) return letter;
  std::error_code ec;
  fs::path real = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (!real.has_filename() && real.has_relative_path()) real = real.parent_path();  // "x/prog/"
  // The parent becomes the drive, so /srv/prog is written D:\prog, and a later call for /srv/other
  // finds the same drive.
  const fs::path root = real.has_relative_path() ? real.parent_path() : real;
  for (char letter = 'D'; letter <= 'Z'; ++letter) {
    if (drives_.count(letter)) continue;
    drives_[letter] = Drive{root, DriveType::Fixed, 0};
    return letter;
  }
  return std::nullopt;
}

std::optional<char> DriveTable::driveForProgram(const fs::path& programFolder) {
  // This has to be asked before driveFor, which adds the drive; afterwards a new drive could not
  // be told from one already held.
  const bool held = letterOf(programFolder).has_value();
  const std::optional<char> letter = driveFor(programFolder);
  if (letter && !held) {
    const char* env = std::getenv("SUITE_DRIVES");
    std::string drives = env ? env : "";
    if (!drives.empty()) drives += ';';
    // The entry has the form defaultTable reads; the explicit type keeps a colon in the folder
    // from being taken for the separator.
    drives += std::string(1, *letter) + "=" + folderOf(*letter).string() + ":fixed";
    ::setenv("SUITE_DRIVES", drives.c_str(), 1);
  }
  return letter;
}

} // namespace platform
