#pragma once
// A file written under a temporary name in its own folder and put in place
// only once it is complete, so that a failed, cancelled or killed run leaves
// the file that was there before as it was. What a killed run left under
// such a name is removed by the next file made for the same destination.

#include <cstdio>
#include <filesystem>

namespace vesknet {

class ArquivoNovo {
public:
  ArquivoNovo() = default;
  ~ArquivoNovo();  // removes the temporary file unless it was put in place
  ArquivoNovo(const ArquivoNovo&) = delete;
  ArquivoNovo& operator=(const ArquivoNovo&) = delete;

  // Opens a new temporary file for reading and writing beside destino.
  bool cria(const std::filesystem::path& destino);
  std::FILE* arquivo() const { return f_; }
  const std::filesystem::path& destino() const { return destino_; }
  const std::filesystem::path& temporario() const { return temporario_; }

  // Flushes to the disk and closes; false when some data did not get there.
  bool fecha();
  // fecha() and then the rename over the destination.
  bool conclui();
  void descarta();
  // errno of the last failure.
  int erro() const { return erro_; }

private:
  bool falha();

  std::filesystem::path destino_;
  std::filesystem::path temporario_;
  std::FILE* f_ = nullptr;
  bool concluido_ = false;
  bool falhou_ = false;
  int erro_ = 0;
};

} // namespace vesknet
