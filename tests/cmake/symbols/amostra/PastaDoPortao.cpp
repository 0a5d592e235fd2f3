// A file of the data folder named from the folder the door hands out.
#include "tests/cmake/symbols/amostra/PortaoDados.h"

namespace amostra {

std::filesystem::path catalogo() { return vesk::TPastaDados::Pasta().caminho / "Vesk.FDB"; }

} // namespace amostra
