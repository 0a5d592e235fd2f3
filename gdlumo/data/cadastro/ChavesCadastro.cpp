/*
 * Holds the two shared records as function-local statics, each created on first call.
 */
#include "gdlumo/data/cadastro/ChavesCadastro.h"

namespace gdlumo {

TContextoEstabelecimento& ContextoEstabelecimento() {
  static TContextoEstabelecimento contexto;
  return contexto;
}

TChaveVinculo& ChaveVinculo() {
  static TChaveVinculo chave;
  return chave;
}

} // namespace gdlumo
