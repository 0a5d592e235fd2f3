// A child that writes a whole text over a file as the restore's journal and
// the record of kept copies are written (GravaInteiro), for the file
// operation preload to kill at one of its steps. Arguments: the file, and
// a file that holds its new text. Exits 0 when written. With "copia" first,
// it copies a file new beside the others, as the restore sets the data
// folder's files aside (CopiaNoDisco): copia <de> <para>.
#include "platform/files/Paths.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"

#include <string>

int main(int argc, char* argv[]) {
  if (argc == 4 && std::string(argv[1]) == "copia") {
    vesk::TConteudo conteudo;
    return vesk::CopiaNoDisco(argv[2], argv[3], conteudo) ? 0 : 1;
  }
  if (argc != 3) return 2;
  std::string texto;
  if (!platform::readWholeFile(argv[2], texto)) return 3;
  return vesk::GravaInteiro(argv[1], texto) ? 0 : 1;
}
