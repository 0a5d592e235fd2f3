// A copy over a file older than its source.
#include <filesystem>

namespace amostra {

bool atualiza(const std::filesystem::path& de, const std::filesystem::path& para) {
  std::error_code ec;
  return std::filesystem::copy_file(de, para, std::filesystem::copy_options::update_existing, ec);
}

} // namespace amostra
