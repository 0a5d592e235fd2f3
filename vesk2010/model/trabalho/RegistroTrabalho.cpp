/*
 * Keeps the text record of the files a restore made in its work folder, and uses it to tell the
 * restore's entries from foreign ones. The record is rewritten whole at each addition and sealed
 * by a sum; reading it back gives all its entries or none. TPropriosTrabalho reads it once, when
 * constructed, so it has to be built after the last addition it should know. Recolhe asks Proprio
 * about the entries and moves the foreign ones out.
 */
#include "vesk2010/model/trabalho/RegistroTrabalho.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"
#include "vesk2010/model/trabalho/Troca.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace vesk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCabecalho = "registro";
constexpr std::string_view kFim = "fim";
// A record past this is no record of ours.
constexpr std::size_t kMaximo = 4 << 20;

// The listing is complete and sorted before the caller acts, so Recolhe can move entries out
// meanwhile.
bool lista(const fs::path& pasta, std::vector<std::string>& nomes, int& erro) {
  nomes.clear();
  DIR* d = ::opendir(pasta.c_str());
  if (!d) {
    erro = errno;
    return false;
  }
  // readdir answers null both at the end and on failure; only an errno cleared before each call
  // tells them apart.
  errno = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string nome = e->d_name;
    if (nome != "." && nome != "..") nomes.push_back(nome);
    errno = 0;
  }
  erro = errno;
  ::closedir(d);
  std::sort(nomes.begin(), nomes.end());
  return erro == 0;
}

// What an entry is, never through a link; false when it cannot be looked
// at (erro).
bool examina(const fs::path& p, bool& pasta, int& erro) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) {
    erro = errno;
    return false;
  }
  pasta = S_ISDIR(st.st_mode);
  return true;
}

// Empty fields are kept: "A\tcopia/X.FDB" gives two, "A\t" gives two with the second empty, an
// empty line gives one. The field counts checked in Le depend on this.
std::vector<std::string> campos(const std::string& linha) {
  std::vector<std::string> c;
  for (std::size_t i = 0;;) {
    const std::size_t t = linha.find('\t', i);
    c.push_back(linha.substr(i, t == std::string::npos ? std::string::npos : t - i));
    if (t == std::string::npos) return c;
    i = t + 1;
  }
}

bool numero(const std::string& t, long long& n) {
  if (t.empty()) return false;
  char* fim = nullptr;
  errno = 0;
  n = std::strtoll(t.c_str(), &fim, 10);
  return *fim == '\0' && errno == 0 && n >= 0;
}

// A name has to stay below the work folder and fit one field of one line: "../X" would lead out,
// and a tab or line break would split the entry when Le reads it back.
bool nomeSimples(const fs::path& p) {
  if (p.empty() || p.is_absolute()) return false;
  for (const fs::path& parte : p) {
    const std::string s = parte.string();
    if (s.empty() || s == "." || s == ".." || s.find_first_of("\t\r\n") != std::string::npos) return false;
  }
  return true;
}

// The restore's own folders in its work folder.
bool pastaPropria(const std::string& nome) {
  return nome == TTroca::kDescompactada || nome == TTroca::kGuardados || nome == TTroca::kCopias;
}

} // namespace

bool TemFicha(const fs::path& arquivo, const std::string& ficha) {
  if (ficha.empty()) return false;
  // O_NONBLOCK keeps the open of a pipe from waiting for a writer, and O_NOFOLLOW refuses a link;
  // fstat then lets only a regular file be read.
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  char bloco[256];
  ssize_t n = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::read(fd, bloco, sizeof bloco);
  ::close(fd);
  if (n <= 0) return false;
  const std::string inicio(bloco, static_cast<std::size_t>(n));
  const std::size_t fim = inicio.find('\n');
  if (fim == std::string::npos) return false;
  const std::vector<std::string> c = campos(inicio.substr(0, fim));
  return c.size() >= 2 && (c[0] == kCabecalho || c[0].starts_with("restauracao ")) && c[1] == ficha;
}

TRegistroTrabalho::TRegistroTrabalho(fs::path trabalho, std::string ficha)
    : trabalho_(std::move(trabalho)), ficha_(std::move(ficha)) {}

