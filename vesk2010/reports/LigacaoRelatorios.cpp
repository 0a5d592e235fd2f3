/*
 * Points the pending-issues print hook at its report, which gets the frame's lines at each call.
 */
#include "vesk2010/reports/LigacaoRelatorios.h"

#include "vesk2010/reports/erros/FoRelPendencias.h"
#include "vesk2010/ui/ferramentas/VeskVerifica.h"

namespace vesk {

void LigaRelatorios() {
  ImprimeRelatorioPendencias = [](bool visualizar, TFrVeskVerifica& frame) {
    ImprimeRelPendencias(visualizar, frame.Linhas(), frame);
  };
}

} // namespace vesk
