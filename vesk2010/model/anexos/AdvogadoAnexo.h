#pragma once
// The lawyer or law firm of a court-decision source, with a flag telling
// whether a number is filled in.

#include "vesk2010/model/valores/BeneficiarioVesk.h"

namespace vesk {

class TVesk;

class TAdvogadoAnexo : public TBeneficiarioVesk {
public:
  explicit TAdvogadoAnexo(TVesk* vesk) : TBeneficiarioVesk(vesk) {}

  // Strict setter: the number's own check throws first; a CNPJ with the
  // declarant's root throws EAnexoInvalido 257, an empty number 336. The
  // rejected number stays stored.
  void AtribuiAdvogado(std::string_view texto, const TVesk* vesk);
  // The inherited setters; the flag follows the stored number.
  void AtribuiNi(std::string_view texto) override;
  void CarregaNi(std::string_view texto) override;
  // Number and name; the flag goes down.
  void Limpa() override;

  bool Preenchido() const { return preenchido_; }

private:
  bool preenchido_ = false;
};

} // namespace vesk
