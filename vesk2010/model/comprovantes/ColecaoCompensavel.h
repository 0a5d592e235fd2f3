#pragma once
// The compensable income and tax typed on the partial-income lines of
// individuals' proofs (COMPENSAVEL), one row per beneficiary and code. A line
// whose typed values return to 0 loses its row. Interactive saves commit
// after each row; in bulk mode commits come every 50,000 rows, as for the
// individuals' proofs.

#include "vesk2010/model/banco/Colecao.h"

#include <cstdint>
#include <string>

namespace vesk {

class TComprovantePF;
class TVesk;

class TColecaoCompensavel : public TColecao {
public:
  explicit TColecaoCompensavel(TVesk& vesk);
  ~TColecaoCompensavel() override;

  // Each row onto the partial line of its code, kept within the item's
  // totals; rows of codes the proof has no line for are ignored.
  virtual void CarregaValores(TComprovantePF& comprovante, Query& consulta);
  // True when the beneficiary has stored rows.
  virtual bool Abre(TComprovantePF& comprovante);
  virtual bool Carrega(TComprovantePF& comprovante);
  // Stores the changed partial lines; stops at the first failure.
  virtual void Grava(TComprovantePF& comprovante);
  // A stored row for the beneficiary and the code of partial line indice.
  bool Existe(TComprovantePF& comprovante, int indice);

  bool AbreCursor(Query& consulta, int direcao) override;
  // Rows load through CarregaValores only.
  void CarregaObjeto(TObjeto&, Query&) override {}

private:
  bool AbrePara(const std::string& ni);
  void ConfirmaGravacao();

  TVesk& vesk_;
  std::int32_t contador_ = 0;
  bool preparada_ = false;
  std::string niAberto_;  // beneficiary whose rows the main query holds
};

} // namespace vesk
