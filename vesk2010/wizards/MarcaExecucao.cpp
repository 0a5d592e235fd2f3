#include "vesk2010/wizards/MarcaExecucao.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

// This machine and this boot of it: a process number means something only
// there.
std::string maquina() {
  char nome[256] = {};
  if (::gethostname(nome, sizeof nome - 1) != 0) nome[0] = '\0';
  std::string boot;
  const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char b[64] = {};
    const ssize_t n = ::read(fd, b, sizeof b - 1);
    if (n > 0) boot.assign(b, static_cast<std::size_t>(n));
    ::close(fd);
  }
  while (!boot.empty() && (boot.back() == '\n' || boot.back() == '\r')) boot.pop_back();
  std::string t = nome;
  for (char& c : t)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return t + "\t" + boot;
}

// The process that wrote the mark still runs (or cannot be told from one
// that does). Its number is judged only on the machine and boot that wrote
// it: after a restart of the machine it has ended; on another machine it
// cannot be told.
bool processoVivo(const std::string& texto) {
  const std::string linha = texto.substr(0, texto.find("\r\n"));
  char* fim = nullptr;
  const long pid = std::strtol(linha.c_str(), &fim, 10);
  if (fim == linha.c_str() || pid <= 0 || pid > 0x7fffffffL) return false;
  if (*fim == '\t') {
    const std::string onde = fim + 1;
    const std::string aqui = maquina();
    if (onde != aqui) {
      const std::string host = onde.substr(0, onde.find('\t'));
      return host != aqui.substr(0, aqui.find('\t'));
    }
  }
  if (static_cast<pid_t>(pid) == ::getpid()) return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// In place without replacing anything there; false when a file is there.
bool colocaSemSubstituir(const fs::path& de, const fs::path& para) {
  if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(de.c_str(), para.c_str()) != 0) return false;
  ::unlink(de.c_str());
  return true;
}

bool semTravas(int erro) { return erro == EINVAL || erro == ENOLCK || erro == EOPNOTSUPP; }

// What a mark of this process holds: its number, then the text.
std::string conteudoDaMarca(std::string_view texto) {
  return std::to_string(::getpid()) + "\t" + maquina() + "\r\n" + std::string(texto);
}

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
  // Locked and written under another name, then put in place: no other run
  // ever sees the mark unlocked or empty (and takes it for an ended run's).
  const fs::path novo =
      arquivo.parent_path() / ("." + arquivo.filename().string() + "." + std::to_string(::getpid()) + ".nova");
  ::unlink(novo.c_str());
  const int fd = ::open(novo.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct flock l = todoArquivo(F_WRLCK);
  bool ok = ::fcntl(fd, F_OFD_SETLK, &l) == 0 || semTravas(errno);
  const std::string linha = conteudoDaMarca(texto);
  ok = ok && ::write(fd, linha.data(), linha.size()) == static_cast<ssize_t>(linha.size());
  ok = ok && ::fsync(fd) == 0;
  ok = ok && colocaSemSubstituir(novo, arquivo);
  if (!ok) {
    ::close(fd);
    ::unlink(novo.c_str());
    return false;
  }
  fd_ = fd;
  arquivo_ = arquivo;
  if (!SincronizaPasta(arquivo.parent_path())) {
    Remove();
    return false;
  }
  return true;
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

bool TMarcaExecucao::ExecucaoViva(const std::string& conteudo) { return processoVivo(conteudo); }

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
