// A child that copies a file it holds open as a database file the program
// lost is copied out (KeptFile), for the file-operation preload to kill at
// one of its steps. Arguments: "para" (a new copy) or "sobre" (over an
// earlier copy), the file, the copy's name. Exits 0 when copied.
#include "platform/firebird/FbFilePlace.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

int main(int argc, char* argv[]) {
  if (argc != 4) return 2;
  const std::string modo = argv[1];
  const int fd = ::open(argv[2], O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 3;
  const platform::fb::KeptFile guardado = platform::fb::KeptFile::reopen(fd);
  ::close(fd);
  const int erro = modo == "para" ? guardado.copyTo(argv[3]) : guardado.copyOver(argv[3]);
  return erro == 0 ? 0 : 1;
}
