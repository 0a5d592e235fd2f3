#pragma once
// What the user typed on individuals' income proofs (COMPROV_PF): box 2,
// box 3 lines 02 to 04, box 4 and the complementary information, one row per
// beneficiary. Interactive saves commit at once; in bulk mode (the
// income-statement import) IMPCOMPS is emptied first, the save procedure
// answers 3 for a beneficiary the same import already stored, and commits
// come every 50,000 proofs.

#include "vesk2010/model/banco/Colecao.h"

#include <cstdint>

namespace vesk {

class TComprovantePF;
class TVesk;

class TColecaoComprovantePF : public TColecao {
public:
  // Bulk saves commit once more than this many are pending.
  static constexpr std::int32_t LoteConfirmacao = 50000;

  explicit TColecaoComprovantePF(TVesk& vesk);
  // Commits what is pending, keeping the context.
  ~TColecaoComprovantePF() override;

  // Going to bulk mode empties IMPCOMPS and makes the save procedure settle
  // beneficiaries repeated within the import (for the collection's life).
  void DefineInterativo(bool flag) override;

  // The stored row of the proof's beneficiary; true when there is one.
  bool Abre(TComprovantePF& comprovante);
  // The stored row over the proof built from the items, or the values of an
  // empty row.
  bool Carrega(TComprovantePF& comprovante);
  // Box 4 and the complementary information empty, the typed box-3 lines 0
  // (the items' lines under the rules from 2007 on stay); box 2 stays.
  void LimpaValores(TComprovantePF& comprovante);
  // The procedure's RESULTADO (1 new, 2 updated, 3 repeated in a bulk
  // import); 0 when nothing was written.
  std::int32_t Grava(TComprovantePF& comprovante);

  bool AbreCursor(Query& consulta, int direcao) override;
  void CarregaObjeto(TObjeto& objeto, Query& consulta) override;

  std::uint8_t ControlaDuplicatas() const { return controlaDuplicatas_; }
  std::int32_t Contador() const { return contador_; }
  bool Interativo() const { return interativo_ != 0; }

private:
  TVesk& vesk_;
  std::uint8_t controlaDuplicatas_ = 0;
  std::int32_t contador_ = 0;
  bool preparada_ = false;
};

} // namespace vesk
