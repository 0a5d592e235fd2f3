#pragma once
// What the user typed on legal entities' income proofs: the descriptions of
// the monthly lines (COMPROV_PJ, one row per beneficiary, code and month) and
// the two complementary texts (COMPROV_PJ_COMPL, one row per beneficiary).
// Interactive saves commit after each row; in bulk mode commits come every
// 50,000 rows, as for the individuals' proofs.

#include "vesk2010/model/banco/Colecao.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vesk {

class TComprovantePJ;
class TVesk;

class TColecaoComprovantePJ : public TColecao {
public:
  explicit TColecaoComprovantePJ(TVesk& vesk);
  ~TColecaoComprovantePJ() override;

  // Opens both queries; true when either has a row.
  bool Abre(TComprovantePJ& comprovante);
  bool Carrega(TComprovantePJ& comprovante);
  // A stored description for the beneficiary, code and month of monthly
  // line indice.
  bool Existe(TComprovantePJ& comprovante, int indice);
  // The changed descriptions, then the texts; stops at the first failure.
  void Grava(TComprovantePJ& comprovante);

  bool AbreCursor(Query& consulta, int direcao) override;
  void CarregaObjeto(TObjeto& objeto, Query& consulta) override;

private:
  bool AbrePara(const std::string& ni);
  void ConfirmaGravacao();

  TVesk& vesk_;
  std::int32_t contador_ = 0;
  bool preparada_ = false;
  std::string niAberto_;  // beneficiary whose rows the main query holds
  std::unique_ptr<StoredProcedure> procedimentoCompl_;
  std::unique_ptr<Query> consultaCompl_;
};

} // namespace vesk
