#pragma once
// The program's print preview as the reports call it: one modal window
// owned by the main window, captioned "Visualizar Impressão".

#include "platform/report/Report.h"

#include <functional>

namespace vesk {

// Shows the report in the preview and returns when the window has closed;
// the window and its pages are gone then.
void VisualizaRelatorio(platform::report::Report& relatorio);
// From a report's before-print event: the preview shows the pages of the
// generation that starts.
void AssociaPreviewRelatorio();
// A sliced report ended a slice: the preview offers the next one.
void HabilitaProximasPaginas();
// The procedure that produces the next slice.
void SetaProximasPaginas(std::function<void()> procedimento);

} // namespace vesk
