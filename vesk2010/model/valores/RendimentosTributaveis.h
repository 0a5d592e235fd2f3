#pragma once
// Monthly values of an item: thirteen months (12 + the thirteenth salary) in
// several series, each series with its total over months 1 to 12.

#include "vesk2010/model/valores/MonetarioTotal.h"

#include <array>

namespace vesk {

// Thirteen monthly amounts; month 13 is the thirteenth salary.
class TSerieMensal {
public:
  TMonetario& operator()(int mes) { return meses_.at(static_cast<std::size_t>(mes - 1)); }
  const TMonetario& operator()(int mes) const { return meses_.at(static_cast<std::size_t>(mes - 1)); }
  // Every month to 0 through AtribuiValor (only changed months notify).
  void Zera();
  // Months 1 to 12 as added members of the total.
  void SomaMesesEm(TMonetarioTotal& total);
  bool SemValores() const;
  void DefineAlterado(bool alterado);
  void CopiaPara(TSerieMensal& destino, int mes) const { destino(mes).AtribuiValor((*this)(mes).Valor()); }

private:
  std::array<TMonetario, 13> meses_;
};

class TRendimentosTributaveis {
public:
  TRendimentosTributaveis();
  virtual ~TRendimentosTributaveis() = default;
  TRendimentosTributaveis(const TRendimentosTributaveis&) = delete;
  TRendimentosTributaveis& operator=(const TRendimentosTributaveis&) = delete;

  TMonetario& Rendimento(int mes) { return rendimento_(mes); }
  TMonetario& Deducoes(int mes) { return deducoes_(mes); }
  TMonetario& ImpostoRetido(int mes) { return impostoRetido_(mes); }
  TMonetario& PrevidenciaOficial(int mes) { return previdenciaOficial_(mes); }
  TMonetario& PrevidenciaPrivada(int mes) { return previdenciaPrivada_(mes); }
  TMonetario& Dependentes(int mes) { return dependentes_(mes); }
  TMonetario& PensaoAlimenticia(int mes) { return pensaoAlimenticia_(mes); }
  const TMonetario& Rendimento(int mes) const { return rendimento_(mes); }
  const TMonetario& Deducoes(int mes) const { return deducoes_(mes); }
  const TMonetario& ImpostoRetido(int mes) const { return impostoRetido_(mes); }
  const TMonetario& PrevidenciaOficial(int mes) const { return previdenciaOficial_(mes); }
  const TMonetario& PrevidenciaPrivada(int mes) const { return previdenciaPrivada_(mes); }
  const TMonetario& Dependentes(int mes) const { return dependentes_(mes); }
  const TMonetario& PensaoAlimenticia(int mes) const { return pensaoAlimenticia_(mes); }

  // Values of the other series as they read (negative ones arrive as 0).
  void CopiaPara(TRendimentosTributaveis& destino) const;
  virtual void Limpa();
  void LimpaRendimentos() { rendimento_.Zera(); }
  void LimpaDeducoes() { deducoes_.Zera(); }
  void LimpaImposto() { impostoRetido_.Zera(); }
  void LimpaPrevidenciaOficial() { previdenciaOficial_.Zera(); }
  void LimpaPrevidenciaPrivada() { previdenciaPrivada_.Zera(); }
  void LimpaDependentes() { dependentes_.Zera(); }
  void LimpaPensao() { pensaoAlimenticia_.Zera(); }
  // Deducoes of each month := the four deduction series of that month.
  void SomaDeducoes();
  bool SemValores() const;
  bool RendimentoZerado() const { return rendimento_(13).Zerado() && TotalRendimentos.Zerado(); }
  bool ImpostoZerado() const { return impostoRetido_(13).Zerado() && TotalImposto.Zerado(); }
  bool DeducoesZeradas() const { return deducoes_(13).Zerado() && TotalDeducoes.Zerado(); }
  void DefineErros(TErros* erros) { erros_ = erros; }

  // Of every value and total, without notifying.
  virtual void DefineAlterado(bool alterado);
  // Once true, stays true until DefineAlterado.
  virtual bool Alterado() const;

private:
  // Values first: members are destroyed in reverse order, so the totals leave
  // their members before the members go.
  TSerieMensal rendimento_, deducoes_, impostoRetido_, previdenciaOficial_, previdenciaPrivada_, dependentes_,
      pensaoAlimenticia_;

public:
  TMonetarioTotal TotalRendimentos, TotalDeducoes, TotalPrevidenciaOficial, TotalPrevidenciaPrivada,
      TotalDependentes, TotalPensao, TotalImposto;

protected:
  TErros* erros_ = nullptr;  // not owned; nothing reports to it
  mutable bool alterado_ = false;
};

// Amounts under suspended enforceability, with the judicial deposits.
class TSubJudice : public TRendimentosTributaveis {
public:
  TSubJudice();

  TMonetario& DepositoJudicial(int mes) { return deposito_(mes); }
  const TMonetario& DepositoJudicial(int mes) const { return deposito_(mes); }
  using TRendimentosTributaveis::CopiaPara;
  // The inherited copy, then the deposits.
  void CopiaPara(TSubJudice& destino) const;
  void Limpa() override;
  void LimpaDepositos() { deposito_.Zera(); }
  bool SemDepositoJudicial() const { return deposito_.SemValores(); }
  bool DepositoZerado() const { return deposito_(13).Zerado() && TotalDepositos.Zerado(); }
  void DefineAlterado(bool alterado) override;
  bool Alterado() const override;

private:
  TSerieMensal deposito_;

public:
  TMonetarioTotal TotalDepositos;
};

} // namespace vesk
