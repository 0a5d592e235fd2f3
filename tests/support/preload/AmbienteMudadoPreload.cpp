// Preloaded into a program (LD_PRELOAD), it notes every change of the
// process's environment (setenv, unsetenv, putenv, clearenv) with the number
// of threads the process had at that moment and the file of the code that
// asked for it, one line each, appended to the file AMBIENTE_LISTA names:
//   setenv SUITE_DRIVES linhas=1 /caminho/vesk2010
// The first line, "carregada ...", is written as the library loads.
// A change made while another thread runs races that thread's reads of the
// environment (getenv takes no lock): a test reads the lines and holds the
// program to one thread at each change. The change itself goes on as asked.
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The list's path, read once as the library is loaded: a read later would
// itself race the changes it watches.
char lista[4096];

// The process's threads now (/proc/self/status), 0 when unknown; no
// allocation, so that it serves from within any call.
int Linhas() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char texto[8192];
  std::size_t tem = 0;
  for (;;) {
    const ssize_t n = ::read(fd, texto + tem, sizeof texto - 1 - tem);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    tem += static_cast<std::size_t>(n);
    if (tem == sizeof texto - 1) break;
  }
  ::close(fd);
  texto[tem] = '\0';
  const char* p = std::strstr(texto, "\nThreads:");
  if (!p) return 0;
  p += 9;
  while (*p == ' ' || *p == '\t') ++p;
  int n = 0;
  while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
  return n;
}

void Acrescenta(char* linha, std::size_t& tem, std::size_t cabe, const char* texto) {
  while (texto && *texto && tem + 1 < cabe) linha[tem++] = *texto++;
}

void Nota(const char* chamada, const char* nome, void* quem) {
  if (!lista[0]) return;
  const int salvo = errno;
  char linha[2048];
  std::size_t tem = 0;
  Acrescenta(linha, tem, sizeof linha, chamada);
  Acrescenta(linha, tem, sizeof linha, " ");
  // putenv's "NOME=valor": the name alone.
  char so[256];
  std::size_t n = 0;
  while (nome && nome[n] && nome[n] != '=' && n + 1 < sizeof so) {
    so[n] = nome[n];
    ++n;
  }
  so[n] = '\0';
  Acrescenta(linha, tem, sizeof linha, so);
  char numero[16];
  int linhas = Linhas();
  std::size_t d = sizeof numero - 1;
  numero[d] = '\0';
  do {
    numero[--d] = static_cast<char>('0' + linhas % 10);
    linhas /= 10;
  } while (linhas > 0 && d > 0);
  Acrescenta(linha, tem, sizeof linha, " linhas=");
  Acrescenta(linha, tem, sizeof linha, numero + d);
  Dl_info info{};
  Acrescenta(linha, tem, sizeof linha, " ");
  Acrescenta(linha, tem, sizeof linha, ::dladdr(quem, &info) && info.dli_fname ? info.dli_fname : "?");
  linha[tem++] = '\n';
  const int fd = ::open(lista, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t escrito = ::write(fd, linha, tem);
    ::close(fd);
  }
  errno = salvo;
}

template <typename F>
F Seguinte(const char* nome) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

__attribute__((constructor)) void Prepara() {
  const char* l = std::getenv("AMBIENTE_LISTA");
  if (l && std::strlen(l) < sizeof lista) std::strcpy(lista, l);
  // A first line that says the library is there, so that no line at all
  // means no change.
  Nota("carregada", "", reinterpret_cast<void*>(&Prepara));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int setenv(const char* nome, const char* valor, int substitui) {
  Nota("setenv", nome, __builtin_return_address(0));
  static auto seguinte = Seguinte<int (*)(const char*, const char*, int)>("setenv");
  return seguinte(nome, valor, substitui);
}

__attribute__((visibility("default"))) int unsetenv(const char* nome) {
  Nota("unsetenv", nome, __builtin_return_address(0));
  static auto seguinte = Seguinte<int (*)(const char*)>("unsetenv");
  return seguinte(nome);
}

__attribute__((visibility("default"))) int putenv(char* texto) {
  Nota("putenv", texto, __builtin_return_address(0));
  static auto seguinte = Seguinte<int (*)(char*)>("putenv");
  return seguinte(texto);
}

__attribute__((visibility("default"))) int clearenv() {
  Nota("clearenv", "", __builtin_return_address(0));
  static auto seguinte = Seguinte<int (*)()>("clearenv");
  return seguinte();
}

} // extern "C"
