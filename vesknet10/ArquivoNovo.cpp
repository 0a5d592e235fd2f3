#include "vesknet10/ArquivoNovo.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

namespace vesknet {
namespace fs = std::filesystem;

ArquivoNovo::~ArquivoNovo() { descarta(); }

bool ArquivoNovo::falha() {
  erro_ = errno ? errno : EIO;
  falhou_ = true;
  return false;
}

bool ArquivoNovo::cria(const fs::path& destino) {
  descarta();
  destino_ = destino;
  concluido_ = falhou_ = false;
  erro_ = 0;
  static std::minstd_rand sorteio(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(std::random_device{}()));
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    fs::path tmp = destino.parent_path() /
                   ("." + destino.filename().string() + "." + std::to_string(::getpid()) + "-" +
                    std::to_string(sorteio() % 1000000));
    const int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return falha();
    }
    f_ = ::fdopen(fd, "w+b");
    if (!f_) {
      falha();
      ::close(fd);
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
    temporario_ = std::move(tmp);
    return true;
  }
  errno = EEXIST;
  return falha();
}

bool ArquivoNovo::fecha() {
  if (!f_) return !falhou_;
  bool ok = std::fflush(f_) == 0 || falha();
  if (std::ferror(f_)) ok = falha();
  ok = (::fsync(::fileno(f_)) == 0 || errno == EINVAL || falha()) && ok;
  ok = (std::fclose(f_) == 0 || falha()) && ok;
  f_ = nullptr;
  return ok && !falhou_;
}

bool ArquivoNovo::conclui() {
  if (temporario_.empty() || !fecha()) return false;
  if (::rename(temporario_.c_str(), destino_.c_str()) != 0) return falha();
  concluido_ = true;
  temporario_.clear();
  return true;
}

void ArquivoNovo::descarta() {
  if (f_) std::fclose(f_);
  f_ = nullptr;
  if (!concluido_ && !temporario_.empty()) {
    std::error_code ec;
    fs::remove(temporario_, ec);
  }
  temporario_.clear();
}

} // namespace vesknet
