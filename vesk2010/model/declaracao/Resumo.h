#pragma once
// Running totals of one withholding source, or of the whole declaration:
// the number of beneficiaries and nine money totals, each covering months 1
// to 12 and the thirteenth salary of every item.

#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/valores/Compensacao.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/model/valores/RendimentosTributaveis.h"

#include <cstdint>
#include <string>

namespace vesk {

class TCodigoRetencao;
class TVesk;
class TVeskAnexo;

// What totals and income proofs read of a declaration item. The item class
// implements it; tests plug in small fakes.
class IItemTotais {
public:
  virtual ~IItemTotais() = default;
  // Empty for an item not yet stored.
  virtual std::string ObtemVeskItemDk() const = 0;
  // 3 marks a complement.
  virtual std::uint8_t Acao() const = 0;
  // The item's own copy of the declaration's rule set, taken when it was made.
  virtual std::uint8_t Regras2007() const = 0;
  virtual const TVesk& Declaracao() const = 0;
  virtual TRendimentosTributaveis& Rendimentos() = 0;
  virtual TSubJudice& SubJudice() = 0;
  virtual TCompensacao& Compensacao() = 0;
  virtual const TCodigoRetencao& CodigoRetencao() const = 0;
};

class TResumo : public TObjeto {
public:
  explicit TResumo(TVeskAnexo* fonte = nullptr) : fonte_(fonte) {}
  TResumo(const TResumo&) = delete;
  TResumo& operator=(const TResumo&) = delete;

  // OK 1 and every total 0.
  void Zera();
  // The ten totals and OK (not the judicial flag).
  void CopiaPara(TResumo& destino) const;
  // Any suspended-enforceability or compensation total above 0; also kept.
  bool TemValoresJudiciais();
  bool ValoresJudiciais() const { return judicial_ != 0; }
  // Moves the totals from an item's old state to its new one. A new item
  // comes with an empty old state, a deleted one with an empty new state.
  void AtualizaTotais(IItemTotais& itemAntigo, IItemTotais& itemNovo);

  TVeskAnexo* Fonte() const { return fonte_; }
  void DefineFonte(TVeskAnexo* fonte) { fonte_ = fonte; }

  std::uint8_t OK = 0;
  TNumero TOT_BENEF;
  TMonetario TOT_REND, TOT_DED, TOT_IRRF, TOT_ANO_ATU, TOT_ANO_ANT, TOT_REND_SUBJUD, TOT_DED_SUBJUD,
      TOT_IRRF_SUBJUD, TOT_DEP_SUBJUD;

private:
  std::uint8_t judicial_ = 0;
  TVeskAnexo* fonte_;  // not owned
};

} // namespace vesk
