// A file of the data folder asked of the door by its name: nothing to name.
#include "tests/cmake/symbols/amostra/PortaoDados.h"

namespace amostra {

std::filesystem::path catalogo() { return vesk::TPastaDados::Arquivo("Vesk.FDB").caminho; }

} // namespace amostra
