#pragma once
// The analyser's command "&Analisar arquivo..." of the main window.

namespace vesk {

class TVesk2010;

void LigaAnalise(TVesk2010& principal);

} // namespace vesk
