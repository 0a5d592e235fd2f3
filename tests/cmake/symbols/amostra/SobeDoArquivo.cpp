// Another file of the data folder reached from the one the door gave.
#include "tests/cmake/symbols/amostra/PortaoDados.h"

namespace amostra {

std::filesystem::path vizinho() {
  return vesk::TPastaDados::Arquivo("Vesk.FDB").caminho.parent_path() / "VESK2010PD.FDB";
}

} // namespace amostra
