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

void progressoCompactacao() {
  const std::uint64_t t = estado().tamanhoTotal & 0xFFFFFFFFu;
  std::uint64_t p = estado().bytesProcessados * 100 / (t + 1);
  chamaProgresso(static_cast<std::int32_t>(std::min<std::uint64_t>(p, 100)));
}

void progressoDescompactacao() {
  const std::uint64_t t = estado().tamanhoTotal & 0xFFFFFFFFu;
  std::uint64_t p = estado().bytesProcessados * 1000 / (t + 1) / 10;
  chamaProgresso(static_cast<std::int32_t>(std::min<std::uint64_t>(p, 100)));
}

} // namespace vesknet
