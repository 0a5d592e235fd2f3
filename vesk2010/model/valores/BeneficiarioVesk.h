#pragma once
// The beneficiary of an item: an identity linked to its declaration, which in
// a fund or club annex may not be the fund itself.

#include "vesk2010/model/valores/Contribuinte.h"

namespace vesk {

class TVesk;

class TBeneficiarioVesk : public TContribuinte {
public:
  // errosDaDeclaracao: the declaration's error list, attached when given.
  explicit TBeneficiarioVesk(TVesk* vesk, TErros* errosDaDeclaracao = nullptr);
  ~TBeneficiarioVesk() override { vesk_ = nullptr; }

  using TContribuinte::Valida;
  // The number check, then the annex rule (251).
  std::uint16_t Valida(std::string_view texto) const override;
  // Identity, then the declaration link.
  std::uint16_t Valida() const;
  std::uint16_t ValidaDeclaracao() const { return vesk_ ? 0 : 19; }

  TVesk* Vesk() const { return vesk_; }
  bool EmAnexo() const { return emAnexo_; }
  const std::string& NiAnexo() const { return niAnexo_; }
  std::int16_t TipoAnexo() const { return tipoAnexo_; }
  // Set by the item created in an annex source (tipoAnexo 0: fund or club).
  void DefineAnexo(bool emAnexo, std::string niAnexo, std::int16_t tipoAnexo);

private:
  TVesk* vesk_;  // not owned
  bool emAnexo_ = false;
  std::string niAnexo_;
  std::int16_t tipoAnexo_ = 0;
};

} // namespace vesk
