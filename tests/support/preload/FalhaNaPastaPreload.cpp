// Preloaded into a process (LD_PRELOAD), it makes one kind of file
// operation on one file of a folder fail, every time, as a disk that cannot
// read or write that file answers (EIO; a FAT stick through a slow driver
// is one), or as a file this user may not read or write (EACCES); or it ends
// the process there, as a power cut or the task manager would.
// Operations are told apart by a key: what the call does and the path
// below the folder, each run of digits as one '#' (temporary names carry a
// process number) and so a random part of a name (eight or more
// hexadecimal digits), for example "muda .Firebird.conf.#-#" or "lista DADOS".
// A file made without a name is known by its folder ("grava Transmite");
// writes through a stream opened here count as the file's.
//   FALHA_PASTA  the folder, as the process names it (absolute)
//   FALHA_CHAVE  the key to fail; '*' stands for any text; none: nothing fails
//   FALHA_ERRO   the system error it fails with; none: EIO
//   FALHA_VEZ    only the n-th operation that has the key (from 1); none: each
//   FALHA_ACAO   "mata": the process is killed (SIGKILL) instead
//   FALHA_LISTA  a file to which each key is appended the first time this
//                process meets it, and "falhou <key>" when it failed one
//   FALHA_ARMAR  when set, nothing fails and nothing is noted until the
//                process calls falha_na_pasta_arma(): from then on, the
//                operations on files opened before stay out of it, the
//                keys are noted anew after a line "armada"
// The sanitizers' runtime goes first in LD_PRELOAD: this library calls on
// through it.
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int kDescritores = 4096;

pthread_mutex_t trava = PTHREAD_MUTEX_INITIALIZER;
// The path below the folder of each descriptor open on one of its files.
std::string* abertos[kDescritores];
std::string* vistas;  // the keys met, one a line
bool armada = false;  // under trava

// With FALHA_ARMAR, nothing fails or is noted until the process arms it.
bool desarmada() {
  const char* armar = std::getenv("FALHA_ARMAR");
  if (!armar || !*armar) return false;
  pthread_mutex_lock(&trava);
  const bool nao = !armada;
  pthread_mutex_unlock(&trava);
  return nao;
}

// A random part of a name (eight or more lower-case hexadecimal digits) as
// one '#', then every other run of digits (a process number) as one '#'.
void semAcaso(std::string& abaixo) {
  const auto hexa = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  const auto digito = [](char c) { return c >= '0' && c <= '9'; };
  std::string fora;
  for (std::size_t i = 0; i < abaixo.size();) {
    std::size_t fim = i;
    while (fim < abaixo.size() && hexa(abaixo[fim])) ++fim;
    if (fim - i < 8) {
      fim = i;
      while (fim < abaixo.size() && digito(abaixo[fim])) ++fim;
    }
    if (fim > i) {
      fora += '#';
      i = fim;
    } else {
      fora += abaixo[i++];
    }
  }
  abaixo = fora;
}

template <typename F>
F original(const char* nome) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

// The path below the folder, or nothing when the path is not in it.
bool naPasta(int dir, const char* caminho, std::string& abaixo) {
  const char* pasta = std::getenv("FALHA_PASTA");
  if (!pasta || !*pasta || !caminho) return false;
  std::string completo;
  if (caminho[0] == '/') {
    completo = caminho;
  } else {
    char base[PATH_MAX];
    if (dir == AT_FDCWD) {
      if (!::getcwd(base, sizeof base)) return false;
    } else {
      const std::string elo = "/proc/self/fd/" + std::to_string(dir);
      const ssize_t n = ::readlink(elo.c_str(), base, sizeof base - 1);
      if (n < 0) return false;
      base[n] = 0;
    }
    completo = std::string(base) + "/" + caminho;
  }
  const std::size_t n = std::strlen(pasta);
  if (completo.compare(0, n, pasta) != 0 || (completo.size() > n && completo[n] != '/')) return false;
  abaixo = completo.size() > n ? completo.substr(n + 1) : std::string();
  semAcaso(abaixo);
  return true;
}

