// The data folder's path built from the program folder and pieces of its
// name.
#include "platform/files/Paths.h"

#include <filesystem>
#include <string>

namespace amostra {

std::filesystem::path catalogo() {
  const std::string nome = std::string("DA") + "DOS";
  return platform::programFolder() / nome / "Vesk.FDB";
}

} // namespace amostra
