#include "vesk2010/model/trabalho/MarcaExecucao.h"

#include "platform/files/AtomicFile.h"
#include "platform/processes/ThisBoot.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vesk {

namespace fs = std::filesystem;

namespace {

std::atomic<bool> semTravasDeTeste = false;

// The marks this process holds, by file: a look at one of them finds this
// run's own work.
std::multiset<std::pair<dev_t, ino_t>>& mantidas() {
  static std::multiset<std::pair<dev_t, ino_t>> m;
  return m;
}

std::optional<std::pair<dev_t, ino_t>> chave(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return std::pair{st.st_dev, st.st_ino};
}

void registra(int fd) {
  if (const auto c = chave(fd)) mantidas().insert(*c);
}

void desregistra(int fd) {
  if (const auto c = chave(fd))
    if (const auto it = mantidas().find(*c); it != mantidas().end()) mantidas().erase(it);
}

struct flock todoArquivo(short tipo) {
  struct flock l {};
  l.l_type = tipo;
  l.l_whence = SEEK_SET;
  l.l_start = 0;
  l.l_len = 0;
  return l;
}

// The lock calls of marks; a file system that keeps no locks answers
// ENOLCK (or EINVAL, EOPNOTSUPP).
int trava(int fd, int comando, struct flock* l) {
  if (semTravasDeTeste) {
    errno = ENOLCK;
    return -1;
  }
  return ::fcntl(fd, comando, l);
}

bool semTravas(int erro) { return erro == EINVAL || erro == ENOLCK || erro == EOPNOTSUPP; }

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
std::string host() {
  std::string t = platform::hostName();
  for (char& c : t)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return t;
}

using TAutor = TMarcaExecucao::TAutor;

// The first line of a mark: its process, machine and boot.
std::optional<TAutor> autor(const std::string& texto) {
  const auto fim = texto.find("\r\n");
  if (fim == std::string::npos) return std::nullopt;
  const std::string linha = texto.substr(0, fim);
  char* resto = nullptr;
  errno = 0;
  const long pid = std::strtol(linha.c_str(), &resto, 10);
  if (resto == linha.c_str() || errno != 0 || pid <= 0 || pid > 0x7fffffffL) return std::nullopt;
  TAutor a;
  a.processo = pid;
  if (*resto == '\0') return a;
  if (*resto != '\t') return std::nullopt;
  const std::string onde = resto + 1;
  const auto tab = onde.find('\t');
  if (tab == std::string::npos) return std::nullopt;
  a.comMaquina = true;
  a.maquina = onde.substr(0, tab);
  a.boot = onde.substr(tab + 1);
  return a;
}

// Without locks: what the mark's first line says of its run.
TMarcaExecucao::Estado julga(const std::string& texto, std::string* maquina) {
  using E = TMarcaExecucao::Estado;
  const std::optional<TAutor> a = autor(texto);
  // Cut short or overwritten: no run can be told from it; nobody can be
  // kept waiting on it.
  if (!a) return E::Livre;
  if (maquina) *maquina = a->maquina;
  if (a->comMaquina) {
    if (a->maquina != host()) return E::OutraMaquina;
    // This machine, restarted since: every process of then has ended.
    if (a->boot != platform::bootId()) return E::Livre;
  }
  if (static_cast<pid_t>(a->processo) == ::getpid()) return E::Viva;
  return ::kill(static_cast<pid_t>(a->processo), 0) == 0 || errno != ESRCH ? E::Viva : E::Livre;
}

// What a mark of this process holds: its number, then the text.
std::string conteudoDaMarca(std::string_view texto) {
  return std::to_string(::getpid()) + "\t" + host() + "\t" + platform::bootId() + "\r\n" + std::string(texto);
}

// The mark written whole through the one writer (platform::AtomicFile),
// held from before it has its name: where none is (substitui false), or
// over the mark that is there. The descriptor, holding the lock, or -1 with
// errno set (nothing changed). flush: the folder's flush after the rename
// failed (the new mark is in place then).
int escreveMarca(const fs::path& arquivo, std::string_view texto, bool substitui, int& flush) {
  flush = 0;
  platform::AtomicFile nova;
  nova.keepOpen();
  const auto falhou = [&] {
    errno = nova.error().value() ? nova.error().value() : EIO;
    return -1;
  };
  if (!(substitui ? nova.create(arquivo, 0644) : nova.createNew(arquivo, 0644))) return falhou();
  Operou();  // made, without its name
  struct flock l = todoArquivo(F_WRLCK);
  if (trava(nova.descriptor(), F_OFD_SETLK, &l) != 0 && !semTravas(errno)) return -1;
  const std::string linha = conteudoDaMarca(texto);
  if (!ReservaEspaco(linha.size())) return -1;
  if (!nova.write(linha) || !nova.flush()) return falhou();
  Operou();  // whole, not yet in place
  if (!nova.commit()) return falhou();
  const int fd = nova.release();
  // Where the file system gave the content no name of its own, a copy of it
  // has the name: that one is held too.
  if (trava(fd, F_OFD_SETLK, &l) != 0 && !semTravas(errno)) {
    const int erro = errno;
    ::close(fd);
    errno = erro;
    return -1;
  }
  flush = nova.flushError().value();
  return fd;
}

} // namespace

