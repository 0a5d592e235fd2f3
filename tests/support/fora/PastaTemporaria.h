#pragma once
// A fresh folder of the rig's, removed with everything in it when the object
// goes, read-only folders a test made included. Made without Qt, so that a
// session on any thread can have one.

#include <filesystem>
#include <string>

namespace fora {

class PastaTemporaria {
public:
  // Under TMPDIR (or /tmp), named after prefixo.
  explicit PastaTemporaria(const std::string& prefixo = "fora");
  ~PastaTemporaria();
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::filesystem::path& Caminho() const { return caminho_; }
  std::filesystem::path operator/(const std::string& nome) const { return caminho_ / nome; }
  // Kept after the test, for a look at what it left (SUITE_FORA_MANTEM=1
  // keeps every one).
  void Mantem() { mantem_ = true; }

private:
  std::filesystem::path caminho_;
  bool mantem_ = false;
};

} // namespace fora
