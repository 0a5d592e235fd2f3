#pragma once
// The identity of an annex source: a fund or club (a head-office CNPJ), or a
// court-decision source (a lawyer's CPF or CNPJ, or a process number, told
// apart by length). It may not be the declarant itself.

#include "vesk2010/model/valores/Contribuinte.h"

#include <cstdint>

namespace vesk {

class TVesk;

class TDeclaranteAnexo : public TContribuinte {
public:
  // A head-office CNPJ identity.
  explicit TDeclaranteAnexo(TVesk* vesk);
  // Source type 1 decides the kind by length; any other type is a
  // head-office CNPJ. The source type the rules read is TipoFonte(), which
  // the caller or the collection sets.
  TDeclaranteAnexo(TVesk* vesk, std::int16_t tipoFonte);
  ~TDeclaranteAnexo() override { vesk_ = nullptr; }

  // The inherited strict setter, then: the declarant's own number throws
  // EAnexoInvalido 45 (fund or club) or 257; a court source with the
  // declarant's root and kind throws 268. The rejected number stays stored.
  void AtribuiNi(std::string_view texto) override;
  // The inherited lenient setter, then 45 or 257 into the error list when
  // the number is the declarant's.
  void CarregaNi(std::string_view texto) override;

  TVesk* Vesk() const { return vesk_; }

private:
  // The declarant's identity, or nullptr when it has no number yet.
  const TContribuinte* Declarante() const;

  TVesk* vesk_;  // not owned
};

} // namespace vesk
