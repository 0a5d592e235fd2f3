#pragma once
// At the start, before any table of the data folder is looked at: a restore
// a run left in the middle is taken back, one that had put every table in
// place is finished, and the clerk is told once; a journal that cannot be
// read or judged keeps the program from opening, changing nothing.

#include <filesystem>

namespace gdlumo {

// False when the program must not open (the box said why).
bool RetomaRestauracaoInterrompida(const std::filesystem::path& dados);

} // namespace gdlumo
