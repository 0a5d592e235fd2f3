#include "vesk2010/model/declaracao/ColecoesVesk.h"

#include "vesk2010/model/banco/Colecao.h"

namespace vesk {

TColecoesVesk::Transaction& TColecoesVesk::CriaTransacaoColecoes() {
  if (!transacaoColecoes_) transacaoColecoes_ = TColecao::CriaTransacaoDeclaracao();
  return *transacaoColecoes_;
}

TColecoesVesk::Transaction& TColecoesVesk::CriaTransacaoAnexos() {
  if (!transacaoAnexos_) transacaoAnexos_ = TColecao::CriaTransacaoDeclaracao();
  return *transacaoAnexos_;
}

} // namespace vesk
