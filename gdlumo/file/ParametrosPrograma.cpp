/*
 * Holds the one settings record, built on the first call.
 */
#include "gdlumo/file/ParametrosPrograma.h"

namespace gdlumo {

TParametrosPrograma& ParametrosPrograma() {
  static TParametrosPrograma parametros;
  return parametros;
}

bool ParticionamentoAtivo = false;

} // namespace gdlumo
