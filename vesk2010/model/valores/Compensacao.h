#pragma once
// Tax a court decision allowed to compensate, month by month, for the current
// year and for previous years.

#include "vesk2010/model/valores/RendimentosTributaveis.h"

namespace vesk {

class TCompensacao {
public:
  TCompensacao();
  TCompensacao(const TCompensacao&) = delete;
  TCompensacao& operator=(const TCompensacao&) = delete;

  TMonetario& CompensadoAnoAtual(int mes) { return anoAtual_(mes); }
  TMonetario& CompensadoAnosAnteriores(int mes) { return anosAnteriores_(mes); }
  const TMonetario& CompensadoAnoAtual(int mes) const { return anoAtual_(mes); }
  const TMonetario& CompensadoAnosAnteriores(int mes) const { return anosAnteriores_(mes); }

  // Month by month, current year then previous years; negative values arrive
  // as 0.
  void CopiaPara(TCompensacao& destino) const;
  void Limpa();
  void LimpaAnoAtual() { anoAtual_.Zera(); }
  void LimpaAnosAnteriores() { anosAnteriores_.Zera(); }
  void DefineErros(TErros* erros) { erros_ = erros; }
  bool SemValores() const { return anoAtual_.SemValores() && anosAnteriores_.SemValores(); }
  bool AnoAtualZerado() const { return anoAtual_(13).Zerado() && TotalAnoAtual.Zerado(); }
  bool AnosAnterioresZerado() const { return anosAnteriores_(13).Zerado() && TotalAnosAnteriores.Zerado(); }
  // Once true, stays true until DefineAlterado.
  bool Alterado() const;
  void DefineAlterado(bool alterado);

private:
  TSerieMensal anoAtual_, anosAnteriores_;

public:
  TMonetarioTotal TotalAnoAtual, TotalAnosAnteriores;

private:
  TErros* erros_ = nullptr;  // not owned
  mutable bool alterado_ = false;
};

} // namespace vesk