void anota(const std::string& linha) {
  const char* lista = std::getenv("FALHA_LISTA");
  if (!lista || !*lista) return;
  static const auto abre = original<int (*)(const char*, int, ...)>("open");
  static const auto grava = original<ssize_t (*)(int, const void*, size_t)>("write");
  static const auto fecha = original<int (*)(int)>("close");
  const int fd = abre(lista, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string texto = linha + "\n";
  (void)!grava(fd, texto.data(), texto.size());
  fecha(fd);
}

// The key against the pattern, '*' standing for any text.
bool casa(const char* padrao, const char* chave) {
  if (*padrao == '\0') return *chave == '\0';
  if (*padrao == '*') return casa(padrao + 1, chave) || (*chave != '\0' && casa(padrao, chave + 1));
  return *padrao == *chave && casa(padrao + 1, chave + 1);
}

unsigned vezes;  // operations met that have the key

// Whether the operation fails; the key is noted the first time it is met.
bool falha(const char* tipo, const std::string& abaixo) {
  if (desarmada()) return false;
  const std::string chave = std::string(tipo) + " " + abaixo;
  const char* alvo = std::getenv("FALHA_CHAVE");
  const char* vez = std::getenv("FALHA_VEZ");
  pthread_mutex_lock(&trava);
  bool falhou = alvo && casa(alvo, chave.c_str());
  if (falhou && vez && *vez) falhou = ++vezes == static_cast<unsigned>(std::atoi(vez));
  if (!vistas) vistas = new std::string;
  if (vistas->find("\n" + chave + "\n") == std::string::npos) {
    *vistas += "\n" + chave + "\n";
    anota(chave);
  }
  if (falhou && vistas->find("\nfalhou\n") == std::string::npos) {
    *vistas += "\nfalhou\n";
    anota("falhou " + chave);
  }
  pthread_mutex_unlock(&trava);
  if (falhou) {
    const char* acao = std::getenv("FALHA_ACAO");
    if (acao && std::strcmp(acao, "mata") == 0) ::kill(::getpid(), SIGKILL);
    const char* erro = std::getenv("FALHA_ERRO");
    errno = erro && *erro ? std::atoi(erro) : EIO;
  }
  return falhou;
}

// What the descriptor is open on, from its open: a file of the folder, or
// (dela false) anything else. A descriptor closed where this library does
// not see it (by the C library itself, a directory's stream) and given
// again is so never taken for the file it was.
void guarda(int fd, const std::string& abaixo, bool dela = true) {
  if (fd < 0 || fd >= kDescritores) return;
  pthread_mutex_lock(&trava);
  delete abertos[fd];
  abertos[fd] = dela ? new std::string(abaixo) : nullptr;
  pthread_mutex_unlock(&trava);
}

bool doDescritor(int fd, std::string& abaixo) {
  if (fd < 0 || fd >= kDescritores) return false;
  pthread_mutex_lock(&trava);
  const bool sim = abertos[fd] != nullptr;
  if (sim) abaixo = *abertos[fd];
  pthread_mutex_unlock(&trava);
  return sim;
}

int abre(int dir, const char* caminho, int modo, mode_t permissoes) {
  static const auto real = original<int (*)(int, const char*, int, ...)>("openat");
  std::string abaixo;
  const bool dela = naPasta(dir, caminho, abaixo);
  const char* tipo = (modo & O_TMPFILE) == O_TMPFILE                    ? "cria"
                     : (modo & O_DIRECTORY)                            ? "lista"
                     : (modo & (O_WRONLY | O_RDWR | O_CREAT)) != 0 ? "cria"
                                                                       : "abre";
  if (dela && falha(tipo, abaixo)) return -1;
  const int fd = real(dir, caminho, modo, permissoes);
  guarda(fd, abaixo, dela);
  return fd;
}

mode_t permissoesDe(int modo, va_list& a) {
  return (modo & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(a, int)) : 0;
}

} // namespace

#define VISIVEL extern "C" __attribute__((visibility("default")))

// FALHA_ARMAR: from now on operations fail and are noted, but for those on
// files opened before.
VISIVEL void falha_na_pasta_arma() {
  pthread_mutex_lock(&trava);
  armada = true;
  for (std::string*& aberto : abertos) {
    delete aberto;
    aberto = nullptr;
  }
  delete vistas;
  vistas = nullptr;
  pthread_mutex_unlock(&trava);
  anota("armada");
}

VISIVEL int open(const char* caminho, int modo, ...) {
  va_list a;
  va_start(a, modo);
  const mode_t p = permissoesDe(modo, a);
  va_end(a);
  return abre(AT_FDCWD, caminho, modo, p);
}
VISIVEL int open64(const char* caminho, int modo, ...) __attribute__((alias("open")));
VISIVEL int openat(int dir, const char* caminho, int modo, ...) {
  va_list a;
  va_start(a, modo);
  const mode_t p = permissoesDe(modo, a);
  va_end(a);
  return abre(dir, caminho, modo, p);
}
VISIVEL int openat64(int dir, const char* caminho, int modo, ...) __attribute__((alias("openat")));
VISIVEL int __open_2(const char* caminho, int modo) { return abre(AT_FDCWD, caminho, modo, 0); }
VISIVEL int __open64_2(const char* caminho, int modo) { return abre(AT_FDCWD, caminho, modo, 0); }
VISIVEL int __openat_2(int dir, const char* caminho, int modo) { return abre(dir, caminho, modo, 0); }
VISIVEL int __openat64_2(int dir, const char* caminho, int modo) { return abre(dir, caminho, modo, 0); }

