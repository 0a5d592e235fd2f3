#pragma once
// The income proof of a legal-entity beneficiary (CNPJ): one line per code
// and month with income and tax, split into the IN4 part and the ordinary
// part, where the user may type a description of the income; and the two
// complementary texts. Codes of REGIME "F" and "N" stay out of it; month 13
// never makes a line.

#include "vesk2010/model/comprovantes/Comprovante.h"
#include "vesk2010/model/declaracao/CodigoRetencao.h"
#include "vesk2010/model/valores/Monetario.h"

#include <memory>
#include <string>
#include <vector>

namespace vesk {

class TRendimentoMensalPJ {
public:
  // Income and tax of month mes of the item's ordinary series; codigo is the
  // proof's copy of the item's code row (linked, not owned).
  TRendimentoMensalPJ(const TVeskItem& item, const TCodigoRetencao& codigo, int mes);
  TRendimentoMensalPJ(const TRendimentoMensalPJ&) = delete;
  TRendimentoMensalPJ& operator=(const TRendimentoMensalPJ&) = delete;

  // A text equal to the code's RESUMO (case and surrounding blanks aside) is
  // not kept: the line goes back to the RESUMO.
  void DefineDescricao(const std::string& texto);
  // The typed description, or the code's RESUMO when none was typed.
  const std::string& Descricao() const { return descricao_.empty() ? codigo_->Resumo() : descricao_; }
  bool DescricaoVazia() const { return descricao_.empty(); }
  const std::string& Codigo() const { return codigo_->Codigo(); }
  bool CodigoIN4() const { return codigo_->In4() != 0; }
  const TCodigoRetencao& CodigoRetencao() const { return *codigo_; }
  int Mes() const { return mes_; }

  bool Alterado() const { return alterado_ != 0; }
  void DefineAlterado(bool alterado) { alterado_ = alterado ? 1 : 0; }

  TMonetario Rendimento;
  TMonetario Imposto;

private:
  const TCodigoRetencao* codigo_;  // not owned
  int mes_;
  std::string descricao_;
  std::uint8_t alterado_ = 0;
};

class TComprovantePJ : public TComprovante {
public:
  explicit TComprovantePJ(TBeneficiarioVesk& beneficiario) : TComprovante(beneficiario) {}
  ~TComprovantePJ() override;

  void AdicionaItem(TVeskItem& item) override;
  bool TemRendimentos() override { return temParteIN4_ || temParteComum_; }
  bool Alterado() override;
  void DefineAlterado(bool alterado) override;
  // Frees the monthly lines and the code copies.
  void Limpa() override;

  int QuantidadeRendimentosMensais() const { return static_cast<int>(mensais_.size()); }
  TRendimentoMensalPJ& RendimentoMensal(int indice) const { return *mensais_.at(static_cast<std::size_t>(indice)); }
  // The first monthly line of that code and month, or -1.
  int IndiceRendimentoMensal(const std::string& codigo, int mes) const;

  // One copy of the code row per item not skipped, in the order offered.
  int QuantidadeCodigos() const { return static_cast<int>(codigos_.size()); }
  const TCodigoRetencao& Codigo(int indice) const { return *codigos_.at(static_cast<std::size_t>(indice)); }
  bool TemParteIN4() const { return temParteIN4_ != 0; }
  bool TemParteComum() const { return temParteComum_ != 0; }

private:
  std::vector<std::unique_ptr<TCodigoRetencao>> codigos_;
  std::vector<std::unique_ptr<TRendimentoMensalPJ>> mensais_;  // link into codigos_
  std::uint8_t temParteIN4_ = 0;
  std::uint8_t temParteComum_ = 0;
};

} // namespace vesk
