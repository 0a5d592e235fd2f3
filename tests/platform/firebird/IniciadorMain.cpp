// A process that starts a helper program as the layer does and then waits,
// to be killed while the helper works (FbChildProcessTest). Arguments: the
// helper program and its own arguments. Writes the helper's process id and
// a line end on its standard output once the helper runs, then what the
// helper writes, as it comes, until it is killed.

#include "platform/firebird/FbChildProcess.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  platform::fb::detail::ChildProcess ajudante;
  std::string por;
  if (!ajudante.start(argv[1], std::vector<std::string>(argv + 2, argv + argc), true, {}, por)) {
    std::fprintf(stderr, "%s\n", por.c_str());
    return 1;
  }
  std::printf("%d\n", static_cast<int>(ajudante.pid()));
  std::fflush(stdout);
  while (ajudante.outputOpen()) {
    ajudante.read(1000);
    std::fwrite(ajudante.output().data(), 1, ajudante.output().size(), stdout);
    std::fflush(stdout);
    ajudante.output().clear();
  }
  for (;;) ::pause();
}
