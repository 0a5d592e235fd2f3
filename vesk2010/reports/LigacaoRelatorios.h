#pragma once
// The reports that windows below the reports print, handed to them once at
// the program's start.

namespace vesk {

void LigaRelatorios();

} // namespace vesk