void TMarcaExecucao::DefineSemTravas(bool sem) { semTravasDeTeste = sem; }

bool TMarcaExecucao::TAutor::DestaMaquina() const { return comMaquina && maquina == host(); }

std::string TMarcaExecucao::Maquina() { return host(); }

TMarcaExecucao::TSituacao TMarcaExecucao::Examina(const fs::path& arquivo) {
  TSituacao s;
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // Only a mark that is not there is none; one that cannot be opened
    // (its folder or itself closed to this user, a failing disk) cannot be
    // judged.
    if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR) {
      s.estado = Estado::SemAcesso;
      s.erro = errno;
    }
    return s;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return s;
  }
  const std::string t = conteudo(fd);
  const std::optional<TAutor> a = autor(t);
  s.legivel = a.has_value();
  if (a) {
    s.maquina = a->maquina;
    s.texto = t.substr(t.find("\r\n") + 2);
  }
  if (mantidas().count({st.st_dev, st.st_ino}) != 0) {
    ::close(fd);
    s.estado = Estado::Viva;
    s.propria = true;
    return s;
  }
  // Asking for a lock needs no write access; taking one would.
  struct flock l = todoArquivo(F_WRLCK);
  if (trava(fd, F_OFD_GETLK, &l) == 0) s.estado = l.l_type == F_UNLCK ? Estado::Livre : Estado::Viva;
  else s.estado = semTravas(errno) ? julga(t, nullptr) : Estado::Viva;
  // Free here, held perhaps where it was written.
  if (s.estado == Estado::Livre && a && a->comMaquina && a->maquina != host()) s.estado = Estado::OutraMaquina;
  ::close(fd);
  return s;
}

TMarcaExecucao::~TMarcaExecucao() { Solta(); }

void TMarcaExecucao::Solta() {
  if (fd_ >= 0) {
    desregistra(fd_);
    ::close(fd_);
  }
  fd_ = -1;
  arquivo_.clear();
}

void TMarcaExecucao::Remove() {
  if (fd_ >= 0 && !arquivo_.empty()) {
    if (::unlink(arquivo_.c_str()) == 0) Operou();
    SincronizaPasta(arquivo_.parent_path());
  }
  Solta();
}

bool TMarcaExecucao::Cria(const fs::path& arquivo, std::string_view texto) {
  Solta();
  // Held and whole before it has its name: no other run ever sees the mark
  // unheld or cut short (and takes it for an ended run's). A name the disk
  // may not keep is taken back.
  int flush = 0;
  const int fd = escreveMarca(arquivo, texto, false, flush);
  if (fd < 0) return false;
  Operou();
  fd_ = fd;
  registra(fd_);
  arquivo_ = arquivo;
  return true;
}

bool TMarcaExecucao::Assume(const fs::path& arquivo) {
  Solta();
  const int fd = ::open(arquivo.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return false;
  }
  struct flock l = todoArquivo(F_WRLCK);
  if (trava(fd, F_OFD_SETLK, &l) != 0) {
    const int erro = errno;
    // Held: a run at work, in this process or another. Without locks, only
    // a run this machine can tell has ended.
    if (!semTravas(erro) || julga(conteudo(fd), nullptr) != Estado::Livre) {
      ::close(fd);
      errno = EAGAIN;
      return false;
    }
  }
  // Still the mark at that name (not one a rewrite has just replaced).
  struct stat agora {};
  if (::lstat(arquivo.c_str(), &agora) != 0 || agora.st_ino != st.st_ino || agora.st_dev != st.st_dev) {
    ::close(fd);
    errno = EAGAIN;
    return false;
  }
  // Another machine's: its run may be at work there, under a lock this one
  // cannot see.
  if (const std::optional<TAutor> a = autor(conteudo(fd)); a && a->comMaquina && a->maquina != host()) {
    ::close(fd);
    errno = EAGAIN;
    return false;
  }
  fd_ = fd;
  registra(fd_);
  arquivo_ = arquivo;
  return true;
}

bool TMarcaExecucao::ExecucaoViva(const std::string& texto) {
  const Estado e = julga(texto, nullptr);
  return e == Estado::Viva || e == Estado::OutraMaquina;
}

bool TMarcaExecucao::Legivel() const { return fd_ >= 0 && autor(conteudo(fd_)).has_value(); }

std::optional<TMarcaExecucao::TAutor> TMarcaExecucao::Autor() const {
  if (fd_ < 0) return std::nullopt;
  return autor(conteudo(fd_));
}

std::string TMarcaExecucao::Texto() const {
  if (fd_ < 0) return {};
  const std::string texto = conteudo(fd_);
  if (!autor(texto)) return {};
  return texto.substr(texto.find("\r\n") + 2);
}

bool TMarcaExecucao::Reescreve(std::string_view texto) {
  if (fd_ < 0) return false;
  // The new mark is held before it takes the old one's place, and the old
  // one is let go only after: at no moment is the name an unheld mark, nor
  // one cut short.
  int flush = 0;
  const int fd = escreveMarca(arquivo_, texto, true, flush);
  if (fd < 0) return false;
  desregistra(fd_);
  ::close(fd_);
  fd_ = fd;
  registra(fd_);
  Operou();
  errno = flush;
  return flush == 0;
}

} // namespace vesk
