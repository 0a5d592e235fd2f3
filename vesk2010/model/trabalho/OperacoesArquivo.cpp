/*
 * Carries out the single file steps that the work folders and the data folder are built from:
 * moves, whole copies and writes, hashing and tree removal. Copies and writes first ask
 * ReservaEspaco for room and then go through AtomicFile, so that a name appears only with its
 * whole content. The shared state is three function-local statics (the substitute move, the hook
 * Operou runs and the simulated room), which stay in force for the whole process until set again.
 * Failures travel as false with the cause in errno, so errno is saved before any call that could
 * overwrite it.
 */
#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include "platform/files/AtomicFile.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

namespace vesk {

namespace fs = std::filesystem;

namespace {

// Empty means no simulated limit: ReservaEspaco then grants every request and the device alone
// decides.
std::optional<std::uintmax_t>& espacoLivre() {
  static std::optional<std::uintmax_t> livre;
  return livre;
}

// Reads the whole file through fd into the hash (and, when given, into
// escreve); false with errno set.
bool percorre(int origem, QCryptographicHash& hash, std::uintmax_t& tamanho,
              const std::function<bool(const char*, std::size_t)>& escreve) {
  // Blocks of 65536 bytes: with full reads, a file of 100000 bytes passes as 65536 and then 34464,
  // and the next read answers 0, the end.
  std::vector<char> bloco(1 << 16);
  tamanho = 0;
  for (;;) {
    const ssize_t n = ::read(origem, bloco.data(), bloco.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    // The block goes to the receiver before it is hashed and counted, so a refused block is in
    // neither the hash nor tamanho, and errno stays as the receiver left it.
    if (escreve && !escreve(bloco.data(), static_cast<std::size_t>(n))) return false;
    hash.addData(QByteArrayView(bloco.data(), n));
    tamanho += static_cast<std::uintmax_t>(n);
  }
}

TMoveArquivo& moveAtual() {
  static TMoveArquivo move;
  return move;
}

std::function<void()>& aposOperacao() {
  static std::function<void()> f;
  return f;
}

} // namespace

void DefineAposOperacao(std::function<void()> f) { aposOperacao() = std::move(f); }

void Operou() {
  // Calling an empty std::function throws, and the hook is empty unless one was given.
  if (aposOperacao()) aposOperacao()();
}

void DefineMoveArquivo(TMoveArquivo move) { moveAtual() = std::move(move); }

bool MoveArquivoDefinido() { return static_cast<bool>(moveAtual()); }

bool MoveArquivo(const fs::path& de, const fs::path& para) {
  // A substitute move need not set errno; TPastaDados::Coloca clears it beforehand and falls back
  // to EIO.
  if (moveAtual()) return moveAtual()(de, para);
  std::error_code ec;
  fs::rename(de, para, ec);
  if (ec) errno = ec.value();
  return !ec;
}

bool MoveSemSubstituir(const fs::path& de, const fs::path& para) {
  if (!moveAtual()) return RenomeiaSemSubstituir(de, para);
  struct stat st {};
  // lstat, so that a link leading nowhere also counts as a name already taken.
  if (::lstat(para.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  if (moveAtual()(de, para)) {
    // RenomeiaSemSubstituir calls Operou itself, but a substitute move goes round it, so the
    // change is announced here.
    Operou();
    return true;
  }
  errno = EIO;
  return false;
}

namespace {

bool renomeia(const fs::path& de, const fs::path& para) {
  if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two errors say that the flag or the call is not supported; any other, EEXIST
  // included, is the final answer.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot do it in one step: a new link never replaces
  // either; where there are no links, asked first.
  struct stat st {};
  // Folders cannot be hard-linked, so they go straight to the check further down.
  if (::lstat(de.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    if (::link(de.c_str(), para.c_str()) == 0) {
      ::unlink(de.c_str());
      return true;
    }
    if (errno == EEXIST) return false;
  }
  if (::lstat(para.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(de.c_str(), para.c_str()) == 0;
}

} // namespace

bool RenomeiaSemSubstituir(const fs::path& de, const fs::path& para) {
  if (!renomeia(de, para)) return false;
  Operou();
  return true;
}

bool SincronizaPasta(const fs::path& pasta) {
  const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot flush a folder and answer EINVAL; that counts as done, since nothing
  // more can be asked of them.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  const int erro = errno;
  ::close(fd);
  errno = erro;
  return ok;
}

void DefineEspacoLivre(std::optional<std::uintmax_t> bytes) { espacoLivre() = bytes; }

std::optional<TConteudo> ConteudoDoArquivo(const fs::path& arquivo) {
  // O_NOFOLLOW refuses a link as the last name, and O_NONBLOCK keeps the open from waiting on a
  // pipe; fstat then turns away whatever is no plain file.
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  TConteudo c;
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && percorre(fd, hash, c.tamanho, {});
  ::close(fd);
  if (!ok) return std::nullopt;
  c.soma = hash.result().toHex().toStdString();
  return c;
}

std::string SomaDoTexto(std::string_view texto) {
  return QCryptographicHash::hash(QByteArrayView(texto.data(), static_cast<qsizetype>(texto.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

bool CopiaNoDisco(const fs::path& de, const fs::path& para, TConteudo& conteudo) {
  const int origem = ::open(de.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (origem < 0) return false;
  struct stat st {};
  if (::fstat(origem, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(origem);
    errno = EINVAL;
    return false;
  }
  // Made only where no file has the name, and given it only whole and on
  // the disk: a failure or a kill leaves no part of it there.
  platform::AtomicFile novo;
  if (!novo.createNew(para, 0600)) {
    ::close(origem);
    errno = novo.error().value() ? novo.error().value() : EIO;
    return false;
  }
  // Put back, the copy is the file as it was: its permissions and, where
  // this process may give them, its owner and group.
  novo.keepAs(st.st_uid, st.st_gid, st.st_mode);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  bool ok = percorre(origem, hash, conteudo.tamanho, [&](const char* dados, std::size_t n) {
    // The room the tests leave for this program's own work counts here too.
    if (!ReservaEspaco(n)) return false;
    if (novo.write(dados, n)) return true;
    errno = novo.error().value() ? novo.error().value() : EIO;
    return false;
  });
  // Taken before close, which may change errno.
  int erro = errno;
  ::close(origem);
  // Filled in even after a failure, so conteudo describes the file only when the answer is true.
  conteudo.soma = hash.result().toHex().toStdString();
  if (ok && !novo.commit()) {
    ok = false;
    erro = novo.error().value() ? novo.error().value() : EIO;
  }
  if (!ok) {
    novo.discard();
    errno = erro;
    return false;
  }
  Operou();
  return true;
}

bool ReservaEspaco(std::size_t bytes) {
  if (!espacoLivre()) return true;
  // With 100 bytes left, a request for 60 leaves 40; a second one for 60 fails and sets the room
  // to 0, so that smaller writes after it fail too, as on a full disk.
  if (*espacoLivre() < bytes) {
    *espacoLivre() = 0;
    errno = ENOSPC;
    return false;
  }
  *espacoLivre() -= bytes;
  return true;
}

bool GravaInteiro(const fs::path& arquivo, std::string_view texto) {
  // The room the tests leave for this program's own work counts here too.
  if (!ReservaEspaco(texto.size())) return false;
  platform::AtomicFile novo;
  if (!novo.create(arquivo, 0644) || !novo.write(texto) || !novo.commit()) {
    errno = novo.error().value() ? novo.error().value() : EIO;
    return false;
  }
  // The rename has already happened here, so the change is announced even when the folder's flush
  // failed and the answer is false.
  Operou();
  if (novo.flushError()) {
    errno = novo.flushError().value();
    return false;
  }
  return true;
}

std::string TextoAleatorio(std::size_t bytes) {
  std::vector<unsigned char> b(bytes);
  // A short answer counts as none: the caller gets either the full length, two digits for each
  // byte, or an empty text.
  if (::getrandom(b.data(), b.size(), 0) != static_cast<ssize_t>(b.size())) return {};
  static const char hex[] = "0123456789abcdef";
  std::string t;
  for (unsigned char c : b) {
    // High half first: the byte 0xAF becomes "af".
    t += hex[c >> 4];
    t += hex[c & 15];
  }
  return t;
}

bool PastaSimples(const fs::path& pasta) {
  struct stat st {};
  return ::lstat(pasta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MesmoSistemaDeArquivos(const fs::path& a, const fs::path& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

bool RemoveArvore(const fs::path& pasta) {
  struct stat st {};
  // What is already gone counts as removed, here and below, so a removal cut short can be run
  // again.
  if (::lstat(pasta.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) {
    if (::unlink(pasta.c_str()) != 0) return errno == ENOENT;
    Operou();
    return true;
  }
  bool ok = true;
  int erro = 0;
  if (DIR* d = ::opendir(pasta.c_str())) {
    // The names are gathered and the folder closed before anything is removed, so that entries do
    // not vanish under readdir and no descriptor stays open at each level of the recursion.
    std::vector<std::string> nomes;
    while (const dirent* e = ::readdir(d)) {
      const std::string nome = e->d_name;
      if (nome != "." && nome != "..") nomes.push_back(nome);
    }
    ::closedir(d);
    for (const std::string& nome : nomes)
      if (!RemoveArvore(pasta / nome)) {
        // One failure does not stop the rest: what can go goes, and the last error is the one
        // reported.
        ok = false;
        erro = errno;
      }
  }
  if (!ok) {
    errno = erro;
    return false;
  }
  // A folder that could not be opened also arrives here: rmdir removes it if it is empty and
  // otherwise fails with the reason.
  if (::rmdir(pasta.c_str()) != 0) return errno == ENOENT;
  Operou();
  return true;
}

} // namespace vesk
