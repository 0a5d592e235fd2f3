// The labour-registry declaration program.
#include "gdlumo/data/ugExcecoes.h"
#include "gdlumo/ui/EstiloPrograma.h"
#include "gdlumo/ui/ProgramaGDLumo.h"
#include "gdlumo/ui/TAplicacaoGDLumo.h"

#include <exception>

// Creates the application object first, then applies the style and builds the program object. An
// exception out of Executa is reported and becomes exit code 1.
int main(int argc, char** argv) {
  gdlumo::TAplicacaoGDLumo app(argc, argv);
  gdlumo::AplicaEstiloPrograma();
  gdlumo::TProgramaGDLumo programa;
  try {
    return programa.Executa();
  } catch (...) {
    gdlumo::TrataExcecao(std::current_exception());
    return 1;
  }
}
