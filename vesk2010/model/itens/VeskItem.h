#pragma once
// One item of a declaration: one beneficiary under one withholding code in
// one withholding source, with thirteen monthly amounts (month 13 is the
// thirteenth salary) in the ordinary series, the series under suspended
// enforceability with the judicial deposits, and the tax compensated by court
// decision. The rule set is fixed when the item is made: TVeskItem07 for
// declarations under the rules from 2007 on, TVeskItem06 for the others.
//
// Checks named Valida* that answer a number answer a message number, 0 when
// the item passes; those taking a TErros add every fault to it. Texts are
// CP1252.

#include "vesk2010/model/declaracao/CodigoRetencao.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"
#include "vesk2010/model/valores/Compensacao.h"
#include "vesk2010/model/valores/MonetarioTotal.h"
#include "vesk2010/model/valores/Processo.h"
#include "vesk2010/model/valores/RendimentosTributaveis.h"
#include "vesk2010/model/comum/Erro.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vesk {

class TVesk;
class TVeskAnexo;

// Object kinds of an item's pending issues: which field the pending-issues
// list moves the cursor to.
struct TObjetosItem {
  std::uint8_t Codigo, Ni, Nome, Valores, Compensacao, SubJudice;
};

class TVeskItem : public TObjeto, public IItemTotais {
public:
  // A TVeskItem07 when the declaration follows the rules from 2007 on at
  // this moment, else a TVeskItem06. fonte is the declaration itself or one
  // of its annex sources; neither is owned and both outlive the item.
  static std::unique_ptr<TVeskItem> Create(TVesk& vesk, TVeskAnexo& fonte);

  ~TVeskItem() override;
  TVeskItem(const TVeskItem&) = delete;
  TVeskItem& operator=(const TVeskItem&) = delete;

  // Key VESK_ITEM_DK as decimal text; empty for an item not stored yet.
  void DefineVeskItemDk(std::string texto) { veskItemDk_ = std::move(texto); }
  std::string ObtemVeskItemDk() const override { return veskItemDk_; }
  const std::string& VeskItemDk() const { return veskItemDk_; }

  // Empties key, beneficiary, every series, the code row and the court
  // texts. AnexoCodigo, Acao, ItemJudicial, DeducaoEspecializada and the
  // modified flag stay.
  void Limpa();
  // Copies DeducaoEspecializada, key, beneficiary, code row, series and
  // court texts; AnexoCodigo, Acao, ItemJudicial and the modified flag of
  // destino stay.
  void CopiaPara(TVeskItem& destino) const;
  // Hands the list to the beneficiary, both series and the compensation.
  void DefineErros(TErros* erros);
  TErros* Erros() const { return erros_; }
  // Takes a copy of the row and flags the item as changed (the data-entry
  // frame passes the item's own row to flag a code change).
  void DefineCodigoRetencao(const TCodigoRetencao& codigo);

  // Tax withheld + compensated for the current year + compensated for
  // previous years of one month (1 to 13).
  TMonetarioTotal& ObtemTotalMes(int mes) { return totaisMes_.at(static_cast<std::size_t>(mes - 1)); }
  const TMonetarioTotal& ObtemTotalMes(int mes) const { return totaisMes_.at(static_cast<std::size_t>(mes - 1)); }
  // The tax total of months 1 to 12 + both compensation totals.
  TMonetarioTotal& TotalAno() { return totalAno_; }
  const TMonetarioTotal& TotalAno() const { return totalAno_; }
  // The month's net value into destino: income less the deductions (the four
  // series under the declaration's rules from 2007 on, the total before) and
  // less the month's total. May be negative.
  void CalculaLiquidoMes(int mes, TMonetario& destino) const;

  // True once anything was changed, until DefineAlterado(false).
  bool Alterado();
  virtual void DefineAlterado(bool alterado);
  // Month 13 to 0 in every series, both compensations and the deposits.
  void ZeraDecimoTerceiro();

