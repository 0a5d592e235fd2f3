// A child that does a run's whole work in a folder of its own
// (platform::WorkFolder): makes it in the folder given, makes its file in
// it, and removes it, so that a preload may kill it at any step. Exit 0
// when the run ended as it should.
#include "platform/files/WorkFolder.h"

#include <string_view>
#include <system_error>

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  platform::WorkFolder pasta;
  std::error_code ec;
  if (!pasta.make(argv[1], "prova", [](std::string_view nome) { return nome == "prova.txt"; }, ec)) return 3;
  if (!pasta.makeFile("prova.txt", ec)) return 4;
  return pasta.remove() ? 0 : 5;
}
