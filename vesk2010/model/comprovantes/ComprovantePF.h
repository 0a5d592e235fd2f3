#pragma once
// The income proof of an individual beneficiary (CPF): box 2 the nature of
// the income, boxes 3 to 5, the complementary information, and one
// partial-income line per item whose code is taxed partly at source (REGIME
// "P"), where the user types the compensable part.
//
// Where an item goes follows its code's REGIME: "C" box 3, "E" box 5 line 02,
// "P" a partial line, "F" nowhere; every item not skipped adds its net
// thirteenth salary to box 5 line 01.

#include "vesk2010/model/comprovantes/Comprovante.h"
#include "vesk2010/model/comprovantes/QuadrosComprovante.h"
#include "vesk2010/model/declaracao/ResumoItem.h"

#include <memory>
#include <string>
#include <vector>

namespace vesk {

class TComprovantePF : public TComprovante {
public:
  // Box 3 detailed when the declaration follows the rules from 2007 on; box
  // 4 line 01 takes the declaration's calendar year for its ceiling.
  explicit TComprovantePF(TBeneficiarioVesk& beneficiario);
  ~TComprovantePF() override;

  void AdicionaItem(TVeskItem& item) override;
  bool TemRendimentos() override { return !totaisItens_.empty(); }
  // False when the typed deductions pass those of the declaration (190).
  bool PodeImprimir() override { return ValidaDeducoes() != 190; }
  bool Alterado() override;
  void DefineAlterado(bool alterado) override;
  // Frees the partial lines and the snapshots and clears the boxes and box 2.
  void Limpa() override;

  // One snapshot per item not skipped, in the order offered.
  int QuantidadeTotaisItens() const { return static_cast<int>(totaisItens_.size()); }
  TTotaisVeskItem& TotaisItem(int indice) const { return *totaisItens_.at(static_cast<std::size_t>(indice)); }
  // The item with the largest income (the first offered on a tie); nullptr
  // while there is none.
  TTotaisVeskItem* ItemPrincipal() const { return itemPrincipal_; }

  int QuantidadeRendimentosParciais() const { return static_cast<int>(parciais_.size()); }
  TRendimentoParcial& RendimentoParcial(int indice) const { return *parciais_.at(static_cast<std::size_t>(indice)); }
  // The first partial line of that withholding code, or -1.
  int IndiceRendimentoParcial(const std::string& codigo) const;
  // Keeps the typed compensable parts within the item's totals; nothing for
  // an index past the lines.
  void AjustaRendimentoParcial(int indice);

  // 0, 190 (typed deductions above the declaration's) or 339 (a difference
  // that must be the dependants' deduction).
  std::uint16_t ValidaDeducoes();
  // Nothing to show: the box totals, box 5 and the main item's suspended
  // amounts all 0.
  bool SemValores();
  // The RESUMO of the main item's code; empty without one.
  std::string NaturezaPadrao() const;
  bool NaturezaEhPadrao() const;

  // The complementary lines of the printed proof, appended to linhas.
  void MontaInformacoesCodigos(std::vector<std::string>& linhas) const;
  void MontaInformacoesSubJudice(std::vector<std::string>& linhas) const;

  TQuadroRendTributaveis Quadro3;
  TQuadroRendIsentos Quadro4;
  TQuadroTribExclusiva Quadro5;
  TTexto NaturezaRendimento;  // column Q2NT

private:
  void LiberaLinhas();
  static void Soma(TMonetario& destino, std::int64_t parcela);

  TTotaisVeskItem* itemPrincipal_ = nullptr;  // one of totaisItens_
  std::vector<std::unique_ptr<TTotaisVeskItem>> totaisItens_;
  std::vector<std::unique_ptr<TRendimentoParcial>> parciais_;
};

} // namespace vesk
