#include "platform/firebird/FbEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace platform::fb {

namespace {

namespace fs = std::filesystem;

// The folder of the variable, or the first of the defaults that can be made.
void prepare(const char* variable, std::initializer_list<fs::path> defaults) {
  const char* atual = std::getenv(variable);
  if (atual && *atual) {
    std::error_code ec;
    fs::create_directories(atual, ec);
    return;
  }
  fs::path escolhida;
  for (const fs::path& pasta : defaults) {
    if (pasta.empty()) continue;
    std::error_code ec;
    fs::create_directories(pasta, ec);
    escolhida = pasta;
    if (fs::is_directory(pasta, ec)) break;
  }
  ::setenv(variable, escolhida.c_str(), 1);
}

// The user's runtime folder, when there is one that is this user's own.
fs::path runtimeFolder() {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (!run || *run != '/' || ::stat(run, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      ::access(run, W_OK | X_OK) != 0)
    return {};
  return fs::path(run) / "suite-firebird";
}

} // namespace

void prepareEngineFolders() {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path raiz = fs::path(tmp && *tmp ? tmp : "/tmp") / ("suite-firebird-" + std::to_string(::getuid()));
  const fs::path runtime = runtimeFolder();
  prepare("FIREBIRD_LOCK", {runtime.empty() ? fs::path() : runtime / "lock", raiz / "lock"});
  prepare("FIREBIRD_TMP", {raiz / "tmp"});
}

} // namespace platform::fb
