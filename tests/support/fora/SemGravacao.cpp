/*
 * Sets the immutable flag on a folder through a descriptor held open for the object's life. The
 * destructor writes back the flags read at the start, so a folder that was already immutable stays
 * so.
 */
#include "support/fora/SemGravacao.h"

#include "support/fora/PastaTemporaria.h"
#include "support/fora/Processo.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fora {

SemGravacao::SemGravacao(const std::filesystem::path& pasta)
    : fd_(::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) throw Falha("open " + pasta.string() + ": " + std::strerror(errno));
  bool feito = ::ioctl(fd_, FS_IOC_GETFLAGS, &antes_) == 0;
  if (feito) {
    int com = antes_ | FS_IMMUTABLE_FL;
    feito = ::ioctl(fd_, FS_IOC_SETFLAGS, &com) == 0;
  }
  if (!feito) {
    // Kept before close, which may set errno itself.
    const int erro = errno;
    ::close(fd_);
    throw Falha("cannot make " + pasta.string() + " immutable: " + std::strerror(erro));
  }
}

SemGravacao::~SemGravacao() {
  ::ioctl(fd_, FS_IOC_SETFLAGS, &antes_);
  ::close(fd_);
}

bool SemGravacao::Possivel() {
  // Tried once per process; later calls return the stored answer.
  static const bool possivel = [] {
    PastaTemporaria ensaio("fora-imutavel");
    try {
      // Declared after ensaio, so the flag is lifted before the temporary folder goes.
      SemGravacao tenta(ensaio.Caminho());
      return true;
    } catch (const Falha&) {
      return false;
    }
  }();
  return possivel;
}

} // namespace fora
