/*
 * Writes, replaces and reads back the restore journal, and takes the identity of files so that
 * they can be recognised later. Texto turns the object into lines closed by a checksum, Cria and
 * Substitui put that text on the disk, and Le goes the other way, handing out a journal only after
 * checksum and grammar both hold. Failures of the writing side travel in errno, so the helpers
 * carry it across the close and unlink calls that could overwrite it.
 */
#include "gdlumo/backup/DiarioRestauracao.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <string_view>

namespace gdlumo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNome = "gdlumo-restauracao ";
constexpr std::int64_t kVersao = 1;
constexpr std::string_view kFim = "fim\t";

std::string somaDe(std::string_view texto) {
  return QCryptographicHash::hash(QByteArrayView(texto.data(), static_cast<qsizetype>(texto.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

// The first character is checked by hand because strtoll would also take leading blanks and a plus
// sign. A lone "-" gets past that check, but strtoll then leaves fim on it and the last test
// refuses it. A value out of range sets errno and is refused as well.
bool numero(const std::string& t, std::int64_t& n) {
  if (t.empty() || (t[0] != '-' && (t[0] < '0' || t[0] > '9'))) return false;
  char* fim = nullptr;
  errno = 0;
  n = std::strtoll(t.c_str(), &fim, 10);
  return *fim == '\0' && errno == 0;
}

// Empty fields are kept and the result has at least one element, so callers may look at the first
// without a check. "A\t" gives "A" and an empty text.
std::vector<std::string> campos(std::string_view linha) {
  std::vector<std::string> r;
  for (std::size_t i = 0;;) {
    const std::size_t t = linha.find('\t', i);
    r.emplace_back(linha.substr(i, t == std::string_view::npos ? std::string_view::npos : t - i));
    if (t == std::string_view::npos) return r;
    i = t + 1;
  }
}

bool hexa64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Reads the whole file into the hash; false when it cannot.
bool somaDoArquivo(int fd, std::string& soma, std::uintmax_t& tamanho) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  std::vector<char> bloco(1 << 16);
  tamanho = 0;
  for (;;) {
    const ssize_t n = ::read(fd, bloco.data(), bloco.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    hash.addData(QByteArrayView(bloco.data(), n));
    tamanho += static_cast<std::uintmax_t>(n);
  }
  soma = hash.result().toHex().toStdString();
  return true;
}

} // namespace

fs::path TDiarioRestauracao::Arquivo(const fs::path& trabalho, Estado estado) {
  switch (estado) {
    case Estado::Concluida: return trabalho / "restauracao.concluida";
    case Estado::Desfeita: return trabalho / "restauracao.desfeita";
    case Estado::EmCurso: break;
  }
  return trabalho / "restauracao.diario";
}

bool TDiarioRestauracao::NomeValido(const std::string& nome) {
  return !nome.empty() && nome != "." && nome != ".." && nome.find_first_of("/\t\r\n") == std::string::npos;
}

std::string TDiarioRestauracao::Texto() const {
  // Name and version are parted by a blank and the rest by tabs, so Le sees four fields in this
  // line.
  std::string t = std::string(kNome) + std::to_string(kVersao) + "\t" + (fase == Fase::Preparo ? "preparo" : "troca") +
                  "\t" + std::to_string(instante) + "\t" + execucao + "\n";
  for (const std::string& a : arquivos) t += "A\t" + a + "\n";
  for (const TMovimento& m : movimentos) {
    if (m.tipo == 'S') {
      t += "S\t" + m.nome + "\n";
    } else {
      t += "C\t" + m.nome + "\t" + std::to_string(m.id.inode) + "\t" + std::to_string(m.id.tamanho) + "\t" +
           std::to_string(m.id.modificacao) + "\t" + m.id.soma + "\n";
    }
  }
  // The sum covers the text up to and including the line break before "fim", the same range Le
  // hashes.
  return t + std::string(kFim) + somaDe(t) + "\n";
}

TLeituraDiario TDiarioRestauracao::Le(const fs::path& trabalho) {
  using R = TLeituraDiario::Resultado;
  TLeituraDiario r;
  Estado estado = Estado::EmCurso;
  fs::path arquivo;
  // The running journal is looked for first, so it wins if more than one name exists. lstat does
  // not follow a link, which therefore counts as damaged, not being a regular file.
  for (const Estado e : {Estado::EmCurso, Estado::Concluida, Estado::Desfeita}) {
    struct stat st {};
    if (::lstat(Arquivo(trabalho, e).c_str(), &st) != 0) {
      // Only a name that is not there tells that nothing is there.
      if (errno == ENOENT) continue;
      r.resultado = R::SemAcesso;
      r.erro = errno;
      r.onde = errno == ENOTDIR ? trabalho : Arquivo(trabalho, e);
      return r;
    }
    arquivo = Arquivo(trabalho, e);
    estado = e;
    if (!S_ISREG(st.st_mode)) {
      r.resultado = R::Danificado;
      r.onde = arquivo;
      return r;
    }
    break;
  }
  if (arquivo.empty()) return r;
  r.onde = arquivo;

  std::string conteudo;
  {
    // The name may have changed since lstat: O_NOFOLLOW makes a link fail, and O_NONBLOCK keeps a
    // pipe from holding up the open.
    const int fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      r.resultado = R::SemAcesso;
      r.erro = errno;
      return r;
    }
    char bloco[8192];
    for (;;) {
      const ssize_t n = ::read(fd, bloco, sizeof bloco);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r.resultado = R::SemAcesso;
        r.erro = errno;
        ::close(fd);
        return r;
      }
      if (n == 0) break;
      // A journal lists a handful of tables: anything much larger is not one.
      if (conteudo.size() > (1u << 20)) break;
      conteudo.append(bloco, static_cast<std::size_t>(n));
    }
    ::close(fd);
  }

  const std::vector<std::string> cabecalho = campos(std::string_view(conteudo).substr(0, conteudo.find('\n')));
  std::int64_t versao = 0;
  // Decided before the checksum, so a later version is reported as such even if its closing line
  // is built differently.
  if (cabecalho[0].starts_with(kNome) && numero(cabecalho[0].substr(kNome.size()), versao) && versao > kVersao) {
    r.resultado = R::OutraVersao;
    return r;
  }
  // The last line proves everything before it. A first journal written in
  // place and cut short is known by its beginning: no move follows a
  // journal that is not whole.
  const std::string primeiro = std::string(kNome) + std::to_string(kVersao) + "\tpreparo";
  // Compares only as many characters as both texts have, so an empty file or one ending in
  // "gdlumo-res" counts as a beginning too.
  const bool inicioPreparo =
      primeiro.starts_with(std::string_view(conteudo).substr(0, std::min(conteudo.size(), primeiro.size())));
  r.resultado = estado == Estado::EmCurso && inicioPreparo ? R::Inacabado : R::Danificado;
  if (conteudo.size() < 2 || conteudo.back() != '\n') return r;
  // The search starts before the final line break. With a single line rfind finds nothing, npos +
  // 1 wraps to 0, and the next test refuses the text.
  const std::size_t ultima = conteudo.rfind('\n', conteudo.size() - 2) + 1;
  if (ultima == 0 || conteudo.compare(ultima, kFim.size(), kFim) != 0 ||
      conteudo.substr(ultima + kFim.size(), conteudo.size() - 1 - ultima - kFim.size()) !=
          somaDe(std::string_view(conteudo).substr(0, ultima)))
    return r;
  // The checksum holds from here on, so a line that does not parse means damage and no longer an
  // unfinished write.
  r.resultado = R::Danificado;

  TDiarioRestauracao d;
  d.estado = estado;
  if (cabecalho.size() != 4 || cabecalho[0] != std::string(kNome) + std::to_string(kVersao) ||
      (cabecalho[1] != "preparo" && cabecalho[1] != "troca") || !numero(cabecalho[2], d.instante) ||
      !NomeValido(cabecalho[3]))
    return r;
  d.fase = cabecalho[1] == "preparo" ? Fase::Preparo : Fase::Troca;
  d.execucao = cabecalho[3];
  std::size_t i = conteudo.find('\n') + 1;
  // Each line in this range ends in a line break, since ultima is the place just after one; fim is
  // therefore always found.
  while (i < ultima) {
    const std::size_t fim = conteudo.find('\n', i);
    const std::vector<std::string> c = campos(std::string_view(conteudo).substr(i, fim - i));
    i = fim + 1;
    if (c[0] == "A" && c.size() == 2) {
      // The A lines come before the moves, as Texto writes them; one after a move is refused.
      if (!NomeValido(c[1]) || !d.movimentos.empty()) return r;
      d.arquivos.push_back(c[1]);
      continue;
    }
    TMovimento m;
    if (c[0] == "S" && c.size() == 2) {
      m.tipo = 'S';
    } else if (c[0] == "C" && c.size() == 6) {
      m.tipo = 'C';
      std::int64_t ino = 0, tam = 0, mod = 0;
      if (!numero(c[2], ino) || !numero(c[3], tam) || !numero(c[4], mod) || ino < 0 || tam < 0 || !hexa64(c[5]))
        return r;
      m.id = {static_cast<std::uint64_t>(ino), static_cast<std::uintmax_t>(tam), mod, c[5]};
    } else {
      return r;
    }
    m.nome = c[1];
    if (!NomeValido(m.nome)) return r;
    d.movimentos.push_back(std::move(m));
  }
  // A journal still unpacking names no move.
  if (d.fase == Fase::Preparo && !d.movimentos.empty()) return r;
  r.resultado = R::Lido;
  r.diario = std::move(d);
  return r;
}

namespace {

// write may take only part of the text, so the rest is offered again. A result of 0 is turned into
// ENOSPC to give the caller a reason in errno.
bool escreveTudo(int fd, std::string_view texto) {
  while (!texto.empty()) {
    const ssize_t n = ::write(fd, texto.data(), texto.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    texto.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Syncing the folder makes a new or renamed entry last through a power cut. A file system that
// cannot sync folders answers EINVAL or ENOTSUP, which counts as success.
bool sincronizaPasta(const fs::path& pasta) {
  const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  const int erro = errno;
  ::close(fd);
  errno = erro;
  return ok;
}

// Written and on the disk, then closed; false with errno set.
bool gravaEFecha(int fd, std::string_view texto) {
  bool ok = escreveTudo(fd, texto) && (::fsync(fd) == 0 || errno == EINVAL);
  int erro = errno;
  // close can still report a write error. It counts only when all went well before, so the first
  // error is the one kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    erro = errno;
  }
  errno = erro;
  return ok;
}

} // namespace

bool TDiarioRestauracao::Cria(const fs::path& trabalho) const {
  const fs::path arquivo = Arquivo(trabalho, Estado::EmCurso);
  const std::string texto = Texto();
  // Without a name until it is whole and on the disk, then linked in, never
  // over a file that is there.
  const int anonimo = ::open(trabalho.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (anonimo >= 0) {
    // linkat gives the unnamed file its name through its entry in /proc. It fails with EEXIST when
    // the name is taken, which leaves the existing journal alone.
    const std::string elo = "/proc/self/fd/" + std::to_string(anonimo);
    bool ok = escreveTudo(anonimo, texto) && (::fsync(anonimo) == 0 || errno == EINVAL) &&
              ::linkat(AT_FDCWD, elo.c_str(), AT_FDCWD, arquivo.c_str(), AT_SYMLINK_FOLLOW) == 0;
    const int erro = errno;
    ::close(anonimo);
    errno = erro;
    return ok && sincronizaPasta(trabalho);
  }
  // These errors say that unnamed files are not supported here. Others, such as a full disk, are
  // returned at once.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOSYS) return false;
  // A file system that makes no file without a name: in place. Cut short,
  // it reads as a first journal not finished.
  const int fd = ::open(arquivo.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (!gravaEFecha(fd, texto)) {
    // O_EXCL proved that this call made the file, so removing it cannot take another run's
    // journal.
    const int erro = errno;
    ::unlink(arquivo.c_str());
    errno = erro;
    return false;
  }
  return sincronizaPasta(trabalho);
}

bool TDiarioRestauracao::Substitui(const fs::path& trabalho) const {
  // In the run folder, whose every file is the run's: what a kill leaves
  // there goes with it.
  const fs::path novo = trabalho / execucao / kNovo;
  ::unlink(novo.c_str());
  // The unlink above clears what an earlier attempt left; without it O_EXCL would fail with
  // EEXIST.
  const int fd = ::open(novo.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The new text is on the disk before the rename, and the rename swaps the files in one step, so
  // the name leads to either the old journal or the new one.
  if (!gravaEFecha(fd, Texto()) || ::rename(novo.c_str(), Arquivo(trabalho, Estado::EmCurso).c_str()) != 0) {
    const int erro = errno;
    ::unlink(novo.c_str());
    errno = erro;
    return false;
  }
  return sincronizaPasta(trabalho);
}

std::optional<TDiarioRestauracao::TIdentidade> IdentidadeDoArquivo(const fs::path& arquivo) {
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  TDiarioRestauracao::TIdentidade id;
  std::uintmax_t lidos = 0;
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && somaDoArquivo(fd, id.soma, lidos);
  ::close(fd);
  // A file that grew or shrank while it was hashed gives no identity, since its sum would belong
  // to neither state.
  if (!ok || lidos != static_cast<std::uintmax_t>(st.st_size)) return std::nullopt;
  id.inode = st.st_ino;
  id.tamanho = lidos;
  // 1 s and 5 ns become 1000000005.
  id.modificacao = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

bool ComoRegistrado(const fs::path& arquivo, const TDiarioRestauracao::TIdentidade& registrado) {
  // Not the file's number: a file system may number its files anew at each
  // mount.
  const auto agora = IdentidadeDoArquivo(arquivo);
  return agora && agora->tamanho == registrado.tamanho && agora->modificacao == registrado.modificacao &&
         agora->soma == registrado.soma;
}

} // namespace gdlumo
