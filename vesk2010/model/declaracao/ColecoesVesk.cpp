#include "vesk2010/model/declaracao/ColecoesVesk.h"

#include "vesk2010/model/banco/Colecao.h"

namespace vesk {

void TVinculoColecoes::Libera() {
  if (colecoes_) colecoes_->LiberaDe(*this);
}

// Each collection leaves the list before it is destroyed: its destructor may
// free other collections (a source freed with the annexes frees its items).
void TColecoesVesk::LiberaDe(TVinculoColecoes& dono) {
  std::vector<Guardada> soltas;
  for (auto it = entradas_.end(); it != entradas_.begin();) {
    --it;
    if (it->dono != &dono) continue;
    soltas.push_back(std::move(it->objeto));
    it = entradas_.erase(it);
  }
  dono.colecoes_ = nullptr;
  for (auto& objeto : soltas) objeto.reset();
}

void TColecoesVesk::Libera() {
  while (!entradas_.empty()) {
    Entrada e = std::move(entradas_.back());
    entradas_.pop_back();
    Solta(e.dono);
    e.objeto.reset();
  }
}

void TColecoesVesk::Solta(TVinculoColecoes* dono) {
  if (!dono) return;
  for (const auto& e : entradas_)
    if (e.dono == dono) return;
  dono->colecoes_ = nullptr;
}

TColecoesVesk::Transaction& TColecoesVesk::CriaTransacaoColecoes() {
  if (!transacaoColecoes_) transacaoColecoes_ = TColecao::CriaTransacaoDeclaracao();
  return *transacaoColecoes_;
}

TColecoesVesk::Transaction& TColecoesVesk::CriaTransacaoAnexos() {
  if (!transacaoAnexos_) transacaoAnexos_ = TColecao::CriaTransacaoDeclaracao();
  return *transacaoAnexos_;
}

} // namespace vesk
