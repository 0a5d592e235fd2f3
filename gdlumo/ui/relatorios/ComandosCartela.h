#pragma once
// The main window's two commands of the file-layout card ("Cartela"):
// "&Visualizar Cartela" to the preview, "&Emitir Cartela" to the printer.

namespace gdlumo {

class TdmRaveRelatorios;

// Without a printer: the warning "Não há impressoras instaladas.", no
// preview of the run offers printing any more, and the card is previewed
// all the same.
void VisualizaCartela(TdmRaveRelatorios& relatorios);
// Without a printer: the error "Não é possível imprimir: não há impressoras
// instaladas." and nothing else.
void EmiteCartela(TdmRaveRelatorios& relatorios);

} // namespace gdlumo
