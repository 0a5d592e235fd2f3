// A file from outside checked by the guard, in a process started from a
// folder laid out as a program folder (this program, the layer's libraries
// and the validation program the test put there), so that the guard meets
// that validation program (FbOutsideDatabaseTest). Arguments: the file, the
// file for what it answered, one "name=value" a line:
//   resultado  the result, as its number
//   detalhe    the detail (CP1252)

#include "platform/firebird/FbOutsideDatabase.h"

#include <chrono>
#include <fstream>

int main(int argc, char* argv[]) {
  if (argc != 3) return 2;
  const platform::fb::OutsideDatabaseCheck c = platform::fb::verifyOutsideDatabase(argv[1], std::chrono::minutes(2));
  std::ofstream(argv[2]) << "resultado=" << static_cast<int>(c.result) << "\ndetalhe=" << c.detail << "\n";
  return 0;
}
