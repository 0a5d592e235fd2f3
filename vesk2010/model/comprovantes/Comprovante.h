#pragma once
// The yearly income proof a declarant hands to one beneficiary. It is built
// in memory from every item of the beneficiary in the open declaration (all
// codes, all sources); only the values the user types on it are stored. The
// individual's form is TComprovantePF, the legal entity's TComprovantePJ.
// Texts are CP1252.

#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/valores/Texto.h"

#include <cstdint>
#include <string>

namespace vesk {

class TBeneficiarioVesk;
class TVesk;
class TVeskItem;

class TComprovante : public TObjeto, public IComprovanteItens {
public:
  // The beneficiary is linked, not owned; through it the proof reaches its
  // declaration, which must be set.
  explicit TComprovante(TBeneficiarioVesk& beneficiario);
  TComprovante(const TComprovante&) = delete;
  TComprovante& operator=(const TComprovante&) = delete;

  TBeneficiarioVesk& Beneficiario() const { return *beneficiario_; }
  bool TemItemDoDeclarante() const { return temItemDoDeclarante_ != 0; }
  std::uint16_t QuantidadeItens() const { return quantidadeItens_; }

  virtual bool Alterado() { return alterado_ != 0; }
  virtual void DefineAlterado(bool alterado) { alterado_ = alterado ? 1 : 0; }
  virtual bool TemRendimentos() { return true; }
  virtual bool PodeImprimir() { return true; }
  // The item collection offers each item of the beneficiary here.
  void AdicionaItem(TVeskItem&) override {}
  // Empties both texts and the item counters; the modified flag stays.
  virtual void Limpa();

  // What the item collection needs to find the beneficiary's items.
  std::string TipoBeneficiario() const override;
  std::string NiSemDVBeneficiario() const override;
  TVesk& Declaracao() const override;

  TTexto InformacoesComplementares;     // column INFO_COMPL
  TTexto InformacoesComplementaresIN4;  // column INFO_COMPL_IN4 (legal entity only)

protected:
  // The counters every form keeps for an offered item, skipped ones included.
  void ContaItem(const TVeskItem& item);

  std::uint8_t alterado_ = 0;

private:
  TBeneficiarioVesk* beneficiario_;  // not owned
  std::uint16_t quantidadeItens_ = 0;
  std::uint8_t temItemDoDeclarante_ = 0;
};

} // namespace vesk
