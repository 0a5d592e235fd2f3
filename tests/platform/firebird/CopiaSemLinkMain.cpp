// A copy of a file held open whose name is gone, made by a process whose
// file system refuses hard links (run with SemLinkPreload), or does not keep
// a folder's writes (SemSincroniaPreload), or both. Arguments: the
// file, the copy's name, the file for what it saw, one "name=value" a line:
//   link     the error of a hard link of its own (EPERM: the preload works)
//   copia    what the copy answered
//   outra    what a second copy under the same name answered
//   lida     what reading the copy back answered
#include "platform/firebird/FbFilePlace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

int main(int argc, char* argv[]) {
  if (argc != 4) return 2;
  const std::string arquivo = argv[1], copia = argv[2];
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::unlink(arquivo.c_str()) != 0) return 3;
  const int link = ::link(copia.c_str(), (copia + ".link").c_str()) == 0 ? 0 : errno;
  const platform::fb::KeptFile guardado = platform::fb::KeptFile::reopen(fd);
  const int primeira = guardado.copyTo(copia);
  const int segunda = guardado.copyTo(copia);
  const int lida = guardado.compareWith(copia);
  ::close(fd);
  std::ofstream(argv[3]) << "link=" << link << "\ncopia=" << primeira << "\noutra=" << segunda << "\nlida=" << lida
                         << "\n";
  return 0;
}
