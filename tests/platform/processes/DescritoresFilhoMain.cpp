// A child that tells which descriptors it was given, standing for the
// programs the suite starts: it writes one "number target" line per open
// descriptor into the folder named by $SUITE_DESCRITORES, in a file named
// after what it was started as and its process id ("xdg-open.1234"), whole
// once it is there. Started as
//   xdg-mime   it answers that the desktop has a program for every kind;
//   xdg-open   it hands the address to $BROWSER when one is named, as the
//              desktop's opener does (exec), and ends otherwise;
//   navegador  it stays, as a browser does, until it is killed;
// and under any other name it ends.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

int main(int argc, char* argv[]) {
  std::map<int, std::string> abertos;
  if (DIR* pasta = ::opendir("/proc/self/fd")) {
    while (const dirent* e = ::readdir(pasta)) {
      const std::string nome = e->d_name;
      if (nome == "." || nome == ".." || std::atoi(nome.c_str()) == ::dirfd(pasta)) continue;
      char alvo[4096];
      const ssize_t n = ::readlink(("/proc/self/fd/" + nome).c_str(), alvo, sizeof alvo);
      abertos[std::atoi(nome.c_str())] = n > 0 ? std::string(alvo, static_cast<std::size_t>(n)) : "?";
    }
    ::closedir(pasta);
  }
  const std::string como = std::filesystem::path(argv[0]).filename().string();
  if (const char* destino = std::getenv("SUITE_DESCRITORES")) {
    const std::filesystem::path arquivo = std::filesystem::path(destino) / (como + "." + std::to_string(::getpid()));
    {
      std::ofstream lista(arquivo.string() + ".tmp");
      for (const auto& [fd, alvo] : abertos) lista << fd << ' ' << alvo << '\n';
    }
    std::filesystem::rename(arquivo.string() + ".tmp", arquivo);
  }
  if (como == "xdg-mime") {
    std::puts("programa.desktop");
  } else if (como == "xdg-open") {
    const char* navegador = std::getenv("BROWSER");
    if (navegador && *navegador && argc > 1) {
      ::execl(navegador, navegador, argv[1], static_cast<char*>(nullptr));
      return 127;
    }
  } else if (como == "navegador") {
    for (;;) ::pause();
  }
  return 0;
}