// entradas_ is filled only at the very end, so each early return hands back a record with the
// token but no entries, for which Nomeia answers false.
TRegistroTrabalho TRegistroTrabalho::Le(const fs::path& trabalho, const std::string& ficha) {
  TRegistroTrabalho r(trabalho, ficha);
  if (ficha.empty()) return r;
  const int fd = ::open((trabalho / kNome).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return r;
  std::string texto;
  char bloco[8192];
  for (;;) {
    const ssize_t n = ::read(fd, bloco, sizeof bloco);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || texto.size() > kMaximo) break;
    texto.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // Whole, with its checksum, and of this run: else it accounts for
  // nothing.
  if (texto.size() < 2 || texto.back() != '\n') return r;
  // The search starts before the final line break, so ultima is where the closing line begins, or
  // 0 when there is only one line. With ultima 20 and a sum of 8 characters the text has 33 bytes,
  // and the length taken below is 33 - 2 - 20 - 3 = 8.
  const std::size_t ultima = texto.rfind('\n', texto.size() - 2) + 1;
  if (ultima == 0 || texto.compare(ultima, kFim.size() + 1, std::string(kFim) + "\t") != 0 ||
      texto.substr(ultima + kFim.size() + 1, texto.size() - 2 - ultima - kFim.size()) !=
          SomaDoTexto(std::string_view(texto).substr(0, ultima)))
    return r;
  std::vector<Entrada> entradas;
  bool primeira = true;
  for (std::size_t i = 0; i < ultima;) {
    const std::size_t fim = texto.find('\n', i);
    const std::vector<std::string> c = campos(texto.substr(i, fim - i));
    i = fim + 1;
    if (primeira) {
      if (c.size() != 2 || c[0] != kCabecalho || c[1] != ficha) return r;
      primeira = false;
      continue;
    }
    Entrada e;
    long long ino = 0, tam = 0, mod = 0;
    // After the letter and the name come no number (A), the inode (N), or inode, size and time
    // (F). One line of another shape voids the whole record.
    if (c.size() == 2 && c[0] == "A") {
      e.anunciada = true;
    } else if (c.size() == 3 && c[0] == "N" && numero(c[2], ino)) {
      e.soNumero = true;
      e.inode = static_cast<std::uint64_t>(ino);
    } else if (c.size() == 5 && c[0] == "F" && numero(c[2], ino) && numero(c[3], tam) && numero(c[4], mod)) {
      e.inode = static_cast<std::uint64_t>(ino);
      e.tamanho = static_cast<std::uintmax_t>(tam);
      e.modificacao = mod;
    } else {
      return r;
    }
    e.nome = c[1];
    if (!nomeSimples(e.nome)) return r;
    entradas.push_back(std::move(e));
  }
  r.entradas_ = std::move(entradas);
  return r;
}

bool TRegistroTrabalho::Grava() const {
  std::string t = std::string(kCabecalho) + "\t" + ficha_ + "\n";
  for (const Entrada& e : entradas_) {
    if (e.anunciada) t += "A\t" + e.nome.string() + "\n";
    else if (e.soNumero) t += "N\t" + e.nome.string() + "\t" + std::to_string(e.inode) + "\n";
    else
      t += "F\t" + e.nome.string() + "\t" + std::to_string(e.inode) + "\t" + std::to_string(e.tamanho) + "\t" +
           std::to_string(e.modificacao) + "\n";
  }
  t += std::string(kFim) + "\t" + SomaDoTexto(t) + "\n";
  return GravaInteiro(trabalho_ / kNome, t);
}

bool TRegistroTrabalho::Acrescenta(Entrada e) {
  if (ficha_.empty() || !nomeSimples(e.nome)) {
    errno = EINVAL;
    return false;
  }
  entradas_.push_back(std::move(e));
  return Grava();
}

bool TRegistroTrabalho::Anuncia(const fs::path& relativo) {
  Entrada e;
  e.nome = relativo;
  e.anunciada = true;
  return Acrescenta(std::move(e));
}

// Writes once for the whole list. A name that is refused, missing or not a regular file ends the
// call before Grava, so the record on the disk keeps its former text.
bool TRegistroTrabalho::Registra(const std::vector<fs::path>& relativos) {
  if (ficha_.empty()) {
    errno = EINVAL;
    return false;
  }
  for (const fs::path& relativo : relativos) {
    struct stat st {};
    if (!nomeSimples(relativo) || ::lstat((trabalho_ / relativo).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      errno = EINVAL;
      return false;
    }
    Entrada e;
    e.nome = relativo;
    e.inode = st.st_ino;
    e.tamanho = static_cast<std::uintmax_t>(st.st_size);
    // Nanoseconds since 1970 in one number: 1700000000 s and 5 ns become 1700000000000000005.
    e.modificacao = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    entradas_.push_back(std::move(e));
  }
  return Grava();
}

bool TRegistroTrabalho::RegistraNumero(const fs::path& relativo, std::uint64_t numero) {
  Entrada e;
  e.nome = relativo;
  e.soNumero = true;
  e.inode = numero;
  return Acrescenta(std::move(e));
}

// A name may have an N entry and later an F one, so a failed match goes on to the next. After a
// mount that renumbers files the N entry fails, and the F entry can still match by size and time.
// An announced name matches without a look at the file.
bool TRegistroTrabalho::Nomeia(const fs::path& relativo) const {
  for (const Entrada& e : entradas_) {
    if (e.nome != relativo) continue;
    if (e.anunciada) return true;
    // The file by its number, or, where a file system numbers its files
    // anew at each mount, by its size and time; the check of a database of
    // the archive opens it, which may change them (it is then kept in sight
    // after such a mount, never deleted).
    struct stat st {};
    if (::lstat((trabalho_ / relativo).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_ino == e.inode) return true;
    if (!e.soNumero && static_cast<std::uintmax_t>(st.st_size) == e.tamanho &&
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec == e.modificacao)
      return true;
  }
  return false;
}

// registro_ is read with ficha_, so ficha_ has to stay declared before it. The journal's token,
// when troca is given, replaces the one passed. troca_ is a bare pointer: the journal must outlive
// this object.
TPropriosTrabalho::TPropriosTrabalho(fs::path trabalho, std::string ficha, const TTroca* troca,
                                     std::string nomeMarca)
    : trabalho_(std::move(trabalho)),
      ficha_(troca ? troca->Ficha() : std::move(ficha)),
      troca_(troca),
      nomeMarca_(std::move(nomeMarca)),
      registro_(TRegistroTrabalho::Le(trabalho_, ficha_)) {}

// Own entries lie at most two levels deep: "copia" is known by its name, "copia/X.FDB" by the
// record or the journal. A folder inside an own folder, or anything deeper, is foreign.
bool TPropriosTrabalho::Proprio(const fs::path& relativo, bool pasta) const {
  std::vector<std::string> partes;
  for (const fs::path& p : relativo) partes.push_back(p.string());
  if (partes.size() == 1) {
    if (pasta) return pastaPropria(partes[0]);
    if (partes[0] == nomeMarca_) return true;
    // The journal, the record, and their new texts a kill cut short.
    return TemFicha(trabalho_ / relativo, ficha_);
  }
  if (partes.size() != 2 || pasta || !pastaPropria(partes[0])) return false;
  return registro_.Nomeia(relativo) || (troca_ && troca_->Contabiliza(relativo));
}

// The record's name is given even when no such file exists, so whoever removes these has to accept
// a missing one.
std::vector<fs::path> TPropriosTrabalho::Ultimos() const {
  std::vector<fs::path> ultimos;
  std::vector<std::string> nomes;
  int erro = 0;
  lista(trabalho_, nomes, erro);
  for (const std::string& nome : nomes)
    if (nome != nomeMarca_ && nome != TRegistroTrabalho::kNome && TemFicha(trabalho_ / nome, ficha_))
      ultimos.push_back(nome);
  // The record last: it tells whose the archive's files are.
  ultimos.push_back(TRegistroTrabalho::kNome);
  return ultimos;
}

// Stops at the first failure, leaving what was moved where it went; a later call lists the folder
// afresh and goes on with the rest. movidos is only added to, so the caller sets its start.
bool TPropriosTrabalho::Recolhe(const fs::path& pastaGuardados, fs::path& onde, int& erro, int* movidos) const {
  const fs::path destino = pastaGuardados / TRegistroTrabalho::kPastaEstranhos;
  const auto criaPasta = [&](const fs::path& pasta) {
    if (::mkdir(pasta.c_str(), 0755) == 0) {
      Operou();
      SincronizaPasta(pasta.parent_path());
      return true;
    }
    if (errno == EEXIST && PastaSimples(pasta)) return true;
    onde = pasta;
    erro = errno;
    return false;
  };
  // Moved under its path in the kept folder, never over one there.
  const auto move = [&](const fs::path& relativo) {
    // The kept folders are made at the first move, so none appears when nothing is foreign. One
    // parent level is enough, since the loop below goes no deeper than "copia/notas.txt".
    if (!criaPasta(pastaGuardados) || !criaPasta(destino)) return false;
    if (relativo.has_parent_path() && !criaPasta(destino / relativo.parent_path())) return false;
    const fs::path de = trabalho_ / relativo;
    const std::string nome = relativo.filename().string();
    // "notas.txt" is tried first, then "notas.txt (2)" up to "notas.txt (999)"; only a taken name
    // leads to the next try.
    for (int n = 1; n < 1000; ++n) {
      const fs::path para = destino / relativo.parent_path() / (nome + (n == 1 ? "" : " (" + std::to_string(n) + ")"));
      if (MoveSemSubstituir(de, para)) {
        SincronizaPasta(para.parent_path());
        SincronizaPasta(de.parent_path());
        if (movidos) ++*movidos;
        return true;
      }
      if (errno != EEXIST) break;
    }
    onde = de;
    erro = errno;
    return false;
  };
  std::vector<std::string> nomes;
  if (!lista(trabalho_, nomes, erro)) {
    onde = trabalho_;
    return false;
  }
  for (const std::string& nome : nomes) {
    bool pasta = false;
    if (!examina(trabalho_ / nome, pasta, erro)) {
      if (erro == ENOENT) continue;
      onde = trabalho_ / nome;
      return false;
    }
    if (!Proprio(nome, pasta)) {
      if (!move(nome)) return false;
      continue;
    }
    if (!pasta) continue;
    std::vector<std::string> dentro;
    if (!lista(trabalho_ / nome, dentro, erro)) {
      onde = trabalho_ / nome;
      return false;
    }
    for (const std::string& d : dentro) {
      const fs::path relativo = fs::path(nome) / d;
      bool subpasta = false;
      if (!examina(trabalho_ / relativo, subpasta, erro)) {
        if (erro == ENOENT) continue;
        onde = trabalho_ / relativo;
        return false;
      }
      if (!Proprio(relativo, subpasta) && !move(relativo)) return false;
    }
  }
  // An entry skipped as gone leaves ENOENT in erro.
  erro = 0;
  return true;
}

// Gives "Pasta de trabalho\copia\notas.txt" for a file moved out of an own folder, and a foreign
// folder as one entry without its content. A missing folder and an unreadable one both give an
// empty list.
std::vector<std::string> EstranhosGuardados(const fs::path& pastaGuardados) {
  std::vector<std::string> r;
  const fs::path raiz = pastaGuardados / TRegistroTrabalho::kPastaEstranhos;
  const std::string prefixo = std::string(TRegistroTrabalho::kPastaEstranhos) + "\\";
  std::vector<std::string> nomes;
  int erro = 0;
  if (!lista(raiz, nomes, erro)) return r;
  for (const std::string& nome : nomes) {
    // The restore's own folders hold each file moved out of them.
    std::vector<std::string> dentro;
    if (pastaPropria(nome) && PastaSimples(raiz / nome) && lista(raiz / nome, dentro, erro)) {
      for (const std::string& d : dentro) r.push_back(platform::utf8ToCp1252(prefixo + nome + "\\" + d));
      continue;
    }
    r.push_back(platform::utf8ToCp1252(prefixo + nome));
  }
  return r;
}

} // namespace vesk