  // Key and code checks.
  std::uint16_t ValidaChave();
  std::uint16_t ValidaCodigo();
  std::uint16_t ValidaBeneficiarioDeclarante();
  // The variant of the record readers: no sheet, no nature, never 345.
  std::uint16_t ValidaBeneficiarioRaizDeclarante();
  // Codes extinguished or created in 2002 and 2003, first hit in month order.
  std::uint16_t ValidaVigenciaCodigo() const;
  // Beneficiary, code and beneficiary-versus-declarant errors, then the rules.
  void Valida(TErros& erros);
  // The year-dependent rules of the item's rule set.
  virtual void ValidaRegras(TErros& erros) const = 0;

  // Checks of values read from a file: offending months gathered into one
  // message per kind, "(Jan, Fev)".
  void ValidaValores(TErros& erros) const;
  void ValidaValoresSubJudice(TErros& erros) const;
  void ValidaDepositoJudicial(TErros& erros) const;
  void ValidaCompensacao(TErros& erros) const;

  // Object kinds by the item's source: own, court-case annex, other annex.
  TObjetosItem Objetos() const;
  // "0561" and "5936" always, "0588" from calendar year 2002 on.
  bool AdmiteDecimoTerceiro() const;

  // Parts.
  TBeneficiarioVesk& Beneficiario() { return beneficiario_; }
  const TBeneficiarioVesk& Beneficiario() const { return beneficiario_; }
  TRendimentosTributaveis& Rendimentos() override { return rendimentos_; }
  const TRendimentosTributaveis& Rendimentos() const { return rendimentos_; }
  TSubJudice& SubJudice() override { return subJudice_; }
  const TSubJudice& SubJudice() const { return subJudice_; }
  TCompensacao& Compensacao() override { return compensacao_; }
  const TCompensacao& Compensacao() const { return compensacao_; }
  TCodigoRetencao& CodigoRetencao() { return codigoRetencao_; }
  const TCodigoRetencao& CodigoRetencao() const override { return codigoRetencao_; }
  TProcesso& Processo() { return processo_; }
  TVara& Vara() { return vara_; }
  TMunicipio& Municipio() { return municipio_; }
  const TProcesso& Processo() const { return processo_; }
  const TVara& Vara() const { return vara_; }
  const TMunicipio& Municipio() const { return municipio_; }
  TVesk& Vesk() const { return *vesk_; }
  TVeskAnexo& Fonte() const { return *fonte_; }
  const TVesk& Declaracao() const override { return *vesk_; }

  // What the save does with an item that already exists: 0 no decision yet,
  // 1 keep the stored one, 2 replace it, 3 replace it by the sum of both.
  std::uint8_t Acao() const override { return acao_; }
  void DefineAcao(std::uint8_t acao) { acao_ = acao; }
  // The declaration's rules-from-2007 flag as it was when the item was made.
  std::uint8_t Regras2007() const override { return DeducaoEspecializada; }

  // "0" for an item of the declarant's own source, "1" for an annex source.
  std::string AnexoCodigo;
  // 1 for an item of a court-case annex.
  std::int16_t ItemJudicial = 0;
  // 1 when the item was stored with itemised deductions.
  std::uint8_t DeducaoEspecializada = 0;

protected:
  TVeskItem(TVesk& vesk, TVeskAnexo& fonte);

  // The rules both rule sets share; regras2007 picks the differences.
  void ValidaRegrasConjunto(TErros& erros, bool regras2007) const;

  // Shared by the checks.
  bool PessoaFisica() const;
  bool FonteEhAnexo() const;
  const std::string& Ano() const;
  bool CarregaCodigo();
  void AdicionaPendencia(TErros& erros, std::uint16_t numero, std::string argumentos, std::uint8_t tipo,
                         std::uint8_t objeto) const;

private:
  bool ContaComoDeclarante() const;

  TVesk* vesk_;         // not owned
  TVeskAnexo* fonte_;   // not owned
  TErros* erros_ = nullptr;  // not owned
  std::string veskItemDk_;
  // Values first: the totals below observe them and must leave them first.
  TBeneficiarioVesk beneficiario_;
  TRendimentosTributaveis rendimentos_;
  TCompensacao compensacao_;
  TSubJudice subJudice_;
  TCodigoRetencao codigoRetencao_;
  TProcesso processo_;
  TVara vara_;
  TMunicipio municipio_;
  std::array<TMonetarioTotal, 13> totaisMes_;
  TMonetarioTotal totalAno_;
  bool alterado_ = false;
  std::uint8_t acao_ = 2;
};

} // namespace vesk
