#pragma once
// An annex source of the declaration: an investment fund or club the
// declarant administers (source type 0), or a court-decision source (type 1:
// a lawyer or law firm up to calendar year 2005, a judicial process with its
// lawyer from 2006). It has its own items and totals, stored under its
// FONTE_DK.

#include "vesk2010/model/anexos/AdvogadoAnexo.h"
#include "vesk2010/model/anexos/DeclaranteAnexo.h"
#include "vesk2010/model/declaracao/VeskAnexo.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vesk {

class ListaPendencias;
class TColecaoVeskItem;
class TVesk;

class TAnexoFC : public TVeskAnexo {
public:
  // A fund or club source (type 0): a head-office CNPJ identity.
  explicit TAnexoFC(TVesk& vesk);
  // Type 1 gives an identity that takes any registration number; other
  // types a head-office CNPJ. Only the source's own type is set: the
  // identity's TipoFonte stays 0 until loaded or set by the caller.
  TAnexoFC(TVesk& vesk, std::int16_t tipoFonte);
  ~TAnexoFC() override;

  // Keeps the list as the source's own; the identity reports into the
  // declaration's list.
  void DefineErros(TErros* erros) override;
  // The inherited clearing, then the lawyer, the source's error list and the
  // court kind (255). Type and first code stay.
  void Limpa() override;
  void LiberaItens() override;
  // Key, identity and totals, then court kind and lawyer (into a TAnexoFC).
  void CopiaPara(TVeskAnexo& destino) const override;

  // The source's items, created on first use.
  TColecaoVeskItem& ObtemItens();

  // Identity faults into erros (object kinds 25/26 for a fund or club,
  // 33/34 for a court source).
  void ValidaIdentificacao(TErros& erros) const;
  // The annex check: identity, lawyer and process number, then every item,
  // with their rows in the pending-issues list. contador counts the items
  // checked in the whole run. erros is the list's own error list.
  void Verifica(TErros& erros, ListaPendencias& verificacao, int& contador);

  TDeclaranteAnexo& ObtemDeclarante() { return static_cast<TDeclaranteAnexo&>(*contribuinte_); }
  const TDeclaranteAnexo& ObtemDeclarante() const { return static_cast<const TDeclaranteAnexo&>(*contribuinte_); }
  TAdvogadoAnexo& Advogado() { return advogado_; }
  const TAdvogadoAnexo& Advogado() const { return advogado_; }
  TVesk& Vesk() const { return *vesk_; }
  std::int16_t TipoFonte() const { return tipoFonte_; }

  // Withholding code of the first item the court check met.
  std::string PrimeiroCodigo;

private:
  TVesk* vesk_;  // not owned
  std::int16_t tipoFonte_ = 0;
  TAdvogadoAnexo advogado_;
  std::unique_ptr<TColecaoVeskItem> itens_;
};

} // namespace vesk
