// A file written whole through the safe writer: nothing to name.
#include "platform/files/Paths.h"

#include <filesystem>
#include <string_view>

namespace amostra {

bool grava(const std::filesystem::path& alvo, std::string_view texto) {
  return platform::writeFileAtomically(alvo, texto);
}

} // namespace amostra