VISIVEL FILE* fopen(const char* caminho, const char* modo) {
  static const auto real = original<FILE* (*)(const char*, const char*)>("fopen");
  std::string abaixo;
  const bool grava = std::strpbrk(modo, "wa+") != nullptr;
  const bool dela = naPasta(AT_FDCWD, caminho, abaixo);
  if (dela && falha(grava ? "cria" : "abre", abaixo)) return nullptr;
  FILE* f = real(caminho, modo);
  if (dela && f) guarda(::fileno(f), abaixo);
  return f;
}
VISIVEL FILE* fopen64(const char* caminho, const char* modo) { return fopen(caminho, modo); }

// A stream's own writes reach the system inside the C library, unseen
// here: they count when the stream is given them.
VISIVEL size_t fwrite(const void* b, size_t t, size_t n, FILE* f) {
  static const auto real = original<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
  std::string abaixo;
  if (doDescritor(::fileno(f), abaixo) && falha("grava", abaixo)) return 0;
  return real(b, t, n, f);
}

VISIVEL int fclose(FILE* f) {
  static const auto real = original<int (*)(FILE*)>("fclose");
  const int fd = ::fileno(f);
  if (fd >= 0 && fd < kDescritores) {
    pthread_mutex_lock(&trava);
    delete abertos[fd];
    abertos[fd] = nullptr;
    pthread_mutex_unlock(&trava);
  }
  return real(f);
}

VISIVEL int close(int fd) {
  static const auto real = original<int (*)(int)>("close");
  if (fd >= 0 && fd < kDescritores) {
    pthread_mutex_lock(&trava);
    delete abertos[fd];
    abertos[fd] = nullptr;
    pthread_mutex_unlock(&trava);
  }
  return real(fd);
}

VISIVEL DIR* opendir(const char* caminho) {
  static const auto real = original<DIR* (*)(const char*)>("opendir");
  std::string abaixo;
  if (naPasta(AT_FDCWD, caminho, abaixo) && falha("lista", abaixo)) return nullptr;
  return real(caminho);
}

// Calls on a path: the key's kind, the folder's descriptor (AT_FDCWD for a
// plain path), the path, the call on through.
#define NO_CAMINHO(tipo, dir, caminho, chamada)                                                                        \
  do {                                                                                                                 \
    std::string abaixo;                                                                                                \
    if (naPasta(dir, caminho, abaixo) && falha(tipo, abaixo)) return -1;                                               \
    return chamada;                                                                                                    \
  } while (false)

