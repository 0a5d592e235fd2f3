#pragma once
// The analyser's commands "&Analisar arquivo..." and "Gravar declaração para
// entrega à OZT..." of the main window.

namespace vesk {

class TVesk2010;

void LigaAnalise(TVesk2010& principal);

} // namespace vesk
