/*
 * Writes a file beside its destination under a temporary name and renames it over the destination
 * once the data are flushed. cria opens the temporary file, the caller writes through arquivo(),
 * and conclui closes and renames it; descarta, which the destructor also runs, removes what was
 * not concluded. A failure stays marked, with its errno, until the next cria.
 */
#include "vesknet10/ArquivoNovo.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace vesknet {
namespace fs = std::filesystem;

namespace {

// At most nine digits, so the number fits std::stol and a 32-bit pid_t.
bool soDigitos(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos && s.size() < 10;
}

// The temporary files a run that was killed or lost its power left beside
// destino: the names this class gives (".<name>.<process>-<n>") of a process
// that no longer runs. Those of this process are left to it, and a name of
// any other pattern is never touched.
void removeSobras(const fs::path& destino) {
  const std::string prefixo = "." + destino.filename().string() + ".";
  std::error_code ec;
  for (fs::directory_iterator it(destino.parent_path(), ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    if (nome.size() <= prefixo.size() || nome.compare(0, prefixo.size(), prefixo) != 0) continue;
    const std::string_view resto = std::string_view(nome).substr(prefixo.size());
    const auto traco = resto.find('-');
    if (traco == std::string_view::npos || !soDigitos(resto.substr(0, traco)) || !soDigitos(resto.substr(traco + 1)))
      continue;
    const pid_t processo = static_cast<pid_t>(std::stol(std::string(resto.substr(0, traco))));
    // Signal 0 only tests whether the process exists. Only ESRCH proves it gone; with EPERM it
    // runs under another user and its file stays.
    if (processo == ::getpid() || ::kill(processo, 0) == 0 || errno != ESRCH) continue;
    std::error_code erro;
    if (fs::is_regular_file(fs::symlink_status(it->path(), erro))) fs::remove(it->path(), erro);
  }
}

} // namespace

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
  removeSobras(destino);
  static std::minstd_rand sorteio(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(std::random_device{}()));
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    fs::path tmp = destino.parent_path() /
                   ("." + destino.filename().string() + "." + std::to_string(::getpid()) + "-" +
                    std::to_string(sorteio() % 1000000));
    // O_EXCL fails on a name already taken, so the loop draws another number instead of opening
    // that file.
    const int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return falha();
    }
    f_ = ::fdopen(fd, "w+b");
    if (!f_) {
      // Comes before close and remove, which could change the errno left by fdopen.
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
  // EINVAL means the target cannot be synced and is not counted as a failure. ok stands last so
  // that fsync and fclose run even after an earlier step failed.
  ok = (::fsync(::fileno(f_)) == 0 || errno == EINVAL || falha()) && ok;
  ok = (std::fclose(f_) == 0 || falha()) && ok;
  f_ = nullptr;
  return ok && !falhou_;
}

bool ArquivoNovo::conclui() {
  if (temporario_.empty() || !fecha()) return false;
  // When the rename fails temporario_ stays set, so descarta can still remove the file.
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
