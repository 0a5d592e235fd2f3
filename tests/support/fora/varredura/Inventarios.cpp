/*
 * Reads the inventory named after a program from the build's folder.
 */
#include "support/fora/varredura/Inventarios.h"

namespace varredura {

Janelas InventarioDe(const std::string& programa) {
  return LeInventario(std::filesystem::path(SUITE_VARREDURA_INVENTARIOS) / (programa + ".janelas"));
}

} // namespace varredura
