// A step of the test build: the window inventory of a program written from
// its sources into the build tree, for its keyboard sweep.
//   suite_varredura_inventario <file> <source root> <folder>...
#include "support/fora/Processo.h"
#include "support/fora/varredura/Inventario.h"

#include <iostream>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: " << argv[0] << " <file> <source root> <folder>...\n";
    return 2;
  }
  try {
    const std::vector<std::string> pastas(argv + 3, argv + argc);
    varredura::Janelas j{varredura::Inventario(argv[2], pastas), varredura::Mnemonicos(argv[2], pastas)};
    varredura::EscreveInventario(argv[1], j);
    std::cout << argv[1] << ": " << j.classes.size() << " windows\n";
  } catch (const std::exception& e) {
    std::cerr << argv[0] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
