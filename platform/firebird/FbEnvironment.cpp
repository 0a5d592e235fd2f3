#include "platform/firebird/FbEnvironment.h"

#include "platform/files/PrivateFolder.h"
#include "platform/firebird/FbLockRoom.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace platform::fb {

namespace {

namespace fs = std::filesystem;

// A folder, and the first folder of this user's on the way to it (those
// above are the system's).
using Place = std::pair<fs::path, fs::path>;

fs::path temporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return fs::path(tmp && *tmp ? tmp : "/tmp");
}

// The folder of the variable, or the first of the places that is this
// user's alone; none: a new one of this run's own.
void prepare(const char* variable, const std::vector<Place>& places, const char* leaf) {
  const char* atual = std::getenv(variable);
  if (atual && *atual) {
    std::error_code ec;
    fs::create_directories(atual, ec);
    return;
  }
  for (const auto& [folder, from] : places) {
    if (folder.empty()) continue;
    std::error_code ec;
    if (privateFolder(folder, ec, from)) {
      ::setenv(variable, folder.c_str(), 1);
      return;
    }
  }
  std::string own = (temporaryFolder() / ("suite-firebird-" + std::to_string(::getuid()) + "-XXXXXX")).string();
  if (::mkdtemp(own.data())) {
    const fs::path folder = fs::path(own) / leaf;
    std::error_code ec;
    if (privateFolder(folder, ec, own)) {
      ::setenv(variable, folder.c_str(), 1);
      return;
    }
  }
  // Nowhere of this user's: the engine says so at its first connection.
  ::setenv(variable, places.empty() ? own.c_str() : places.back().first.c_str(), 1);
}

// The user's runtime folder, when there is one that is this user's own.
fs::path runtimeFolder() {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (!run || *run != '/' || ::lstat(run, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & 077) != 0 || ::access(run, W_OK | X_OK) != 0)
    return {};
  return fs::path(run) / "suite-firebird";
}

fs::path cacheFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
    return fs::path(cache) / "suite-firebird";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return fs::path(home) / ".cache" / "suite-firebird";
  return {};
}

} // namespace

void prepareEngineFolders() {
  const fs::path raiz = temporaryFolder() / ("suite-firebird-" + std::to_string(::getuid()));
  const fs::path runtime = runtimeFolder();
  const fs::path cache = cacheFolder();
  std::vector<Place> travas;
  if (!runtime.empty()) travas.emplace_back(runtime / "lock", runtime);
  travas.emplace_back(raiz / "lock", raiz);
  if (!cache.empty()) travas.emplace_back(cache / "lock", cache);
  prepare("FIREBIRD_LOCK", travas, "lock");
  std::vector<Place> temporarios{{raiz / "tmp", raiz}};
  if (!cache.empty()) temporarios.emplace_back(cache / "tmp", cache);
  prepare("FIREBIRD_TMP", temporarios, "tmp");
  detail::holdLockFolder();
}

} // namespace platform::fb
