#pragma once
// The totals rows (RESUMOS) of a declaration's database: one per source, and
// the grand total over all sources (BUSCA_RESUMO_TOTAL).

#include "vesk2010/model/banco/Colecao.h"

namespace vesk {

class TResumo;
class TVesk;

class TColecaoResumo : public TColecao {
public:
  explicit TColecaoResumo(TVesk& vesk);
  ~TColecaoResumo() override;

  // The row of the totals' source; the totals stay as they are without one.
  void CarregaFonte(TResumo& resumo);
  // The sums over every source.
  void CarregaTotal(TResumo& resumo);
  // Stores the source's row and commits keeping the context.
  void Grava(TResumo& resumo);

  bool AbreCursor(Query& consulta, int direcao) override;
  void CarregaObjeto(TObjeto& objeto, Query& consulta) override;

private:
  bool Conecta();
  bool PreparaGravacao();

  TVesk& vesk_;
  // BUSCA_RESUMO_TOTAL: one row, so it is kept apart from the count query.
  std::unique_ptr<Query> consultaTotal_;
};

} // namespace vesk
