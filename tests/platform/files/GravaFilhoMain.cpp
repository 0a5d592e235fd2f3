// A child that replaces a file through the writer, run with a preload that
// makes its disk fail, or kills it at one of its steps (the writer's
// tests). Arguments: the file, a file that holds its new content, and the
// file for what it saw, one "name=value" a line:
//   commit    1 when the commit said the new file has its name, else 0
//   erro      the writer's error (0 when none)
//   descarga  the error of the folder's flush after the rename (0 when none)
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"

#include <fstream>
#include <string>

int main(int argc, char* argv[]) {
  if (argc != 4) return 2;
  std::string content;
  if (!platform::readWholeFile(argv[2], content)) return 3;
  platform::AtomicFile file;
  const bool ok = file.create(argv[1]) && file.write(content) && file.commit();
  std::ofstream(argv[3]) << "commit=" << (ok ? 1 : 0) << "\nerro=" << file.error().value()
                         << "\ndescarga=" << file.flushError().value() << "\n";
  return 0;
}
