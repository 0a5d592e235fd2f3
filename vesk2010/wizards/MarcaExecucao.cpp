#include "vesk2010/wizards/MarcaExecucao.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace vesk {

namespace fs = std::filesystem;

namespace {

struct flock todoArquivo(short tipo) {
  struct flock l {};
  l.l_type = tipo;
  l.l_whence = SEEK_SET;
  l.l_start = 0;
  l.l_len = 0;
  return l;
}

std::string conteudo(int fd) {
  std::string texto;
  char bloco[512];
  off_t posicao = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, bloco, sizeof bloco, posicao);
    if (n <= 0) break;
    texto.append(bloco, static_cast<std::size_t>(n));
    posicao += n;
    if (texto.size() > 64 * 1024) break;
  }
  return texto;
}

// The process that wrote the mark still runs (or cannot be told from one
// that does).
bool processoVivo(const std::string& texto) {
  char* fim = nullptr;
  const long pid = std::strtol(texto.c_str(), &fim, 10);
  if (fim == texto.c_str() || pid <= 0 || pid > 0x7fffffffL) return false;
  if (static_cast<pid_t>(pid) == ::getpid()) return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

bool semTravas(int erro) { return erro == EINVAL || erro == ENOLCK || erro == EOPNOTSUPP; }

// What a mark of this process holds: its number, then the text.
std::string conteudoDaMarca(std::string_view texto) { return std::to_string(::getpid()) + "\r\n" + std::string(texto); }

} // namespace

TMarcaExecucao::~TMarcaExecucao() { Solta(); }

void TMarcaExecucao::Solta() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  arquivo_.clear();
}

void TMarcaExecucao::Remove() {
  if (fd_ >= 0 && !arquivo_.empty()) {
    ::unlink(arquivo_.c_str());
    SincronizaPasta(arquivo_.parent_path());
  }
  Solta();
}

bool TMarcaExecucao::Cria(const fs::path& arquivo, std::string_view texto) {
  Solta();
  const int fd = ::open(arquivo.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct flock l = todoArquivo(F_WRLCK);
  if (::fcntl(fd, F_OFD_SETLK, &l) != 0 && !semTravas(errno)) {
    ::close(fd);
    ::unlink(arquivo.c_str());
    return false;
  }
  const std::string linha = conteudoDaMarca(texto);
  bool ok = ::write(fd, linha.data(), linha.size()) == static_cast<ssize_t>(linha.size());
  ok = ok && ::fsync(fd) == 0;
  ok = ok && SincronizaPasta(arquivo.parent_path());
  fd_ = fd;
  arquivo_ = arquivo;
  if (!ok) Remove();
  return ok;
}

bool TMarcaExecucao::Assume(const fs::path& arquivo) {
  Solta();
  const int fd = ::open(arquivo.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  struct flock l = todoArquivo(F_WRLCK);
  if (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
    const int erro = errno;
    // Held: a run at work, in this process or another.
    if (!semTravas(erro) || processoVivo(conteudo(fd))) {
      ::close(fd);
      return false;
    }
  }
  fd_ = fd;
  arquivo_ = arquivo;
  return true;
}

std::string TMarcaExecucao::Texto() const {
  if (fd_ < 0) return {};
  const std::string texto = conteudo(fd_);
  const auto fim = texto.find("\r\n");
  return fim == std::string::npos ? std::string() : texto.substr(fim + 2);
}

bool TMarcaExecucao::Reescreve(std::string_view texto) {
  if (fd_ < 0) return false;
  const std::string linha = conteudoDaMarca(texto);
  return ::pwrite(fd_, linha.data(), linha.size(), 0) == static_cast<ssize_t>(linha.size()) &&
         ::ftruncate(fd_, static_cast<off_t>(linha.size())) == 0 && ::fsync(fd_) == 0;
}

bool SincronizaPasta(const fs::path& pasta) {
  const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

} // namespace vesk
