#pragma once
// The income proofs of the open declaration: rebuilds a proof from the
// beneficiary's items and lays the stored typed values over it, and stores
// what the user changed, through the collections of the individual's values,
// the compensable parts and the legal entity's descriptions.

#include "vesk2010/model/comprovantes/ColecaoCompensavel.h"
#include "vesk2010/model/comprovantes/ColecaoComprovantePF.h"
#include "vesk2010/model/comprovantes/ColecaoComprovantePJ.h"

#include <cstdint>
#include <memory>

namespace vesk {

class TComprovante;
class TVesk;

class TColecaoComprovante {
public:
  explicit TColecaoComprovante(TVesk& vesk);
  ~TColecaoComprovante();
  TColecaoComprovante(const TColecaoComprovante&) = delete;
  TColecaoComprovante& operator=(const TColecaoComprovante&) = delete;

  // The items of the beneficiary (every source) into the proof, then the
  // stored values. Always true.
  bool Carrega(TComprovante& comprovante);
  // Bulk mode (an income-statement import) for the three collections:
  // IMPCOMPS emptied, repeated individuals answered 3, commits every 50,000
  // rows. Back in interactive mode, what is pending is committed.
  void DefineInterativo(bool flag);
  // RESULTADO of the individual's save when it ran (0 when it failed or had
  // nothing to write to), else 2.
  std::int32_t Grava(TComprovante& comprovante);

  TColecaoComprovantePF& ComprovantesPF() { return *pf_; }
  TColecaoCompensavel& Compensaveis() { return *compensavel_; }
  TColecaoComprovantePJ& ComprovantesPJ() { return *pj_; }

private:
  TVesk& vesk_;
  std::unique_ptr<TColecaoComprovantePF> pf_;
  std::unique_ptr<TColecaoCompensavel> compensavel_;
  std::unique_ptr<TColecaoComprovantePJ> pj_;
};

// The declaration's proof collection, made on first use.
TColecaoComprovante& ObtemComprovantes(TVesk& vesk);

} // namespace vesk
