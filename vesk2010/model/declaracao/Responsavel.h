#pragma once
// The person responsible for filling in the declaration: a CPF with a name,
// phone, fax and e-mail.

#include "vesk2010/model/valores/Contribuinte.h"
#include "vesk2010/model/valores/Email.h"
#include "vesk2010/model/valores/Fone.h"

namespace vesk {

class TResponsavel : public TContribuinte {
public:
  TResponsavel() : TContribuinte(TiposNi::Cpf) {}

  // Identity, phone, fax and e-mail.
  void Limpa() override;
  using TContribuinte::Valida;
  std::uint16_t Valida() const { return ValidaIdentificacao(); }
  void DefineErros(TErros* erros) override;
  // Every fault, for the pending-issues list (object kinds 12 to 18). Sets
  // the PermiteVazio flags the check needs; they stay set.
  void ValidaPendencias(TErros& erros);

  TFone Fone;
  TFone Fax;
  TEmail Email;
};

} // namespace vesk
