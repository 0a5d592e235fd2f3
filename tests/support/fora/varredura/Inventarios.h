#pragma once
// The window inventory the test build wrote for a program ("vesk2010",
// "gdlumo"); fails when it is not there.

#include "support/fora/varredura/Inventario.h"

#include <string>

namespace varredura {

Janelas InventarioDe(const std::string& programa);

} // namespace varredura
