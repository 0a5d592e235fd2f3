/*
 * Advances the version before notifying, so observers already read the new one.
 */
#include "vesk2010/model/valores/DadosGravados.h"

namespace vesk {

void TDadosGravados::Registra() {
  ++versao_;
  NotificaAlteracao();
}

} // namespace vesk
