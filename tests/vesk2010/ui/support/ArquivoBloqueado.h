#pragma once
// A file of the program that cannot be written, as a clerk's machine can
// leave it: the file made immutable (chattr +i), or a folder in its place.
// Put back as it was when the object goes.

#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class ArquivoBloqueado {
public:
  enum class Modo { Imutavel, Pasta };

  ArquivoBloqueado(std::filesystem::path arquivo, Modo modo) : arquivo_(std::move(arquivo)), modo_(modo) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (modo_ == Modo::Pasta) {
      fs::remove_all(arquivo_, ec);
      fs::create_directories(arquivo_ / "dentro");
      pronto_ = fs::is_directory(arquivo_);
      return;
    }
    // An immutable file keeps what it holds (an empty one when there was none).
    if (!fs::exists(arquivo_, ec)) writeFile(arquivo_, "");
    pronto_ = std::system(("chattr +i '" + arquivo_.string() + "' 2>/dev/null").c_str()) == 0;
  }
  ~ArquivoBloqueado() { Solta(); }
  ArquivoBloqueado(const ArquivoBloqueado&) = delete;
  ArquivoBloqueado& operator=(const ArquivoBloqueado&) = delete;

  // False when this file system cannot make a file immutable.
  bool Pronto() const { return pronto_; }

  // The file can be written again (the folder goes, the file stays).
  void Solta() {
    if (solto_) return;
    solto_ = true;
    std::error_code ec;
    if (modo_ == Modo::Imutavel) (void)!std::system(("chattr -i '" + arquivo_.string() + "' 2>/dev/null").c_str());
    else std::filesystem::remove_all(arquivo_, ec);
  }

private:
  std::filesystem::path arquivo_;
  Modo modo_;
  bool pronto_ = false;
  bool solto_ = false;
};

} // namespace testsupport