VISIVEL int stat(const char* c, struct stat* s) {
  static const auto real = original<int (*)(const char*, struct stat*)>("stat");
  NO_CAMINHO("examina", AT_FDCWD, c, real(c, s));
}
VISIVEL int lstat(const char* c, struct stat* s) {
  static const auto real = original<int (*)(const char*, struct stat*)>("lstat");
  NO_CAMINHO("examina", AT_FDCWD, c, real(c, s));
}
VISIVEL int fstatat(int d, const char* c, struct stat* s, int f) {
  static const auto real = original<int (*)(int, const char*, struct stat*, int)>("fstatat");
  NO_CAMINHO("examina", d, c, real(d, c, s, f));
}
VISIVEL int stat64(const char* c, struct stat64* s) {
  static const auto real = original<int (*)(const char*, struct stat64*)>("stat64");
  NO_CAMINHO("examina", AT_FDCWD, c, real(c, s));
}
VISIVEL int lstat64(const char* c, struct stat64* s) {
  static const auto real = original<int (*)(const char*, struct stat64*)>("lstat64");
  NO_CAMINHO("examina", AT_FDCWD, c, real(c, s));
}
VISIVEL int fstatat64(int d, const char* c, struct stat64* s, int f) {
  static const auto real = original<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
  NO_CAMINHO("examina", d, c, real(d, c, s, f));
}
VISIVEL int statx(int d, const char* c, int f, unsigned m, struct statx* s) {
  static const auto real = original<int (*)(int, const char*, int, unsigned, struct statx*)>("statx");
  NO_CAMINHO("examina", d, c, real(d, c, f, m, s));
}
VISIVEL int access(const char* c, int m) {
  static const auto real = original<int (*)(const char*, int)>("access");
  NO_CAMINHO("examina", AT_FDCWD, c, real(c, m));
}
VISIVEL int faccessat(int d, const char* c, int m, int f) {
  static const auto real = original<int (*)(int, const char*, int, int)>("faccessat");
  NO_CAMINHO("examina", d, c, real(d, c, m, f));
}
VISIVEL int rename(const char* a, const char* b) {
  static const auto real = original<int (*)(const char*, const char*)>("rename");
  NO_CAMINHO("muda", AT_FDCWD, a, real(a, b));
}
VISIVEL int renameat(int d, const char* a, int d2, const char* b) {
  static const auto real = original<int (*)(int, const char*, int, const char*)>("renameat");
  NO_CAMINHO("muda", d, a, real(d, a, d2, b));
}
VISIVEL int renameat2(int d, const char* a, int d2, const char* b, unsigned f) {
  static const auto real = original<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  NO_CAMINHO("muda", d, a, real(d, a, d2, b, f));
}
VISIVEL int unlink(const char* c) {
  static const auto real = original<int (*)(const char*)>("unlink");
  NO_CAMINHO("muda", AT_FDCWD, c, real(c));
}
VISIVEL int unlinkat(int d, const char* c, int f) {
  static const auto real = original<int (*)(int, const char*, int)>("unlinkat");
  NO_CAMINHO("muda", d, c, real(d, c, f));
}
VISIVEL int mkdir(const char* c, mode_t m) {
  static const auto real = original<int (*)(const char*, mode_t)>("mkdir");
  NO_CAMINHO("muda", AT_FDCWD, c, real(c, m));
}
VISIVEL int rmdir(const char* c) {
  static const auto real = original<int (*)(const char*)>("rmdir");
  NO_CAMINHO("muda", AT_FDCWD, c, real(c));
}
VISIVEL int link(const char* a, const char* b) {
  static const auto real = original<int (*)(const char*, const char*)>("link");
  NO_CAMINHO("muda", AT_FDCWD, b, real(a, b));
}
VISIVEL int linkat(int d, const char* a, int d2, const char* b, int f) {
  static const auto real = original<int (*)(int, const char*, int, const char*, int)>("linkat");
  NO_CAMINHO("muda", d2, b, real(d, a, d2, b, f));
}

// Calls on a descriptor open on a file of the folder.
#define NO_DESCRITOR(tipo, fd, chamada)                                                                                \
  do {                                                                                                                 \
    std::string abaixo;                                                                                                \
    if (doDescritor(fd, abaixo) && falha(tipo, abaixo)) return -1;                                                     \
    return chamada;                                                                                                    \
  } while (false)

VISIVEL ssize_t read(int fd, void* b, size_t n) {
  static const auto real = original<ssize_t (*)(int, void*, size_t)>("read");
  NO_DESCRITOR("le", fd, real(fd, b, n));
}
VISIVEL ssize_t pread(int fd, void* b, size_t n, off_t o) {
  static const auto real = original<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  NO_DESCRITOR("le", fd, real(fd, b, n, o));
}
VISIVEL ssize_t pread64(int fd, void* b, size_t n, off_t o) {
  static const auto real = original<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
  NO_DESCRITOR("le", fd, real(fd, b, n, o));
}
VISIVEL ssize_t write(int fd, const void* b, size_t n) {
  static const auto real = original<ssize_t (*)(int, const void*, size_t)>("write");
  NO_DESCRITOR("grava", fd, real(fd, b, n));
}
VISIVEL ssize_t pwrite(int fd, const void* b, size_t n, off_t o) {
  static const auto real = original<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  NO_DESCRITOR("grava", fd, real(fd, b, n, o));
}
VISIVEL ssize_t pwrite64(int fd, const void* b, size_t n, off_t o) {
  static const auto real = original<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  NO_DESCRITOR("grava", fd, real(fd, b, n, o));
}
VISIVEL int fsync(int fd) {
  static const auto real = original<int (*)(int)>("fsync");
  NO_DESCRITOR("grava", fd, real(fd));
}
VISIVEL int fdatasync(int fd) {
  static const auto real = original<int (*)(int)>("fdatasync");
  NO_DESCRITOR("grava", fd, real(fd));
}
VISIVEL int ftruncate(int fd, off_t n) {
  static const auto real = original<int (*)(int, off_t)>("ftruncate");
  NO_DESCRITOR("grava", fd, real(fd, n));
}
