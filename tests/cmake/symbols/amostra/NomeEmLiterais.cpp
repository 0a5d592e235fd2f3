// The data folder's name split over literals the compiler joins.
#include <filesystem>

namespace amostra {

std::filesystem::path catalogo(const std::filesystem::path& programa) {
  return programa / "DA" "DOS" / "Vesk.FDB";
}

} // namespace amostra
