/*
 * Turns names as the programs store them into paths on this disk, and reads and writes whole
 * files. toLocalPath() only rewrites separators and drive letters; the spelling on disk is found
 * by resolveNoCase(), which dataFolder() and existsNoCase() go through. The program folder is
 * worked out once and kept under gFolderMutex, and dataFolder() asks for it at each call, so it
 * follows setProgramFolder().
 */
#include "platform/files/Paths.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/Drives.h"
#include "platform/files/Registry.h"

#include <QCoreApplication>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

std::mutex gFolderMutex;
fs::path gProgramFolder;

// Texts of different byte lengths can still match, since some letters change their UTF-8 length
// with case; so only a match of the bytes ends the comparison early.
bool sameNoCase(const std::string& a, const std::string& b) {
  if (a.size() == b.size()) {
    bool same = true;
    for (size_t i = 0; i < a.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(a[i])) == std::tolower(static_cast<unsigned char>(b[i]));
    if (same) return true;
  }
  // Non-ASCII names: compare as Unicode text.
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

fs::path toLocalPath(std::string_view stored) {
  std::string s(stored);
  for (auto& c : s)
    if (c == '\\') c = '/';
  if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]))) {
    fs::path root = DriveTable::instance().folderOf(s[0]);
    // For "C:\DADOS\a.txt" rest is "/DADOS/a.txt" here. Its leading "/" has to go, because root /
    // "/DADOS/a.txt" would drop root.
    std::string rest = s.substr(2);
    while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
    // Without this, a letter with no folder would give a relative path, looked up in the working
    // directory; "d:\x" gives "/nonexistent-drive/D/x".
    if (root.empty()) root = fs::path("/nonexistent-drive") / std::string(1, static_cast<char>(std::toupper(s[0])));
    return rest.empty() ? root : root / rest;
  }
  return fs::path(s);
}

fs::path resolveNoCase(const fs::path& path) {
  std::error_code ec;
  if (path.empty() || fs::exists(path, ec)) return path;
  fs::path current = path.is_absolute() ? path.root_path() : fs::path();
  bool matching = true;
  for (const auto& part : path.relative_path()) {
    if (!matching) {
      current /= part;
      continue;
    }
    fs::path exact = current / part;
    if (part == "." || part == ".." || fs::exists(exact, ec)) {
      current = exact;
      continue;
    }
    // An empty path cannot be listed, so a relative name is looked up from "."; current itself
    // stays empty, which keeps the answer relative.
    fs::path dir = current.empty() ? fs::path(".") : current;
    bool found = false;
    std::string wanted = part.string();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (sameNoCase(name, wanted)) {
        current /= name;
        found = true;
        break;
      }
    }
    if (!found) {
      // A folder that cannot be listed ends here too, as if the name were missing.
      current = exact;
      matching = false;
    }
  }
  return current;
}

bool existsNoCase(const fs::path& path) {
  std::error_code ec;
  return fs::exists(resolveNoCase(path), ec);
}

fs::path programFolder() {
  std::lock_guard lock(gFolderMutex);
  // Empty means not known yet: after setProgramFolder() with an empty path the next call works the
  // folder out again.
  if (gProgramFolder.empty()) {
    if (QCoreApplication::instance()) {
      gProgramFolder = fs::path(QCoreApplication::applicationDirPath().toStdString());
    } else {
      std::error_code ec;
      auto exe = fs::read_symlink("/proc/self/exe", ec);
      gProgramFolder = ec ? fs::current_path() : exe.parent_path();
    }
  }
  return gProgramFolder;
}

void setProgramFolder(const fs::path& folder) {
  std::lock_guard lock(gFolderMutex);
  gProgramFolder = folder;
}

fs::path windowsFolder() {
  if (const char* folder = std::getenv("SUITE_WINDOWS_FOLDER"); folder && *folder) return fs::path(folder);
  return registryFile().parent_path() / "Windows";
}

fs::path dataFolder(std::string_view name) {
  return resolveNoCase(programFolder() / std::string(name));
}

std::string withoutTrailingSeparators(std::string_view path) {
  std::string s(path);
  while (!s.empty() && (s.back() == '\\' || s.back() == '/')) s.pop_back();
  return s;
}

bool ensureFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  // The error is not looked at: the second is_directory() decides, so a folder another process
  // made meanwhile counts as success.
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

bool writeFileAtomically(const fs::path& target, std::string_view content) {
  std::error_code ec;
  return writeFileAtomically(target, content, ec);
}

bool writeFileAtomically(const fs::path& target, std::string_view content, std::error_code& ec,
                         std::error_code* flushError) {
  AtomicFile file;
  const bool ok = file.create(target) && file.write(content) && file.commit();
  ec = ok ? std::error_code() : file.error();
  if (flushError) *flushError = ok ? file.flushError() : std::error_code();
  return ok;
}

// The system's own reads: a stream's buffer throws on a read the disk
// refuses, which would end the program instead of failing the read.
bool readWholeFile(const fs::path& file, std::string& content) {
  content.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char block[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    content.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // After a failed read, content still holds the blocks that came before it, so callers must go by
  // the answer and not by the text.
  return ok;
}

} // namespace platform
