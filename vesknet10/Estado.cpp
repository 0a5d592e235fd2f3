#include "vesknet10/Estado.h"

#include <algorithm>

namespace vesknet {

Estado& estado() {
  static Estado e;
  return e;
}

OperacaoUnica::OperacaoUnica() : dono_(!estado().emOperacao) { estado().emOperacao = true; }

OperacaoUnica::~OperacaoUnica() {
  if (dono_) estado().emOperacao = false;
}

void limpaFlags() {
  estado().flagCancelamento = 0;
  estado().flagErro = 0;
}

bool interrompido() { return estado().flagCancelamento != 0 || estado().flagErro != 0; }

std::int32_t resultadoFinal(bool concluido) {
  if (estado().flagCancelamento) return 2;
  return concluido ? 1 : 0;
}

void callbackVazio(std::int32_t) {}

void chamaProgresso(std::int32_t percentual) {
  if (auto cb = estado().callbackProgresso) cb(percentual);
}

// The percentage of the bytes of the whole run (its 64-bit total); 100 is
// said only once the run ended well, never while a box may still tell of a
// failure.
namespace {
void progresso() {
  const long double p = static_cast<long double>(estado().bytesProcessados) * 100 /
                        (static_cast<long double>(estado().tamanhoTotal) + 1);
  chamaProgresso(static_cast<std::int32_t>(std::min<long double>(p, 99)));
}
} // namespace

void progressoCompactacao() { progresso(); }

void progressoDescompactacao() { progresso(); }

} // namespace vesknet
