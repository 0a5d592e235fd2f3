#include "platform/firebird/FbEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace platform::fb {

namespace {

void prepare(const char* variable, const std::filesystem::path& padrao) {
  const char* atual = std::getenv(variable);
  const std::filesystem::path pasta = atual && *atual ? std::filesystem::path(atual) : padrao;
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  if (!atual || !*atual) ::setenv(variable, pasta.c_str(), 1);
}

} // namespace

void prepareEngineFolders() {
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path raiz = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                                     ("suite-firebird-" + std::to_string(::getuid()));
  prepare("FIREBIRD_LOCK", raiz / "lock");
  prepare("FIREBIRD_TMP", raiz / "tmp");
}

} // namespace platform::fb
